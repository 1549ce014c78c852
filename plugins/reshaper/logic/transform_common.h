// Pieces that Move, Mirror, Rotate and Scale share.
#pragma once
#include "common/tool_edit.h"
#include "reshaper/logic/context.h"
#include "sdk/undo.h"

namespace reshaper {

// The undo step of a transform's press: BT_SPLINES at a spline level;
// otherwise BT_OBJECTS in extended mode and `rigidType` outside it.  It is
// recorded before the mark-up, so that undo gives back the marks as they
// were before the press.
constexpr toolcommon::tEditUndo TransformUndo(const char* name, sBackupType rigidType) {
    return {.name = name, .type = rigidType, .atSplines = BT_SPLINES, .extended = BT_OBJECTS};
}

// What every drag's press does first, also when the press is refused:
// whatever an earlier drag left goes.
void ReleaseLastDrag(const tToolEvent& ev);

// The button-up of Move, Rotate and Scale: vertex marks cleared at object
// level (when `unmarkObjects`), drag cells cleared, bounding boxes refreshed;
// at a spline level the hover test and the question about uniting near spline
// vertices; then the drag state is released.  0 at LV_NONE (the drag state is
// released there too), else PR_REDRAW | PR_UPDATE_BLOCKS.
DWORD FinishTransform(const tToolEvent& ev, bool unmarkObjects);

// End of a button-down that starts a drag: records the extended switch and,
// in extended mode at a mesh level, holds the soft weights for the drag.
DWORD BeginSoftDrag(const tToolEvent& ev, tProcParams* params);

// Scene point <-> the view's pixel rows the tools measure with.
int ScreenY(const tPOINT* p, const qlmViewDescriptor* view);
// Upward mouse travel since `from` in scene units (positive upward).
float UpwardTravel(const tToolEvent& ev, const tPOINT* from);
// Each component of d that is exactly 0 becomes sgn(0) * dist.
tPOINT FillZeroComponents(tPOINT d, float dist);

}  // namespace reshaper
