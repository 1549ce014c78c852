// The resident hooks that replace the cursor point of every tool's events
// by the snap target, and the grid hooks that move the pointer itself.
#pragma once
#include "magnet/logic/projection_cache.h"
#include "sdk/procparams.h"

namespace magnet {

// The module's cache of the meshes as seen in the last view snapped in.
tProjectionCache& Cache();

// Pre-hook of the three move lists: the cursor point jumps to the target.
DWORD VertSnapMove(tProcParams* params);
// Pre-hook of the button-down lists: the press starts on the marked vertex
// under the cursor (the screen pointer is put on it), then the target.
DWORD VertSnapButtonDown(tProcParams* params);
// Grid hooks: moves, and before and after the button-down handlers (the
// screen pointer follows the snapped pixel there).
DWORD GridSnapMove(tProcParams* params);
DWORD GridSnapButtonDown(tProcParams* params);

}  // namespace magnet
