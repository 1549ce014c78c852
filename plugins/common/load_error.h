// The box of a bar or toolbar that cannot be made: no module resources, or
// no main frame to put it on.
#pragma once

class QWidget;

namespace toolcommon {

inline constexpr const char* kNoResourcesText = "Resources not found or Editor window was not created!";
inline constexpr const char* kNoResourcesCaption = "Internal Error:";

// "Resources not found or Editor window was not created!", caption
// "Internal Error:", warning icon, owned by the frame when there is one.
void ShowNoResourcesBox(QWidget* frame);

}  // namespace toolcommon
