// Calls into the plug-ins' menu procedures (the main menu's and the pop-up
// menu's items): one entry of a record, an item's command with its check
// mark, and what follows every call.
#pragma once
#include <functional>

#include "core/loader/menu_procs.h"
#include "sdk/procparams.h"

class CPluginManager;
class CScene;
class QAction;

namespace qlm {

// One entry of a menu procedure: its stored entry, or for a dynamic plug-in
// the entry found by name + suffix while the plug-in is loaded for the call;
// 0 when there is none.
DWORD CallMenuEntry(CPluginManager* plugins, const tMenuProc& proc, tProcedure stored, const char* suffix,
                    tProcParams& params);
// Activate of a command item; a check item's mark toggled, then Activate
// when it is now checked, else Deactivate.
DWORD RunMenuProc(CPluginManager* plugins, const tMenuProc& proc, QAction* action, tProcParams& params);
// The block a main-menu item gets: the scene's objects, splines, undo stack,
// points and drag cells; no painter, key word or view; the pointer point
// `mouse`, set to (0, 0).
void FillMenuCallParams(CScene& scene, tProcParams& params, POINT& mouse);
// After a menu procedure: the scene notified and updated, the result flags
// applied, the views redrawn.  `repaintBars` (a main-menu item) repaints the
// bars before the result flags are applied.
void FinishMenuProc(CScene& scene, DWORD r, const std::function<void()>& repaintBars = {});

}  // namespace qlm
