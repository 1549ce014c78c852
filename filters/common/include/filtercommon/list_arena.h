// Memory for the lists of one file read.  A file of many objects or layers
// has many lists of a few hundred kilobytes each; taken one by one they would
// each be faulted in page by page.  The arena hands them out one after the
// other from a few blocks that grow with what was taken, so that all but the
// first megabyte lies on filled blocks (huge pages), and gives everything back
// at once when the last list taking from it goes.  Under AddressSanitizer
// what is not handed out, and what a list gave back, stays poisoned.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "dravel/big_block.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FILTERKIT_LIST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(FILTERKIT_LIST_ASAN)
#define FILTERKIT_LIST_ASAN 1
#endif
#ifdef FILTERKIT_LIST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace filterkit {

inline void Poison([[maybe_unused]] const void* at, [[maybe_unused]] size_t bytes) {
#ifdef FILTERKIT_LIST_ASAN
    ASAN_POISON_MEMORY_REGION(at, bytes);
#endif
}
inline void Unpoison([[maybe_unused]] const void* at, [[maybe_unused]] size_t bytes) {
#ifdef FILTERKIT_LIST_ASAN
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#endif
}

class ListArena {
public:
    ListArena() = default;
    ListArena(const ListArena&) = delete;
    ListArena& operator=(const ListArena&) = delete;
    ~ListArena() {
        for (const Block& block : blocks_) {
            Unpoison(block.start, block.size);
            FreeBigBlock(block.start);
        }
    }

    // `bytes` bytes aligned to 16; throws std::bad_alloc as operator new does.
    void* Take(size_t bytes) {
        if (bytes > SIZE_MAX / 2) throw std::bad_alloc();
        bytes = (bytes + 15) & ~size_t(15);
        if (bytes > left_) {
            // Each block as big as all before it (at least 64 KiB, at most
            // 8 MiB less the big block's own header), or the request.
            const size_t size = std::max(bytes, std::clamp(held_, kFirstBlock, kLargestBlock));
            blocks_.reserve(blocks_.size() + 1);
            next_ = static_cast<uint8_t*>(AllocateFilledBlock(size));
            blocks_.push_back({next_, size});
            Poison(next_, size);
            left_ = size;
            held_ += size;
        }
        void* taken = next_;
        Unpoison(taken, bytes);
        next_ += bytes;
        left_ -= bytes;
        return taken;
    }

private:
    static constexpr size_t kFirstBlock = size_t(64) << 10;
    static constexpr size_t kLargestBlock = (size_t(8) << 20) - 64;

    struct Block {
        uint8_t* start;
        size_t size;
    };
    std::vector<Block> blocks_;
    uint8_t* next_ = nullptr;
    size_t left_ = 0;
    size_t held_ = 0;  // the blocks' bytes
};

// A standard allocator over an arena; what a list frees goes back with the
// arena, which every list taking from it holds: it goes after the last of
// them, however the lists are moved, assigned or dropped.  Without an arena
// (a list built outside a reader) it is operator new and delete.  Elements a
// resize adds are default-initialised: a list of plain numbers is not zeroed
// before the reader writes it.
template <class T>
struct ListAllocator {
    using value_type = T;
    std::shared_ptr<ListArena> arena;

    ListAllocator() = default;
    explicit ListAllocator(std::shared_ptr<ListArena> a) noexcept : arena(std::move(a)) {}
    template <class U>
    ListAllocator(const ListAllocator<U>& other) noexcept : arena(other.arena) {}

    T* allocate(size_t n) {
        if (n > size_t(-1) / 2 / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(arena ? arena->Take(n * sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    template <class U>
    void construct(U* p) noexcept(noexcept(U())) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    void deallocate(T* p, size_t n) noexcept {
        if (arena)
            Poison(p, n * sizeof(T));
        else
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const ListAllocator<U>& other) const noexcept {
        return arena == other.arena;
    }
};

template <class T>
using List = std::vector<T, ListAllocator<T>>;

// A list and a plain vector are equal when they hold equal elements in the
// same order.
template <class T>
bool operator==(const List<T>& list, const std::vector<T>& vector) {
    return std::equal(list.begin(), list.end(), vector.begin(), vector.end());
}

}  // namespace filterkit
