// The two drag tools of the normals folder: Rotation turns vertex normals as
// the mouse moves up or down, Scaleing changes their length per axis.
#pragma once
#include "dravel/math.h"
#include "reshaper/logic/transform_common.h"
#include "sdk/procparams.h"
#include "sdk/viewdesc.h"

namespace reshaper {

// The factors of one Scaleing move before the axis mask: the motion of the
// event turned into per-axis factors 1 + 0.001 per pixel.
tPOINT ScaleingFactors(const tProcParams* params, const qlmViewDescriptor* view, int editMode, int viewMode,
                       bool shift);

// Both presses: every level but faces and the spline levels, outside the UV
// Mapper view; the step is recorded while the undo depth is above 0.  The
// press starts the drag; at object level the chosen objects' vertices take
// the mode's marks; Rotation with Ctrl turns by a typed angle, once.
constexpr toolcommon::tEditLevels kNormalDragLevels =
    toolcommon::AllLevelsBut(LV_FACES, LV_SPLINES, LV_SPLINE_VERTICES).OutsideUvMapper();
constexpr toolcommon::tEditUndo kRotationUndo = {.name = "Normals Rotation", .type = BT_NORMALS, .withDepth = true};
constexpr toolcommon::tEditUndo kScaleingUndo = {.name = "Normals Scaleing", .type = BT_NORMALS, .withDepth = true};
toolcommon::tEditResult RotationPress(const tToolEvent& ev);
DWORD RotationDrag(tProcParams* params);
DWORD RotationButtonUp(tProcParams* params);
toolcommon::tEditResult ScaleingPress(const tToolEvent& ev);
DWORD ScaleingDrag(tProcParams* params);
DWORD ScaleingButtonUp(tProcParams* params);

}  // namespace reshaper
