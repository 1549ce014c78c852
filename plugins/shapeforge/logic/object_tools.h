// Copy, Detach and Unite Selection, with the drag Copy and Detach share.
#pragma once
#include "common/tool_edit.h"
#include "dravel/objectset.h"
#include "sdk/procparams.h"

namespace shapeforge {

// The presses of the rows: Copy at object level, Detach at face level, Unite
// Selection at object and vertex level (and the levels outside the host's
// list) outside the UV Mapper view.  Each records its step while undo is
// on, and drops it when nothing was copied, detached or united.
constexpr toolcommon::tEditUndo kCopyUndo = {.name = "Copy objects", .type = BT_CREATE, .withDepth = true};
constexpr toolcommon::tEditUndo kDetachUndo = {.name = "Detach faces", .type = BT_OBJECTS, .withDepth = true};
constexpr toolcommon::tEditUndo kUniteSelectUndo = {.name = "Unite Selection", .type = BT_OBJECTS, .withDepth = true};

DWORD CopyStart(tProcParams* p);
toolcommon::tEditResult CopyButtonDown(const toolcommon::tToolEvent& ev);
DWORD CopyButtonUp(tProcParams* p);
DWORD DetachStart(tProcParams* p);
toolcommon::tEditResult DetachButtonDown(const toolcommon::tToolEvent& ev);
DWORD DetachButtonUp(tProcParams* p);
// Moves the qualifying objects the press made (their frames and qualifying
// vertices) by the cursor's travel along the edit mode's axes; the objects
// copied or detached from stay where they are.
DWORD ObjectDrag(tProcParams* p);

toolcommon::tEditResult UniteSelectClick(const toolcommon::tToolEvent& ev);

// Unite Selection at vertex level on object `target`: with `toPoint` the
// selected vertices move to *point first; with `weld` the selected vertices
// that share a position are welded.  Returns 1 when the mesh changed.
int UniteSelectedVertices(tObjectSet& set, long& target, const tPOINT* point, bool weld);

}  // namespace shapeforge
