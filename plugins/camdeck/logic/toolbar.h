// The toolbar "View Tools": five check buttons whose data are the tools'
// handler sets, looked up by name in the module.
#pragma once
#include "common/tool_exports.h"
#include "sdk/plugin.h"

// The tools in button order: the export prefix their handler sets are bound
// by, their cursor (a resource of toolbar.cpp; none: the arrow) and the
// handlers exported (see common/tool_exports.h).
// clang-format off
#define CAMDECK_TOOLS(ROW, NS)                                                                                         \
    ROW(NS, Zoom, "Zoom", nullptr, nullptr, toolcommon::tProcHelp{}, toolcommon::ToolCursors(CUR_ZOOM),                \
        OnLButtonUp(ZoomOnLButtonUp), OnMouseMoveLBD(ZoomOnMouseMoveLBD), OnRButtonDown(ZoomOnRButtonDown))            \
    ROW(NS, Pan, "Pan", nullptr, nullptr, toolcommon::tProcHelp{}, toolcommon::ToolCursors(CUR_HAND),                  \
        OnLButtonDown(PanOnLButtonDown), OnMouseMoveLBD(PanOnMouseMoveLBD))                                            \
    ROW(NS, Fit, "Fit", nullptr, nullptr, toolcommon::tProcHelp{}, toolcommon::ToolCursors(CUR_FIT),                   \
        OnLButtonDown(FitOnLButtonDown), OnRButtonDown(FitOnRButtonDown))                                              \
    ROW(NS, Scroll, "Scroll", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                           \
        OnMouseMove(ScrollOnMouseMove), OnPreMode(ScrollOnPreMode), OnPostMode(ScrollOnPostMode))                      \
    ROW(NS, BackImage, "BackImage", nullptr, nullptr, toolcommon::tProcHelp{}, toolcommon::ToolCursors(CUR_HAND),      \
        OnLButtonDown(BackImageOnButtonDown), OnRButtonDown(BackImageOnButtonDown),                                    \
        OnMouseMoveLBD(BackImageOnMouseMoveLBD), OnMouseMoveRBD(BackImageOnMouseMoveRBD))
// clang-format on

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
