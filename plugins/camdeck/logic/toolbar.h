// The toolbar "View Tools": five check buttons whose data are the tools'
// handler sets, looked up by name in the module.
#pragma once
#include "sdk/plugin.h"

namespace camdeck {

inline constexpr const char* kToolbarTitle = "View Tools";
inline constexpr int kToolCount = 5;

// The tool names (export prefixes) by button index; NULL past the last.
const char* ToolName(int index);
// The tooltips, one line per button.
const char* ToolComment();

// Records the module's cursors (GetProcsAmount).
void RecordModule();

// OnLoadToolBar.
DWORD LoadToolBar(DWORD index, QToolBar** out, QWidget* frame, QLModule module);

}  // namespace camdeck
