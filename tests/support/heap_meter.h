// The peak of the heap over a stretch of code.  Every malloc, new, realloc
// and free of the process (loaded modules too) is counted, so a filter's
// allocations are counted wherever they come from:
//   - with AddressSanitizer, by hooks in the sanitizer's allocator;
//   - in other builds, by the counting allocator a test binary links
//     (support/counting_heap/, the CMake target counting_heap), which
//     stands in for malloc and its kin and counts the blocks' usable sizes.
// A binary with neither cannot count and says so through HeapMeterWorks().
// One meter at a time: a new one starts the count of the highest afresh.
//
//   qltest::HeapMeter meter;
//   filter.Import(...);
//   size_t used = meter.peak();   // most bytes held at once beyond the start
#pragma once
#include <cstddef>
#include <cstdint>

namespace qltest {

// Whether this binary counts allocations at all.
bool HeapMeterWorks();

class HeapMeter {
public:
    HeapMeter();
    HeapMeter(const HeapMeter&) = delete;
    HeapMeter& operator=(const HeapMeter&) = delete;
    // The most bytes held at once since construction, beyond what was held
    // then (0 when nothing more was held, or when the build cannot count).
    size_t peak() const;

private:
    int64_t start_ = 0;
};

// For the counting allocator: `bytes` more held (fewer when negative).
// Called from inside malloc and free, so it allocates nothing.
void CountHeapChange(int64_t bytes);

}  // namespace qltest
