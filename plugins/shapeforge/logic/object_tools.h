// Copy, Detach and Unite Selection, with the drag Copy and Detach share.
#pragma once
#include "dravel/objectset.h"
#include "sdk/procparams.h"

namespace shapeforge {

DWORD CopyStart(tProcParams* p);
DWORD CopyButtonDown(tProcParams* p);
DWORD CopyButtonUp(tProcParams* p);
DWORD DetachStart(tProcParams* p);
DWORD DetachButtonDown(tProcParams* p);
DWORD DetachButtonUp(tProcParams* p);
// Moves the qualifying objects (their frames and qualifying vertices) by the
// cursor's travel along the edit mode's axes.
DWORD ObjectDrag(tProcParams* p);

DWORD UniteSelectClick(tProcParams* p);

// Unite Selection at vertex level on object `target`: with `toPoint` the
// selected vertices move to *point first; with `weld` the selected vertices
// that share a position are welded.  Returns 1 when the mesh changed.
int UniteSelectedVertices(tObjectSet& set, long& target, const tPOINT* point, bool weld);

}  // namespace shapeforge
