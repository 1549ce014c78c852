// Checks on what a window shows, read from the frame dump: every text whole
// in the room its control gives it, no control over another, and every
// control of a docked bar usable as it stands.
#pragma once
#include <string>

#include "e2e/support/frame_dump.h"

namespace e2e {

// The texts of `owner` that are cut or lie over another text or control,
// one line each (empty when every text is whole).
std::string CutTexts(const FrameDump& dump, const std::string& owner);
// The same for every owner of the dump.
std::string CutTexts(const FrameDump& dump);

// The controls of `owner` that lie over one another, are clipped, or reach
// past `window` (the window's inside on the screen), one line each; so do
// its texts outside `window`.
std::string MisplacedControls(const FrameDump& dump, const std::string& owner, const Rect& window);

// The controls of the shown docked bars that cannot be used as they stand:
// cut off, reached only by scrolling, or off `screen`.  One line each.
std::string UnreachableControls(const FrameDump& dump, const Rect& screen);

}  // namespace e2e
