// The default solid builders: triangles grouped into render blocks by
// material (one block per material) or split (two blocks per material, by
// render flags 0 and 32, and one block of its own for every face with other
// render flags).
#pragma once
#include "core/builders/block_common.h"

// Frees every block's vertex array and the block array; the count becomes 0.
void FreeRenderBlocks(tObject& object);

// One block per material in use, in the order the faces first use them.
// Update mode refills the blocks of the last create; when the faces no longer
// fit that layout the blocks are made anew.
void BuildMaterialBlocks(tObject& object, tBuildMode mode);

// Blocks 2k (render flags 0) and 2k+1 (flags 32) for material number k, then
// one block for each face with other render flags.  Update mode refills the
// existing blocks; it reports (and stops) when there are none or when a face
// would need a block beyond them.
void BuildSplitBlocks(tObject& object, tBuildMode mode);
