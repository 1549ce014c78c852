#include "ui/frame/window_placement.h"

#include <algorithm>

#include "platform/profile.h"

std::optional<tWindowPlacement> ReadWindowPlacement(const platform::Profile& profile) {
    if (!profile.HasEntry(kMainWindowSection, "Width") || !profile.HasEntry(kMainWindowSection, "Height"))
        return std::nullopt;
    const int left = profile.GetProfileInt(kMainWindowSection, "Left", 0);
    const int top = profile.GetProfileInt(kMainWindowSection, "Top", 0);
    const int width = profile.GetProfileInt(kMainWindowSection, "Width", 0);
    const int height = profile.GetProfileInt(kMainWindowSection, "Height", 0);
    if (width <= 0 || height <= 0) return std::nullopt;
    // Any int may stand in the file; a rectangle's corners must stay ints.
    constexpr int kLimit = 1 << 20;
    tWindowPlacement placement;
    placement.normal = QRect(std::clamp(left, -kLimit, kLimit), std::clamp(top, -kLimit, kLimit),
                             std::min(width, kLimit), std::min(height, kLimit));
    placement.maximized = profile.GetProfileInt(kMainWindowSection, "Maximized", 1) != 0;
    return placement;
}

void WriteWindowPlacement(platform::Profile& profile, const tWindowPlacement& placement) {
    profile.WriteProfileInt(kMainWindowSection, "Left", placement.normal.left());
    profile.WriteProfileInt(kMainWindowSection, "Top", placement.normal.top());
    profile.WriteProfileInt(kMainWindowSection, "Width", placement.normal.width());
    profile.WriteProfileInt(kMainWindowSection, "Height", placement.normal.height());
    profile.WriteProfileInt(kMainWindowSection, "Maximized", placement.maximized ? 1 : 0);
}

QRect FitRectInto(const QRect& rect, const QRect& room) {
    if (room.isEmpty()) return rect;
    const auto place = [](long long start, long long size, long long roomStart, long long roomSize) {
        return static_cast<int>(std::clamp(start, roomStart, roomStart + roomSize - size));
    };
    const int width = std::clamp(rect.width(), 1, room.width());
    const int height = std::clamp(rect.height(), 1, room.height());
    return QRect(place(rect.left(), width, room.left(), room.width()),
                 place(rect.top(), height, room.top(), room.height()), width, height);
}
