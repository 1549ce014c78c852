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
// Asks the system to back the whole huge pages inside [p, p + bytes) with
// huge pages (only a hint: the room works without it).
QL_API void AdviseHugePages(void* p, size_t bytes) noexcept;

// What a list's blocks are taken as: room that grows as the list grows
// (AllocateBigBlock), or room filled whole at once (AllocateFilledBlock: a
// list sized once and filled in one go, such as a file's bytes read in one
// call).
enum class BlockRoom { grown, filled };

// A standard allocator on those blocks, for a filter's own big lists.
template <class T, BlockRoom kRoom = BlockRoom::grown>
struct BigBlockAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = BigBlockAllocator<U, kRoom>;
    };
    BigBlockAllocator() = default;
    template <class U>
    BigBlockAllocator(const BigBlockAllocator<U, kRoom>&) noexcept {}
    T* allocate(size_t n) {
        if (n > size_t(-1) / 2 / sizeof(T)) throw std::bad_array_new_length();
        const size_t bytes = n * sizeof(T);
        return static_cast<T*>(kRoom == BlockRoom::filled ? AllocateFilledBlock(bytes) : AllocateBigBlock(bytes));
    }
    void deallocate(T* p, size_t) noexcept { FreeBigBlock(p); }
    template <class U>
    bool operator==(const BigBlockAllocator<U, kRoom>&) const noexcept {
        return true;
    }
};

// The same blocks for a list that a reader fills whole: the elements a
// resize adds are left as they are, not zeroed first.
template <class T, BlockRoom kRoom = BlockRoom::grown>
struct BigBlockRoomAllocator : BigBlockAllocator<T, kRoom> {
    template <class U>
    struct rebind {
        using other = BigBlockRoomAllocator<U, kRoom>;
    };
    BigBlockRoomAllocator() = default;
    template <class U>
    BigBlockRoomAllocator(const BigBlockRoomAllocator<U, kRoom>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
