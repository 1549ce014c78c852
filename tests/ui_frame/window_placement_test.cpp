// The main window's placement in the profile: what a start reads back from
// what a close wrote, and how a rectangle from another screen is fitted in.
#include <gtest/gtest.h>

#include "support/temp_folders.h"
#include "ui/frame/window_placement.h"

namespace {

TEST(WindowPlacement, ComesBackAsWrittenAndIsMissingUntilWritten) {
    qltest::TempProfile profile;
    EXPECT_FALSE(ReadWindowPlacement(profile.profile()));
    WriteWindowPlacement(profile.profile(), {QRect(-40, 25, 900, 700), false});
    const auto back = ReadWindowPlacement(profile.profile());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->normal, QRect(-40, 25, 900, 700));
    EXPECT_FALSE(back->maximized);
}

TEST(WindowPlacement, AnEmptyOrHugeRectangleInTheProfileIsRefusedOrBounded) {
    qltest::TempProfile profile;
    platform::Profile& p = profile.profile();
    WriteWindowPlacement(p, {QRect(0, 0, 10, 10), true});
    p.WriteProfileInt(kMainWindowSection, "Width", 0);
    EXPECT_FALSE(ReadWindowPlacement(p));
    p.WriteProfileInt(kMainWindowSection, "Width", -5);
    EXPECT_FALSE(ReadWindowPlacement(p));
    // Corners near the ends of int must not overflow a rectangle.
    p.WriteProfileInt(kMainWindowSection, "Left", 2147483647);
    p.WriteProfileInt(kMainWindowSection, "Width", 2147483647);
    p.WriteProfileInt(kMainWindowSection, "Height", 2147483647);
    const auto back = ReadWindowPlacement(p);
    ASSERT_TRUE(back);
    const QRect room(0, 0, 1280, 1024);
    EXPECT_EQ(FitRectInto(back->normal, room), room);
}

TEST(WindowPlacement, FitIntoTheScreenShrinksAndMovesTheLeastNeeded) {
    const QRect room(0, 20, 1280, 1000);
    struct Case {
        QRect rect;
        QRect fitted;
    } cases[] = {
        {{100, 120, 800, 600}, {100, 120, 800, 600}},     // inside: unchanged
        {{900, 700, 800, 600}, {480, 420, 800, 600}},     // hangs off right and bottom
        {{-300, -50, 800, 600}, {0, 20, 800, 600}},       // off the top-left
        {{-500, -500, 3000, 2500}, {0, 20, 1280, 1000}},  // from a bigger screen
        {{5000, 300, 400, 300}, {880, 300, 400, 300}},    // on a screen that is gone
    };
    for (const Case& c : cases) EXPECT_EQ(FitRectInto(c.rect, room), c.fitted) << c.rect.x() << "," << c.rect.y();
}

}  // namespace
