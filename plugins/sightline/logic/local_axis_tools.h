// The local axis tools: Copy, Move, Rotate, Flip and Reset of the objects'
// own frames (tObject.matrix); the vertices never move.
#pragma once
#include "common/tool_edit.h"
#include "dravel/object.h"
#include "sdk/procparams.h"

namespace sightline {

// Move, Rotate and Flip act on an object that allows generic edit, is the
// mode's choice (selected in selected mode, else marked) and is the UV-mapper
// object exactly when the view is the UV Mapper view.
bool AxisToolTakes(const tObject& o, int viewMode);

// The tools act at the object level; Move, Rotate and Reset record their
// step (while undo is on) when their row accepts the event.
inline constexpr toolcommon::tEditLevels kAxisLevels = toolcommon::AtLevels(LV_OBJECTS);
inline constexpr toolcommon::tEditUndo kAxisMoveUndo = {.name = "Axis Move", .type = BT_LOCAL_AXIS, .withDepth = true};
inline constexpr toolcommon::tEditUndo kAxisRotateUndo = {
    .name = "Axis Rotate", .type = BT_LOCAL_AXIS, .withDepth = true};
inline constexpr toolcommon::tEditUndo kAxisResetUndo = {
    .name = "Axis Reset", .type = BT_LOCAL_AXIS, .withDepth = true};

DWORD AxisCopyClick(tProcParams* p);
// The press of Move and Rotate: the step alone, the drag turns the frames.
toolcommon::tEditResult AxisPress(const toolcommon::tToolEvent& ev);
DWORD AxisMoveDrag(tProcParams* p);
DWORD AxisRotateStart(tProcParams* p);
DWORD AxisRotateDrag(tProcParams* p);
// Flip turns the axis of the local edit mode around, in those modes only;
// its step is Move's.
bool InLocalEditMode(const toolcommon::tToolEvent& ev);
inline constexpr toolcommon::tEditLevels kAxisFlipLevels = kAxisLevels.When(InLocalEditMode);
toolcommon::tEditResult AxisFlipClick(const toolcommon::tToolEvent& ev);
toolcommon::tEditResult AxisResetClick(const toolcommon::tToolEvent& ev);

// The turn of one Rotate event.  `increment` is this event's angle; `snap`
// the bar's value in degrees (0: none).  The accumulators are the parameter
// block's; `total` receives the snapped total in degrees (with snap).
float RotateStep(float increment, int snap, float& accumulated, float& pending, long* total);

}  // namespace sightline
