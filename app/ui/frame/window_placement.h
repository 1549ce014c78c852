// Where the main window stood when the program last closed: its normal (not
// maximized) rectangle in screen coordinates and whether it was maximized.
// Kept in the profile section "Main Window" ("Left", "Top", "Width",
// "Height", "Maximized"); the bars keep their own sections (bar_layout.h).
#pragma once
#include <QRect>
#include <optional>

#include "core/settings/program_profile.h"

namespace platform {
class Profile;
}

constexpr const char* kMainWindowSection = qlm::profile_entries::kWindowLeft.section;

struct tWindowPlacement {
    QRect normal;
    bool maximized = true;
};

// Nothing when the profile holds no placement or one with an empty rectangle.
std::optional<tWindowPlacement> ReadWindowPlacement(const platform::Profile& profile);
void WriteWindowPlacement(platform::Profile& profile, const tWindowPlacement& placement);

// `rect` shrunk where it is wider or taller than `room`, then moved the least
// that puts it inside `room`.
QRect FitRectInto(const QRect& rect, const QRect& room);
