// The peak of the heap over a stretch of code, counted by hooks in the
// sanitizers' allocator: every malloc, new, realloc and free of the process
// (loaded modules too) is seen there, so a filter's allocations are counted
// wherever they come from.  Builds without AddressSanitizer cannot count and
// say so through HeapMeterWorks().  One meter at a time: a new one starts
// the count of the highest afresh.
//
//   qltest::HeapMeter meter;
//   filter.Import(...);
//   size_t used = meter.peak();   // most bytes held at once beyond the start
#pragma once
#include <cstddef>
#include <cstdint>

namespace qltest {

// Whether this build counts allocations at all.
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

}  // namespace qltest
