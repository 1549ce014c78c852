// Scale: dragging scales objects, vertices, edges, splines or spline vertices
// about the global Axis (or, in a local mode, about the object's own frame)
// along the axes of the edit mode and view: 0.001 per pixel of travel per
// axis; with Shift by the mean factor on all axes; with a snap in percent
// (first numeric bar) in snap steps per 20 pixels above the press; with Ctrl
// at the press by a typed percentage on all axes, once.  A factor of 0 is
// refused.
#pragma once
#include "reshaper/logic/context.h"
#include "reshaper/logic/soft_weights.h"
#include "reshaper/logic/transform_common.h"

namespace reshaper {

DWORD ScaleStart(tProcParams* params);  // PreMode
// Scale's press, at every level: the mark-up, the start of the drag, or with
// Ctrl the typed factor.
constexpr toolcommon::tEditUndo kScaleUndo = TransformUndo("Scale", BT_TRANSFORM);
toolcommon::tEditResult ScalePress(const tToolEvent& ev);
DWORD ScaleDrag(tProcParams* params);
DWORD ScaleButtonUp(tProcParams* params);

// The factor applied so far in this drag, per axis (one per library).
tPOINT ScaledSoFar();

// The factors of one drag event (before the mode's axis mask).
tPOINT ScaleFactors(const tToolEvent& ev, DWORD* status);

// Scales what the event picks by f: rigidly, or every counted vertex by its
// weight (extended).  Returns false when nothing was processed (soft weights
// missing or no longer fitting).
bool ApplyScale(const tToolEvent& ev, const tPOINT& f, const tSoftWeights* soft, bool extended);

constexpr const char* kScaleBarLabel = "% snapping";
constexpr const char* kScalePrompt = "3D-Scale factor (in percents):";

}  // namespace reshaper
