// A counting allocator for the heap meter (support/heap_meter.h) in builds
// without a sanitizer's allocator: malloc and its kin stand in for the C
// library's (which the library supports; its own calls come here too, as do
// operator new's and those of modules loaded later), pass each call on to
// the library's allocator and report the usable size of each block made
// or freed.  Linked only into the test binaries that meter the heap.
#include <cstdlib>  // and with it the C library's version macros

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QLTEST_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QLTEST_SANITIZED_HEAP 1
#endif

#if !defined(QLTEST_SANITIZED_HEAP) && defined(__GLIBC__)
#include <malloc.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "support/heap_meter.h"

// The C library's allocator under its own names.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
void __libc_free(void* block);
}

namespace {

int64_t Usable(void* block) { return block ? int64_t(malloc_usable_size(block)) : 0; }

void* Made(void* block) {
    qltest::CountHeapChange(Usable(block));
    return block;
}

bool ValidAlignment(size_t alignment) {
    return alignment != 0 && (alignment & (alignment - 1)) == 0 && alignment % sizeof(void*) == 0;
}

}  // namespace

// Seen by the dynamic linker, so that every module's call comes here (the
// tree builds with hidden symbols).
#define QLTEST_SHOWN __attribute__((visibility("default")))

extern "C" {

QLTEST_SHOWN void* malloc(size_t size) noexcept { return Made(__libc_malloc(size)); }
QLTEST_SHOWN void* calloc(size_t count, size_t size) noexcept { return Made(__libc_calloc(count, size)); }
QLTEST_SHOWN void* memalign(size_t alignment, size_t size) noexcept { return Made(__libc_memalign(alignment, size)); }
QLTEST_SHOWN void* aligned_alloc(size_t alignment, size_t size) noexcept {
    return Made(__libc_memalign(alignment, size));
}
QLTEST_SHOWN void* valloc(size_t size) noexcept { return Made(__libc_valloc(size)); }
QLTEST_SHOWN void* pvalloc(size_t size) noexcept { return Made(__libc_pvalloc(size)); }

QLTEST_SHOWN int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    if (!ValidAlignment(alignment)) return EINVAL;
    void* block = Made(__libc_memalign(alignment, size));
    if (!block && size) return ENOMEM;
    *out = block;
    return 0;
}

QLTEST_SHOWN void free(void* block) noexcept {
    qltest::CountHeapChange(-Usable(block));
    __libc_free(block);
}

// A failed resize leaves the block as it was; a size of 0 frees it.
QLTEST_SHOWN void* realloc(void* block, size_t size) noexcept {
    const int64_t before = Usable(block);
    void* moved = __libc_realloc(block, size);
    if (moved || (block && size == 0)) qltest::CountHeapChange(Usable(moved) - before);
    return moved;
}

QLTEST_SHOWN void* reallocarray(void* block, size_t count, size_t size) noexcept {
    size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, bytes);
}

}  // extern "C"

#endif
