// The toolbar "Snapping Tools": four check buttons for the kinds of
// snapping, a separator, and two for the depth modes.  Each button's data is
// a handler set with only a PreMode (switch on) and a PostMode (switch off).
#pragma once
#include "common/tool_exports.h"
#include "sdk/plugin.h"

// The buttons in their order: the export prefix their handler sets are bound
// by, their text and the handlers exported (see common/tool_exports.h).
// clang-format off
#define MAGNET_BUTTONS(ROW, NS)                                                                                        \
    ROW(NS, SplineSnap, "Splines", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                      \
        OnPreMode(SplineSnapOn), OnPostMode(SplineSnapOff))                                                            \
    ROW(NS, VertSnap, "Vertices", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                       \
        OnPreMode(VertSnapOn), OnPostMode(VertSnapOff))                                                                \
    ROW(NS, EdgeSnap, "Edges", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                          \
        OnPreMode(EdgeSnapOn), OnPostMode(EdgeSnapOff))                                                                \
    ROW(NS, GridSnap, "Grid", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                           \
        OnPreMode(GridOn), OnPostMode(GridOff))                                                                        \
    ROW(NS, Toggle3D, "3D", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                             \
        OnPreMode(Toggle3DOn), OnPostMode(Toggle3DOff))                                                                \
    ROW(NS, ToggleNoZ, "No Z", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                          \
        OnPreMode(ToggleNoZOn), OnPostMode(ToggleNoZOff))
// clang-format on

namespace magnet {

inline constexpr const char* kToolbarTitle = "Snapping Tools";
inline constexpr int kButtonCount = 6;

// The buttons' export prefixes in button order (separator left out); NULL
// past the last.
const char* ButtonName(int index);
// The tooltips, one line per button.
const char* ButtonComment();

// OnLoadToolBar: clears every flag but the grid's, then builds the bar.
DWORD LoadToolBar(DWORD index, QToolBar** out, QWidget* frame, QLModule module);

}  // namespace magnet
