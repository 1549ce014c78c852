// The main toolbar: its buttons (file commands, edit modes in two axis
// sets, levels, the material editor), each running its command id, and the
// checks and visibility the edit mode and the tool level give them.
#pragma once
#include <functional>

class QMainWindow;
class QToolBar;

namespace qlm {

// "Main ToolBar" at the top of `window`.
QToolBar* BuildMainToolBar(QMainWindow& window, const std::function<void(int id)>& run);
// The checkable buttons of command `id` checked or not.
void SetButtonChecked(QToolBar* bar, int id, bool checked);
// The local-axis or the view-axis set of edit-mode buttons shown.
void ShowAxisSet(QToolBar* bar, bool local);
// The edit-mode buttons' checks from the edit mode.
void ShowEditMode(QToolBar* bar, int mode);
// The level buttons' checks from the tool level.
void ShowToolLevel(QToolBar* bar, int toolLevel);

}  // namespace qlm
