// Building a tool plug-in's toolbar (OnLoadToolBar): a docking bar with the
// plug-in's title, and tool buttons whose data are handler sets.
#pragma once
#include <string>

#include "sdk/plugin.h"
#include "sdk/procsset.h"

class QAction;
class QToolBar;
class QWidget;

namespace toolcommon {

// A bar on the frame that docks at any side, titled `title`.  NULL (after
// the "Resources not found or Editor window was not created!" box) without
// a module or a frame.
QToolBar* NewToolBar(QWidget* frame, QLModule module, const char* title);

// A check button with command `command` whose data is `set` (made with
// new; the host owns it once the bar is registered).
QAction* AddToolButton(QToolBar* bar, const char* text, int command, qlmProcsSet* set);

// The export `prefix` + `suffix` of the module, or NULL.
tProcedure FindHandler(QLModule module, const std::string& prefix, const char* suffix);

}  // namespace toolcommon
