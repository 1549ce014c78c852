// Rotate: dragging up or down turns objects, vertices, edges, splines or
// spline vertices by 0.01 radian per pixel, about the axis and centre of the
// edit mode and view; with a snap in whole degrees (first numeric bar) in
// snap steps; with Ctrl at the press by a typed angle, once.
#pragma once
#include "reshaper/logic/context.h"
#include "reshaper/logic/soft_weights.h"
#include "reshaper/logic/transform_common.h"

namespace reshaper {

DWORD RotateStart(tProcParams* params);  // PreMode
// Rotate's press, at every level but faces: the mark-up, the start of the
// drag, or with Ctrl the typed angle.
constexpr toolcommon::tEditUndo kRotateUndo = TransformUndo("Rotate", BT_ROTATE);
toolcommon::tEditResult RotatePress(const tToolEvent& ev);
DWORD RotateDrag(tProcParams* params);
DWORD RotateButtonUp(tProcParams* params);

// Degrees to radians as the tools convert them.
float DegreesToRadians(int degrees);

// The snap rule: the angle `raw` (radians) to a whole number of steps.
float SnapAngle(float raw, float step);
// "Rotated: %li degrees" for an applied angle that is a multiple of `step`
// (snap `snapDegrees`).
void SetRotatedMessage(float total, float step, int snapDegrees);

// Turns what the event picks by `angle`: rigidly (soft == NULL), or every
// counted vertex by angle times its weight.  Returns false when soft weights
// were asked for but do not fit the object set (nothing turned).
bool ApplyRotation(const tToolEvent& ev, float angle, const tSoftWeights* soft, bool extended);

constexpr const char* kRotateBarLabel = " deg. Snap";
constexpr const char* kRotatePrompt = "Amount in degrees of rotation:";

}  // namespace reshaper
