// The easy selector's cursors (resources 103 to 108): a rectangle or an
// ellipse, plain, with a plus (Shift) or a minus (Ctrl).
#pragma once
#include "common/tool_module.h"

namespace handykit {

const toolcommon::tToolCursorResource* CursorResources();
int CursorResourceCount();

}  // namespace handykit
