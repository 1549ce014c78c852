// A heap that runs short on purpose, for the tests of what happens when
// memory runs out: while a limit is set, operator new throws std::bad_alloc
// once the bytes held beyond those held when it was set would pass it.
// This test binary replaces the global operator new and delete (and the
// element tables' big blocks) to do so; without a limit they are malloc and
// free.
#pragma once
#include <cstddef>

namespace qltest {

class HeapLimit {
public:
    explicit HeapLimit(size_t bytes);
    ~HeapLimit();
    HeapLimit(const HeapLimit&) = delete;
    HeapLimit& operator=(const HeapLimit&) = delete;
    // Whether an allocation was refused while the limit was set.
    bool Refused() const;
};

}  // namespace qltest
