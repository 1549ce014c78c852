#include "dravel/big_block.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

// Under AddressSanitizer a mapping of our own is memory it knows nothing
// about: a read past a table's end would land in the mapping's slack
// unnoticed.  When the sanitizer's runtime is in the program (looked up when
// it runs, so that a fuzz target gets this also from a library built without
// the sanitizer), the slack behind a mapped block and the header before
// every block are poisoned, so that such a read is reported, and made addressable again
// before the mapping is given back.
extern "C" void __asan_poison_memory_region(const volatile void* address, size_t size) __attribute__((weak));
extern "C" void __asan_unpoison_memory_region(const volatile void* address, size_t size) __attribute__((weak));

namespace {

bool SanitizerWatches() { return __asan_poison_memory_region != nullptr && __asan_unpoison_memory_region != nullptr; }

constexpr size_t kHugePage = size_t(2) << 20;
// Room before each block for what freeing it needs; keeps the 16-byte alignment.
constexpr size_t kHeader = 16;

struct Header {
    void* mapping;  // the start of the mapping, null for a block of operator new
    size_t length;  // the mapping's length
};
static_assert(sizeof(Header) <= kHeader);

// Room filled whole is faulted in before it is handed out, a large block on
// a few threads at once: clearing fresh pages (and, in a virtual machine,
// the host backing them) is most of what filling a table of a million faces
// costs, and that work divides.  Each part is whole huge pages.
constexpr size_t kFaultInPartsFrom = size_t(8) << 20;
constexpr unsigned kMostParts = 4;

void FaultInPart(uint8_t* from, size_t length) {
    madvise(from, length, MADV_POPULATE_WRITE);  // a hint too: a kernel without it faults on first write
}

void FaultIn(uint8_t* base, size_t length) {
    const unsigned parts =
        length < kFaultInPartsFrom ? 1 : std::clamp(std::thread::hardware_concurrency(), 1u, kMostParts);
    const size_t part = (length / parts + kHugePage - 1) / kHugePage * kHugePage;
    std::vector<std::thread> helpers;
    for (size_t from = part; from < length; from += part) {
        const size_t n = std::min(part, length - from);
        try {
            helpers.emplace_back(FaultInPart, base + from, n);
        } catch (const std::system_error&) {
            FaultInPart(base + from, n);
        }
    }
    FaultInPart(base, std::min(part, length));
    for (std::thread& helper : helpers) helper.join();
}

// A block of `bytes`, mapped on huge pages from `threshold` bytes on, and
// faulted in first when `filled`.
void* AllocateBlock(size_t bytes, size_t threshold, bool filled) {
    if (bytes > SIZE_MAX - kHeader - 2 * kHugePage) throw std::bad_alloc();
    const size_t total = bytes + kHeader;
    if (bytes < threshold) {
        auto* base = static_cast<uint8_t*>(::operator new(total));
        *reinterpret_cast<Header*>(base) = {nullptr, 0};
        if (SanitizerWatches()) __asan_poison_memory_region(base, kHeader);
        return base + kHeader;
    }
    // Mapped one huge page longer than needed, then cut to start on a huge
    // page (the kernel backs only aligned 2 MiB ranges with huge pages).
    const bool watched = SanitizerWatches();
    // Watched, a block always has some slack behind it to poison.
    const size_t length = (total + (watched ? kHeader : 0) + kHugePage - 1) / kHugePage * kHugePage;
    void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = uintptr_t(raw), aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const size_t tail = start + kHugePage - aligned;
    if (tail) munmap(reinterpret_cast<void*>(aligned + length), tail);
    auto* base = reinterpret_cast<uint8_t*>(aligned);
    AdviseHugePages(base, length);
    if (filled) FaultIn(base, length);
    *reinterpret_cast<Header*>(base) = {base, length};
    if (watched) {
        __asan_poison_memory_region(base, kHeader);
        __asan_poison_memory_region(base + total, length - total);
    }
    return base + kHeader;
}

}  // namespace

void AdviseHugePages(void* p, size_t bytes) noexcept {
    const uintptr_t start = (uintptr_t(p) + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    const uintptr_t end = (uintptr_t(p) + bytes) & ~uintptr_t(kHugePage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

void* AllocateBigBlock(size_t bytes) { return AllocateBlock(bytes, kBigBlockThreshold, false); }

void* AllocateFilledBlock(size_t bytes) { return AllocateBlock(bytes, kFilledBlockThreshold, true); }

void FreeBigBlock(void* block) noexcept {
    if (!block) return;
    auto* base = static_cast<uint8_t*>(block) - kHeader;
    const bool watched = SanitizerWatches();
    if (watched) __asan_unpoison_memory_region(base, kHeader);
    const Header header = *reinterpret_cast<const Header*>(base);
    if (header.mapping) {
        if (watched) __asan_unpoison_memory_region(header.mapping, header.length);
        munmap(header.mapping, header.length);
    } else {
        ::operator delete(base);
    }
}
