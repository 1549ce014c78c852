// The toolbar "View Easy Tools": two check buttons, Rect (command 40) and
// Circ (41), whose data are handler sets with only PreMode and PostMode.
// The module keeps the bar it built, to pop a button out itself.
#pragma once
#include "common/tool_exports.h"
#include "sdk/plugin.h"

// The two buttons in their order: the export prefix their handler sets are
// bound by and the handlers exported (see common/tool_exports.h).
// clang-format off
#define HANDYKIT_TOOLS(ROW, NS)                                                                                        \
    ROW(NS, Rect, "Rect", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                               \
        OnPreMode(RectOnPreMode), OnPostMode(OnPostMode))                                                              \
    ROW(NS, Circ, "Circ", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                               \
        OnPreMode(CircOnPreMode), OnPostMode(OnPostMode))
// clang-format on

namespace handykit {

inline constexpr const char* kToolbarTitle = "View Easy Tools";
inline constexpr int kRectCommand = TOOL_BUTTON_FIRST_ID;
inline constexpr int kCircCommand = TOOL_BUTTON_FIRST_ID + 1;

// The two button tool tips, one line each.
const char* ToolComment();

// Records the module and its cursors (GetProcsAmount).
void RecordModule();

// OnLoadToolBar.  Without module or frame: the "Internal Error:" box, 0, and
// no bar kept.
DWORD LoadToolBar(DWORD index, QToolBar** out, QWidget* frame, QLModule module);

// Unchecks the kept bar's button of `command` (nothing without a bar).  The
// host is not told: it calls no PostMode for a button the plug-in pops out.
void PopOutButton(int command);
// The kept bar, NULL when none was built or it has gone.
QToolBar* KeptToolBar();

}  // namespace handykit
