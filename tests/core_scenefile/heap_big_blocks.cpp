// In this test binary the element tables' big blocks come from the heap
// instead of being mapped from the system, so that the heap meter counts
// them with everything else a read builds.
#include <cstdlib>
#include <new>
#include "dravel/big_block.h"

void* AllocateBigBlock(size_t bytes) {
    if (void* block = std::aligned_alloc(16, bytes ? (bytes + 15) / 16 * 16 : 16)) return block;
    throw std::bad_alloc();
}

void* AllocateFilledBlock(size_t bytes) { return AllocateBigBlock(bytes); }

void FreeBigBlock(void* block) noexcept { std::free(block); }
