// Memory for the large element arrays.  A block of at least
// kBigBlockThreshold bytes is mapped straight from the system on 2 MiB
// boundaries and marked for huge pages, so that filling a table of a million
// faces takes a few hundred page faults instead of tens of thousands, and is
// given back when freed; a smaller block comes from operator new.
#pragma once
#include <cstddef>
#include <new>
#include <utility>
#include "sdk/types.h"

constexpr size_t kBigBlockThreshold = size_t(4) << 20;

// A block of `bytes` bytes aligned to 16; throws std::bad_alloc when there
// is no memory (as operator new does).
QL_API void* AllocateBigBlock(size_t bytes);
// Room whose pages are all written soon after it is taken (a table a reader
// fills element by element, a reader's arena): mapped the same way from
// kFilledBlockThreshold on.  Its pages are faulted in anyway, so only the
// rounding up to whole huge pages is extra.
constexpr size_t kFilledBlockThreshold = size_t(1) << 20;
QL_API void* AllocateFilledBlock(size_t bytes);
// Frees a block of AllocateBigBlock or AllocateFilledBlock; null is ignored.
QL_API void FreeBigBlock(void* block) noexcept;

// A standard allocator on those blocks, for a filter's own big lists.
template <class T>
struct BigBlockAllocator {
    using value_type = T;
    BigBlockAllocator() = default;
    template <class U>
    BigBlockAllocator(const BigBlockAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > size_t(-1) / 2 / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateBigBlock(n * sizeof(T)));
    }
    void deallocate(T* p, size_t) noexcept { FreeBigBlock(p); }
    template <class U>
    bool operator==(const BigBlockAllocator<U>&) const noexcept {
        return true;
    }
};

// The same blocks for a list that a reader fills whole: the elements a
// resize adds are left as they are, not zeroed first.
template <class T>
struct BigBlockRoomAllocator : BigBlockAllocator<T> {
    template <class U>
    struct rebind {
        using other = BigBlockRoomAllocator<U>;
    };
    BigBlockRoomAllocator() = default;
    template <class U>
    BigBlockRoomAllocator(const BigBlockRoomAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// The same for a list sized once and filled whole at once (a file's bytes
// read in one call): its block is room filled whole (AllocateFilledBlock).
template <class T>
struct FilledBlockRoomAllocator : BigBlockRoomAllocator<T> {
    template <class U>
    struct rebind {
        using other = FilledBlockRoomAllocator<U>;
    };
    FilledBlockRoomAllocator() = default;
    template <class U>
    FilledBlockRoomAllocator(const FilledBlockRoomAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > size_t(-1) / 2 / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateFilledBlock(n * sizeof(T)));
    }
    template <class U>
    bool operator==(const FilledBlockRoomAllocator<U>&) const noexcept {
        return true;
    }
};
