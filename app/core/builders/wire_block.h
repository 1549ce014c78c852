// The default wire builder: one wire block per object holding its drawn
// triangles in five groups by selection state at the current level (plain,
// marked, selected, selected and marked, disabled), marker points (face
// centres or vertex positions) and normal lines.
#pragma once
#include "core/builders/block_common.h"

// Frees the three arrays of every wire block and the block array; count 0.
void FreeWireBlocks(tObject& object);

// The group (WG_PLAIN ... WG_DISABLED) of a drawn face at the level, or -1
// when faces are not drawn at that level.
int WireGroupOf(const tObject& object, const tFace& face, int level);

// Builds (create) or refills (update) the object's wire block.  Update mode
// makes the block anew when the refill needs more room than it has.
void BuildWireBlock(tObject& object, tBuildMode mode, const tBlockBuildSettings& settings);
