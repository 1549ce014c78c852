// The handlers of the six surface tools.
#pragma once
#include "common/tool_edit.h"
#include "sdk/procparams.h"

namespace shapeforge {

DWORD FillSplineClick(tProcParams* p);
DWORD RuledClick(tProcParams* p);
DWORD TabulatedClick(tProcParams* p);
DWORD RevolutionClick(tProcParams* p);
DWORD EdgeDefinedClick(tProcParams* p);
DWORD FlatButtonDown(tProcParams* p);
DWORD FlatDrag(tProcParams* p);

// Flat builds at the release, at any level, from the press to the cursor
// point in the view; its step is recorded while undo is on and dropped when
// nothing was built.
bool FlatEventReady(const toolcommon::tToolEvent& ev);
constexpr toolcommon::tEditLevels kFlatLevels = toolcommon::kAllLevels.When(FlatEventReady);
constexpr toolcommon::tEditUndo kFlatUndo = {.name = "Flat Surface", .type = BT_CREATE, .withDepth = true};
toolcommon::tEditResult FlatRelease(const toolcommon::tToolEvent& ev);

}  // namespace shapeforge
