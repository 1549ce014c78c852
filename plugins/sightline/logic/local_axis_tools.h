// The local axis tools: Copy, Move, Rotate, Flip and Reset of the objects'
// own frames (tObject.matrix); the vertices never move.
#pragma once
#include "dravel/object.h"
#include "sdk/procparams.h"

namespace sightline {

// Move, Rotate and Flip act on an object that allows generic edit, is the
// mode's choice (selected in selected mode, else marked) and is the UV-mapper
// object exactly when the view is the UV Mapper view.
bool AxisToolTakes(const tObject& o, int viewMode);

DWORD AxisCopyClick(tProcParams* p);
DWORD AxisMovePress(tProcParams* p);
DWORD AxisMoveDrag(tProcParams* p);
DWORD AxisRotateStart(tProcParams* p);
DWORD AxisRotatePress(tProcParams* p);
DWORD AxisRotateDrag(tProcParams* p);
DWORD AxisFlipClick(tProcParams* p);
DWORD AxisResetClick(tProcParams* p);

// The turn of one Rotate event.  `increment` is this event's angle; `snap`
// the bar's value in degrees (0: none).  The accumulators are the parameter
// block's; `total` receives the snapped total in degrees (with snap).
float RotateStep(float increment, int snap, float& accumulated, float& pending, long* total);

}  // namespace sightline
