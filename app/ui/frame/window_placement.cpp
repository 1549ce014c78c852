/*
 * Keeps the main window's rectangle and maximized state in the profile and fits a rectangle into a
 * given area. Reading checks and limits the numbers, since they come from a file; fitting is a
 * separate step that the caller asks for with its own room.
 */
#include "ui/frame/window_placement.h"

#include <algorithm>

#include "platform/profile.h"

std::optional<tWindowPlacement> ReadWindowPlacement(const platform::Profile& profile) {
    using namespace qlm;
    namespace e = profile_entries;
    if (!HasProfileEntry(profile, e::kWindowWidth) || !HasProfileEntry(profile, e::kWindowHeight)) return std::nullopt;
    const int left = ReadProfileInt(profile, e::kWindowLeft);
    const int top = ReadProfileInt(profile, e::kWindowTop);
    const int width = ReadProfileInt(profile, e::kWindowWidth);
    const int height = ReadProfileInt(profile, e::kWindowHeight);
    if (width <= 0 || height <= 0) return std::nullopt;
    // Any int may stand in the file; a rectangle's corners must stay ints.
    constexpr int kLimit = 1 << 20;
    tWindowPlacement placement;
    // With left and width both at the limit the right edge is 1048576 + 1048576 - 1 = 2097151,
    // well inside an int.
    placement.normal = QRect(std::clamp(left, -kLimit, kLimit), std::clamp(top, -kLimit, kLimit),
                             std::min(width, kLimit), std::min(height, kLimit));
    placement.maximized = ReadProfileInt(profile, e::kWindowMaximized) != 0;
    return placement;
}

void WriteWindowPlacement(platform::Profile& profile, const tWindowPlacement& placement) {
    using namespace qlm;
    namespace e = profile_entries;
    WriteProfileInt(profile, e::kWindowLeft, placement.normal.left());
    WriteProfileInt(profile, e::kWindowTop, placement.normal.top());
    WriteProfileInt(profile, e::kWindowWidth, placement.normal.width());
    WriteProfileInt(profile, e::kWindowHeight, placement.normal.height());
    WriteProfileInt(profile, e::kWindowMaximized, placement.maximized ? 1 : 0);
}

QRect FitRectInto(const QRect& rect, const QRect& room) {
    if (room.isEmpty()) return rect;
    // The sums are made in long long so that a room near the int limits can't overflow. In a room
    // from 0 with width 1920, a rectangle at 1800 with width 400 moves to 1520.
    const auto place = [](long long start, long long size, long long roomStart, long long roomSize) {
        return static_cast<int>(std::clamp(start, roomStart, roomStart + roomSize - size));
    };
    // The size is cut first, so place never gets an upper bound below its lower one.
    const int width = std::clamp(rect.width(), 1, room.width());
    const int height = std::clamp(rect.height(), 1, room.height());
    return QRect(place(rect.left(), width, room.left(), room.width()),
                 place(rect.top(), height, room.top(), room.height()), width, height);
}
