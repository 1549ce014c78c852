// The handler set of a side-toolbox tool, bound by export name: the
// procedure's validated name followed by each handler's suffix.
#pragma once
#include <string>

#include "sdk/procsset.h"

// Fills a set from the module's exports P + "OnLButtonDown" ... "OnHelp";
// the right undo slots from P + "RBDUndo", "RBDUndoRelease",
// "RBDCreateRedo"; P + "CustomCursors" (when exported) may fill the nine
// cursors, and every cursor still empty becomes `arrow`.  With a
// left-button handler the left undo slots take P + "Undo", "UndoRelease",
// "CreateRedo"; with a right-button handler the right undo slots take the
// same three, replacing the "RBD" ones.
qlmProcsSet BindHandlerSet(QLModule module, const std::string& prefix, QLCursor arrow);
