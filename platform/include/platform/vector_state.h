// The state of the processor's vector registers that our code inherits.
// Our code is built for SSE; while the upper halves of the AVX registers
// hold values, an SSE instruction on some processors waits on them or
// merges them, and a heavy loop runs far slower.  Code built for AVX that
// does not clear them on its way out (the Qt GUI start-up runs such code)
// leaves them so.  Header only: the program and the benchmarks that time
// work in the program's state share these.
#pragma once
#include <cstdint>

namespace platform {

// Clears the upper halves of the AVX registers (vzeroupper) where the
// processor has them; nothing elsewhere.
inline void clearUpperVectorState() {
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx")) asm volatile("vzeroupper" ::: "memory");
#endif
}

// 1 when the upper halves of the AVX registers hold values, 0 when they
// are clear, -1 when the processor cannot tell (XGETBV with ECX = 1: the
// state components in use).
inline int upperVectorStateDirty() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    asm volatile("cpuid" : "=a"(eax), "=b"(ebx), "=c"(ecx), "=d"(edx) : "a"(0));
    if (eax < 0xD) return -1;
    asm volatile("cpuid" : "=a"(eax), "=b"(ebx), "=c"(ecx), "=d"(edx) : "a"(1), "c"(0));
    if (!(ecx & (1u << 27))) return -1;  // no OSXSAVE
    asm volatile("cpuid" : "=a"(eax), "=b"(ebx), "=c"(ecx), "=d"(edx) : "a"(0xD), "c"(1));
    if (!(eax & (1u << 2))) return -1;  // no XGETBV with ECX = 1
    uint32_t low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    (void)ebx, (void)edx, (void)high;
    // Bit 2: the upper halves of YMM0-15; bit 6: the upper halves of ZMM0-15.
    return (low & ((1u << 2) | (1u << 6))) ? 1 : 0;
#else
    return -1;
#endif
}

}  // namespace platform
