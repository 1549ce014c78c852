// The two drag tools of the normals folder: Rotation turns vertex normals as
// the mouse moves up or down, Scaleing changes their length per axis.
#pragma once
#include "dravel/math.h"
#include "sdk/procparams.h"
#include "sdk/viewdesc.h"

namespace reshaper {

// The factors of one Scaleing move before the axis mask: the motion of the
// event turned into per-axis factors 1 + 0.001 per pixel.
tPOINT ScaleingFactors(const tProcParams* params, const qlmViewDescriptor* view, int editMode, int viewMode,
                       bool shift);

DWORD RotationButtonDown(tProcParams* params);
DWORD RotationDrag(tProcParams* params);
DWORD RotationButtonUp(tProcParams* params);
DWORD ScaleingButtonDown(tProcParams* params);
DWORD ScaleingDrag(tProcParams* params);
DWORD ScaleingButtonUp(tProcParams* params);

}  // namespace reshaper
