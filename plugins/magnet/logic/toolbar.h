// The toolbar "Snapping Tools": four check buttons for the kinds of
// snapping, a separator, and two for the depth modes.  Each button's data is
// a handler set with only a PreMode (switch on) and a PostMode (switch off).
#pragma once
#include "sdk/plugin.h"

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
