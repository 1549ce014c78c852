// The help message box of every tool plug-in.
#pragma once
#include "sdk/types.h"

namespace toolcommon {

// Shows `text` with `caption` in a message box with an OK button and the
// information icon, owned by the application's main window; returns the
// box's result.  Without a main window nothing is shown and the result is 0.
int ShowHelpBox(const char* caption, const char* text);

}  // namespace toolcommon
