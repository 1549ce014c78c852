// A floated bar is painted under a window manager: after a double click on a
// docked bar's title, and after a new start that brings it back floating,
// the screen shows its controls, not a window of one colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "e2e/support/clicks.h"
#include "e2e/support/session.h"

namespace {

using e2e::FloatDock;
using e2e::FrameDump;
using e2e::ToString;

constexpr const char* kFloated = "C3D Faces Settings";

// The number of colours the screen shows inside `r` (clipped to it).
size_t Colours(const e2e::ScreenImage& image, const e2e::Rect& r) {
    std::set<int> seen;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, image.height); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, image.width); ++x) {
            const e2e::Rgb c = image.At(x, y);
            seen.insert((c.r << 16) | (c.g << 8) | c.b);
        }
    return seen.size();
}

// Waits until the bar's controls are on the screen (its labels and the faces
// of its controls take several colours); false at the deadline, with what
// was seen last in `seen`.
bool Painted(e2e::Session& s, const char* title, std::string& seen) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        const FrameDump d = s.FreshDump();
        const e2e::DumpBar* bar = d.Dock(title);
        const std::optional<e2e::ScreenImage> image = s.Screenshot();
        if (bar && image) {
            const size_t colours = Colours(*image, bar->content);
            seen = ToString(bar->content) + ": " + std::to_string(colours) + " colours";
            if (colours >= 4) return true;
        }
        e2e::Pause(250);
    }
    return false;
}

TEST(FloatedBarPaint, AFloatedBarIsPaintedUnderAWindowManagerAndAfterANewStart) {
    e2e::Session s({.screen = {1280, 1024}, .windowManager = true});
    ASSERT_TRUE(s.Start()) << s.Report();
    FrameDump d = FloatDock(s, kFloated);
    ASSERT_TRUE(d.Dock(kFloated) && d.Dock(kFloated)->floating) << s.Report();
    ASSERT_NE(s.WaitForWindow("^" + std::string(kFloated) + "$"), 0u) << s.Report();
    std::string seen;
    EXPECT_TRUE(Painted(s, kFloated, seen)) << "floated: " << seen;
    s.WaitForSettled();
    ASSERT_TRUE(s.PickMenu("File", {"Exit"})) << s.Report();
    ASSERT_TRUE(s.WaitForExit()) << s.Report();

    // The bar comes back floating at the next start, and is painted there too.
    ASSERT_TRUE(s.Start()) << s.Report();
    d = s.WaitForSettled();
    ASSERT_TRUE(d.Dock(kFloated) && d.Dock(kFloated)->floating && d.Dock(kFloated)->shown) << s.Report();
    ASSERT_NE(s.WaitForWindow("^" + std::string(kFloated) + "$"), 0u) << s.Report();
    EXPECT_TRUE(Painted(s, kFloated, seen)) << "restored: " << seen;
    ASSERT_TRUE(s.PickMenu("File", {"Exit"})) << s.Report();
    ASSERT_TRUE(s.WaitForExit()) << s.Report();
}

}  // namespace
