// A heap that runs short on purpose, for the tests of what happens when
// memory runs out: while a limit is set, operator new throws std::bad_alloc
// once the bytes held beyond those held when it was set would pass it.  The
// same count gives the peak of what an operation holds.
// This test binary replaces the global operator new and delete (and the
// element tables' big blocks) to do so; without a limit they are malloc and
// free.
#pragma once
#include <cstddef>
#include <cstdint>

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

// The most bytes held at once through that heap (operator new and the big
// blocks) since it was made, beyond those held then.  It counts in every
// build, with or without the sanitizers.  One at a time.
class HeapPeak {
public:
    HeapPeak();
    size_t Peak() const;

private:
    int64_t start_ = 0;
};

}  // namespace qltest
