// Delete (one click): removes, at the current level, the element under the
// cursor or the selection, and tidies the object set afterwards unless CTRL
// is held.  Every removal goes through the scene-data library's own calls.
#pragma once
#include "reshaper/logic/context.h"

namespace reshaper {

DWORD DeleteClick(tProcParams* params);

// Object level: removes the marked objects (after turning, in selected mode,
// the selected visible and enabled ones into marked ones).  Returns false,
// changing nothing, when no object qualifies.
bool DeleteChosenObjects(tObjectSet& set, bool selectedMode);

}  // namespace reshaper
