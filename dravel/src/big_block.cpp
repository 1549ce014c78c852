#include "dravel/big_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Room before each block for what freeing it needs; keeps the 16-byte alignment.
constexpr size_t kHeader = 16;

struct Header {
    void* mapping;  // the start of the mapping, null for a block of operator new
    size_t length;  // the mapping's length
};
static_assert(sizeof(Header) <= kHeader);

}  // namespace

void* AllocateBigBlock(size_t bytes) {
    if (bytes > SIZE_MAX - kHeader - 2 * kHugePage) throw std::bad_alloc();
    const size_t total = bytes + kHeader;
    if (bytes < kBigBlockThreshold) {
        auto* base = static_cast<uint8_t*>(::operator new(total));
        *reinterpret_cast<Header*>(base) = {nullptr, 0};
        return base + kHeader;
    }
    // Mapped one huge page longer than needed, then cut to start on a huge
    // page (the kernel backs only aligned 2 MiB ranges with huge pages).
    const size_t length = (total + kHugePage - 1) / kHugePage * kHugePage;
    void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = uintptr_t(raw), aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const size_t tail = start + kHugePage - aligned;
    if (tail) munmap(reinterpret_cast<void*>(aligned + length), tail);
    auto* base = reinterpret_cast<uint8_t*>(aligned);
    madvise(base, length, MADV_HUGEPAGE);  // only a hint: without it the block still works
    *reinterpret_cast<Header*>(base) = {base, length};
    return base + kHeader;
}

void FreeBigBlock(void* block) noexcept {
    if (!block) return;
    auto* base = static_cast<uint8_t*>(block) - kHeader;
    const Header header = *reinterpret_cast<const Header*>(base);
    if (header.mapping)
        munmap(header.mapping, header.length);
    else
        ::operator delete(base);
}
