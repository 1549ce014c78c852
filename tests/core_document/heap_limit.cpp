/*
 * Counts the bytes that pass through the global operator new and delete, and through the big block
 * functions, and can make that heap run short. Each form ends in Allocate or Release, which keep
 * the shared atomic count of bytes held. HeapLimit puts a ceiling on that count; an allocation
 * that would pass it is given back and reported as a failure. HeapPeak restarts the highest count
 * from the present one and later reads how far it rose.
 */
#include "heap_limit.h"

#include <malloc.h>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include "dravel/big_block.h"

namespace {

std::atomic<int64_t> held{0};
std::atomic<int64_t> ceiling{INT64_MAX};
std::atomic<bool> refused{false};
std::atomic<int64_t> highest{0};

// A failed exchange reloads `top`, so the loop ends as soon as another thread has stored a peak at
// least as high.
void Raise(int64_t now) {
    int64_t top = highest.load();
    while (now > top && !highest.compare_exchange_weak(top, now)) {
    }
}

void* Allocate(size_t size, size_t alignment, bool nothrow) {
    // malloc(0) may return null, which would be taken here for a failure.
    if (size == 0) size = 1;
    // aligned_alloc gets a size rounded up to a multiple of the alignment: 100 bytes at 64 become
    // 128.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (p) {
        // The usable size is counted, not the requested one, because Release has only the pointer
        // and must subtract the same number.
        const int64_t now = held.fetch_add(int64_t(malloc_usable_size(p))) + int64_t(malloc_usable_size(p));
        if (now <= ceiling.load()) {
            Raise(now);
            return p;
        }
        // A refused block leaves the count before it could reach Raise, so the peak holds granted
        // blocks only.
        held.fetch_sub(int64_t(malloc_usable_size(p)));
        std::free(p);
        refused = true;
    }
    if (nothrow) return nullptr;
    throw std::bad_alloc();
}

void Release(void* p) {
    if (!p) return;
    held.fetch_sub(int64_t(malloc_usable_size(p)));
    std::free(p);
}

}  // namespace

namespace qltest {

HeapLimit::HeapLimit(size_t bytes) {
    refused = false;
    // The ceiling is relative: with 1000 bytes held, a limit of 64 allows a count up to and
    // including 1064.
    ceiling = held.load() + int64_t(bytes);
}

HeapLimit::~HeapLimit() { ceiling = INT64_MAX; }

bool HeapLimit::Refused() const { return refused; }

HeapPeak::HeapPeak() : start_(held.load()) { highest = start_; }

size_t HeapPeak::Peak() const {
    const int64_t top = highest.load();
    return top > start_ ? size_t(top - start_) : 0;
}

}  // namespace qltest

void* operator new(size_t n) { return Allocate(n, 0, false); }
void* operator new[](size_t n) { return Allocate(n, 0, false); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n, 0, true); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n, 0, true); }
void* operator new(size_t n, std::align_val_t a) { return Allocate(n, size_t(a), false); }
void* operator new[](size_t n, std::align_val_t a) { return Allocate(n, size_t(a), false); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(n, size_t(a), true);
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(n, size_t(a), true);
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }

// The element tables' big blocks come from the same limited heap.
void* AllocateBigBlock(size_t bytes) { return Allocate(bytes, 16, false); }
void* AllocateFilledBlock(size_t bytes) { return Allocate(bytes, 16, false); }
void FreeBigBlock(void* block) noexcept { Release(block); }
