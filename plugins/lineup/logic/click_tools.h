// Axis and View: one click aligns, nothing is kept between clicks.  Each row
// refuses the object and spline levels, a block without a view and a click
// with nothing to align before its snapshot.
#pragma once
#include "common/tool_edit.h"
#include "sdk/levels.h"

namespace lineup {

// The coordinates to set are known and something is there to align them.
bool AxisReady(const toolcommon::tToolEvent& ev);
// The view gives its directions and something is there to align.
bool ViewReady(const toolcommon::tToolEvent& ev);

constexpr toolcommon::tEditLevels kClickLevels = toolcommon::AllLevelsBut(LV_OBJECTS, LV_SPLINES, LV_SPLINE_VERTICES);
constexpr toolcommon::tEditLevels kAxisLevels = kClickLevels.When(AxisReady);
constexpr toolcommon::tEditLevels kViewLevels = kClickLevels.When(ViewReady);
constexpr toolcommon::tEditUndo kAxisUndo = {.name = "Axis align", .type = BT_ALIGN};
constexpr toolcommon::tEditUndo kViewUndo = {.name = "View align", .type = BT_ALIGN};

toolcommon::tEditResult AxisClick(const toolcommon::tToolEvent& ev);
toolcommon::tEditResult ViewClick(const toolcommon::tToolEvent& ev);

}  // namespace lineup
