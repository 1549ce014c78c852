#include "support/heap_meter.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator interface (GCC ships no header for it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                              void (*freeHook)(const volatile void*));
int __sanitizer_get_ownership(const volatile void* p);
size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#define QLTEST_HEAP_HOOKS 1
#endif

namespace qltest {
namespace {

// Bytes held now and the most held at once.  Memory allocated before the
// count began is not counted, so its release can take `held` below what
// the process really holds; a meter only looks at changes from its start.
std::atomic<int64_t> held{0};
std::atomic<int64_t> highest{0};
// Whether a counting allocator has reported.
std::atomic<bool> counted{false};

void Add(int64_t bytes) {
    const int64_t now = held.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    int64_t top = highest.load(std::memory_order_relaxed);
    while (now > top && !highest.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
    }
}

#if QLTEST_HEAP_HOOKS
void OnAlloc(const volatile void*, size_t size) { Add(int64_t(size)); }

void OnFree(const volatile void* p) {
    if (p && __sanitizer_get_ownership(p)) Add(-int64_t(__sanitizer_get_allocated_size(p)));
}

// Installed once, the first time a meter is wanted.
bool InstallHooks() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAlloc, OnFree) != 0;
    return installed;
}
#else
bool InstallHooks() { return false; }
#endif

}  // namespace

void CountHeapChange(int64_t bytes) {
    counted.store(true, std::memory_order_relaxed);
    Add(bytes);
}

bool HeapMeterWorks() { return InstallHooks() || counted.load(std::memory_order_relaxed); }

HeapMeter::HeapMeter() {
    InstallHooks();
    start_ = held.load(std::memory_order_relaxed);
    highest.store(start_, std::memory_order_relaxed);
}

size_t HeapMeter::peak() const {
    const int64_t top = highest.load(std::memory_order_relaxed);
    return top > start_ ? size_t(top - start_) : 0;
}

}  // namespace qltest
