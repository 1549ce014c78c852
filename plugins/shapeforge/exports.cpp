// The exports of shapeforge.qlp: the answers to the host's probing and
// loading calls, each procedure's handlers emitted from its row in the table,
// and the face tools' undo entry.
#include "common/tool_exports.h"
#include "shapeforge/logic/face_tools.h"
#include "shapeforge/logic/material_tools.h"
#include "shapeforge/logic/object_tools.h"
#include "shapeforge/logic/procedures.h"
#include "shapeforge/logic/surface_tools.h"
#include "shapeforge/logic/tool_common.h"

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return shapeforge::kCapabilities; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_TOOL_TABLE_EXPORTS(shapeforge)
QL_EXPORT DWORD PlaceType(DWORD) { return PT_TOOLBOX; }
QL_EXPORT DWORD ButtonPressType(DWORD i) { return shapeforge::ProcButtonType(i); }

// ---- the procedures ----
SHAPEFORGE_PROCS(QL_TOOL_EXPORTS, shapeforge)

// ---- the face tools' undo entry (called through the undo stack only) ----
// Named after the undo entry, not a procedure, and of their own shapes: by hand.
QL_EXPORT tDefaultUndoBlock* CreateFacesCreateRedo(tProcParams* p) { return shapeforge::CreateFacesCreateRedo(p); }
QL_EXPORT DWORD CreateFacesUndo(tDefaultUndoBlock* block, tProcParams* p) {
    return shapeforge::CreateFacesUndo(block, p);
}
QL_EXPORT DWORD CreateFacesUndoRelease(tDefaultUndoBlock* block) { return shapeforge::CreateFacesUndoRelease(block); }
