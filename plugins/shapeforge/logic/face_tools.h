// Single, Strip and Fan: faces from picked or newly placed vertices, each
// face with an undo entry of its own.
//
// Scratch words of the set: 0-2 the corners picked so far (word i written
// at step i), 3 the target object (-1: none; kept when a chain ends, for
// the Redo snapshots of its entries), 4 = 1 while this tool's
// "Create face" entry is open, 5 the undo count right after it was added.
#pragma once
#include "dravel/undo.h"
#include "sdk/procparams.h"

namespace shapeforge {

enum class tFaceChain { Single, Strip, Fan };

DWORD FaceToolStart(tProcParams* p);
DWORD FaceToolClick(tProcParams* p, tFaceChain chain);
// The click of each chain (the procedures' OnLButtonDown).
DWORD SingleClick(tProcParams* p);
DWORD StripClick(tProcParams* p);
DWORD FanClick(tProcParams* p);
DWORD FaceToolMove(tProcParams* p);
// The tool is left: an unfinished face is withdrawn as a Ctrl click does.
DWORD FaceToolLeave(tProcParams* p);

// The create-face undo entry.
tDefaultUndoBlock* CreateFacesCreateRedo(tProcParams* p);
DWORD CreateFacesUndo(tDefaultUndoBlock* block, tProcParams* p);
DWORD CreateFacesUndoRelease(tDefaultUndoBlock* block);

}  // namespace shapeforge
