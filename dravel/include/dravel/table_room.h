// Room in an element table for a reader that writes every element whole.
#pragma once
#include <cstddef>
#include <type_traits>

#include "dravel/big_block.h"
#include "dravel/elements.h"

// Puts room for n elements in place of the table's own (which go), as a
// module's own new[] array: the caller then writes each element once,
// whole (`new (&table.items[i]) T`, then the fields it sets).  Unlike Init,
// the room is not filled with defaults first, so an element not written
// holds no value at all; it is a filled block (big_block.h), on huge pages
// from a megabyte on.  The table grows, copies and frees it as any array of
// new T[n].  Returns 0 for a negative n.  With BlockRoom::grown the room is
// a big block as new T[n] takes it (its pages faulted in as the elements
// are written, a small one from operator new).
template <class T>
int InitForOverwrite(tElementTable<T>& table, int n, BlockRoom room = BlockRoom::filled) {
    static_assert(std::is_trivially_destructible_v<T> && std::is_trivially_copyable_v<T>,
                  "the room is freed with delete[] as the elements of new T[n] are");
    static_assert(
        requires { &T::operator delete[]; }, "the table's own delete[] frees big blocks");
    if (n < 0) return 0;
    table.Free();
    const size_t bytes = sizeof(T) * size_t(n);
    table.items =
        n ? static_cast<T*>(room == BlockRoom::filled ? AllocateFilledBlock(bytes) : AllocateBigBlock(bytes)) : nullptr;
    table.count = n;
    return 1;
}
