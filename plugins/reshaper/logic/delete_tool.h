// Delete (one click): removes, at the current level, the element under the
// cursor or the selection, and tidies the object set afterwards unless CTRL
// is held.  Every removal goes through the scene-data library's own calls.
#pragma once
#include "common/tool_edit.h"
#include "reshaper/logic/context.h"

namespace reshaper {

// Delete's row: every level.  The step stays for every click but one at
// object level that finds no object to remove.
constexpr toolcommon::tEditUndo kDeleteUndo = {
    .name = "Delete", .type = BT_MESH, .atSplines = BT_SPLINES, .atObjects = BT_OBJECTS, .flag = 1};
toolcommon::tEditResult DeleteClick(const tToolEvent& ev);

// Object level: removes the marked objects (after turning, in selected mode,
// the selected visible and enabled ones into marked ones).  Returns false,
// changing nothing, when no object qualifies.
bool DeleteChosenObjects(tObjectSet& set, bool selectedMode);

}  // namespace reshaper
