// The main window's size and place come back at the next start: the user
// restores the maximized window, sizes and moves it, quits through the menu
// and starts again on the same profile.  A profile written on a bigger
// screen puts the window inside the screen it starts on.  Under a window
// manager, the window restored from maximized keeps its title bar on the
// screen, where a double click maximizes it again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/support/clicks.h"
#include "e2e/support/session.h"
#include "e2e/support/text_checks.h"
#include "platform/profile.h"

namespace {

using e2e::FrameDump;
using e2e::Rect;
using e2e::ToString;

// Without a window manager the window lands where it is put; a few pixels
// leave room for one that adds a frame.
bool Near(const Rect& a, const Rect& b, int slack = 4) {
    return std::abs(a.x - b.x) <= slack && std::abs(a.y - b.y) <= slack && std::abs(a.w - b.w) <= slack &&
           std::abs(a.h - b.h) <= slack;
}

TEST(WindowPlacement, TheNextStartRestoresTheSizeAndPlaceTheUserLeft) {
    e2e::Session s({.screen = {1280, 1024}});
    ASSERT_TRUE(s.Start()) << s.Report();
    ASSERT_TRUE(s.WaitForSettled().window.maximized) << s.Report();
    const std::string window = std::to_string(s.MainWindow());
    ASSERT_TRUE(s.Unmaximize(s.MainWindow()));
    const Rect wanted{130, 70, 1000, 800};
    ASSERT_EQ(
        s.RunTool({"xdotool", "windowsize", "--sync", window, std::to_string(wanted.w), std::to_string(wanted.h)}), 0);
    ASSERT_EQ(
        s.RunTool({"xdotool", "windowmove", "--sync", window, std::to_string(wanted.x), std::to_string(wanted.y)}), 0);
    const FrameDump moved =
        s.WaitForDump([&](const FrameDump& d) { return !d.window.maximized && Near(d.window.rect, wanted, 0); });
    ASSERT_TRUE(!moved.window.maximized && Near(moved.window.rect, wanted, 0)) << s.Report();
    s.WaitForSettled();
    ASSERT_TRUE(s.PickMenu("File", {"Exit"})) << s.Report();
    ASSERT_TRUE(s.WaitForExit()) << s.Report();

    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump again = s.WaitForSettled();
    EXPECT_FALSE(again.window.maximized);
    EXPECT_TRUE(Near(again.window.rect, wanted)) << ToString(again.window.rect) << " wanted " << ToString(wanted);
    EXPECT_TRUE(Near(s.WindowGeometry(s.MainWindow()), wanted)) << ToString(s.WindowGeometry(s.MainWindow()));
    ASSERT_TRUE(s.Quit()) << s.Report();
}

TEST(WindowPlacement, APlaceFromABiggerScreenComesBackInsideThisOne) {
    e2e::Session s({.screen = {1280, 1024}});
    {
        platform::Profile profile(s.ProfilePath());
        for (const auto& [key, value] :
             {std::pair{"Left", -400}, {"Top", 300}, {"Width", 2500}, {"Height", 1900}, {"Maximized", 0}})
            profile.WriteProfileInt("Main Window", key, value);
        ASSERT_TRUE(profile.Flush());
    }
    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump d = s.WaitForSettled();
    const Rect screen{0, 0, 1280, 1024};
    EXPECT_FALSE(d.window.maximized);
    EXPECT_TRUE(screen.Contains(d.window.rect)) << ToString(d.window.rect);
    EXPECT_TRUE(screen.Contains(s.WindowGeometry(s.MainWindow()))) << ToString(s.WindowGeometry(s.MainWindow()));
    // Fitted in, not shrunk to nothing: it fills the screen it had outgrown.
    EXPECT_GE(d.window.rect.w, 1200);
    EXPECT_GE(d.window.rect.h, 900);
    ASSERT_TRUE(s.Quit()) << s.Report();
}

// A window left smaller than the screen comes back at its size on a
// profile that holds no bar places yet, and at the start after: the docked
// bars are fitted into the window's height, not the screen's, and every
// control of them is usable.
class KeptSize : public ::testing::TestWithParam<Rect> {};

TEST_P(KeptSize, TheDockedBarsFitTheWindowAndTheWindowKeepsItsSizeOverTwoStarts) {
    const Rect wanted = GetParam();
    e2e::Session s({.screen = {1280, 1024}});
    {
        platform::Profile profile(s.ProfilePath());
        for (const auto& [key, value] : {std::pair{"Left", wanted.x},
                                         {"Top", wanted.y},
                                         {"Width", wanted.w},
                                         {"Height", wanted.h},
                                         {"Maximized", 0}})
            profile.WriteProfileInt("Main Window", key, value);
        ASSERT_TRUE(profile.Flush());
    }
    ASSERT_TRUE(s.Start()) << s.Report();
    FrameDump d = s.WaitForSettled();
    EXPECT_FALSE(d.window.maximized);
    EXPECT_TRUE(Near(d.window.rect, wanted, 0)) << ToString(d.window.rect) << " wanted " << ToString(wanted);
    EXPECT_EQ(e2e::UnreachableControls(d, d.window.rect), "");
    // Each bar behind a tab, brought to the front.
    ASSERT_TRUE(e2e::EachTabInFront(s, d, [&](const FrameDump& front, const std::string& tab) {
        EXPECT_EQ(e2e::UnreachableControls(front, front.window.rect), "") << "with \"" << tab << "\" in front";
        EXPECT_TRUE(Near(front.window.rect, wanted, 0)) << ToString(front.window.rect);
    }));
    // And again at the next start, the bars where this one left them.
    ASSERT_TRUE(s.Quit()) << s.Report();
    ASSERT_TRUE(s.Start()) << s.Report();
    d = s.WaitForSettled();
    EXPECT_TRUE(Near(d.window.rect, wanted, 0)) << "next start: " << ToString(d.window.rect);
    EXPECT_EQ(e2e::UnreachableControls(d, d.window.rect), "") << "next start";
    ASSERT_TRUE(s.Quit()) << s.Report();
}

INSTANTIATE_TEST_SUITE_P(Sizes, KeptSize, ::testing::Values(Rect{130, 70, 1000, 800}, Rect{100, 60, 1000, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// The title bar of a window the window manager framed: its middle, between
// the frame's top and the window's own.
e2e::Point TitleBar(const Rect& frame, const Rect& window) { return {frame.x + frame.w / 2, (frame.y + window.y) / 2}; }

TEST(WindowPlacement, UnderAWindowManagerTheRestoredWindowKeepsItsFrameOnTheScreen) {
    e2e::Session s({.screen = {1280, 1024}, .windowManager = true});
    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump first = s.WaitForSettled();
    ASSERT_TRUE(first.window.maximized) << s.Report();
    const Rect screen{0, 0, 1280, 1024};
    const Rect maximized = s.FrameGeometry(s.MainWindow());
    ASSERT_TRUE(screen.Contains(maximized)) << ToString(maximized);
    ASSERT_GT(first.window.rect.y, maximized.y) << "no title bar\n" << s.Report();
    // A double click on the title bar restores it.
    const e2e::Point title = TitleBar(maximized, first.window.rect);
    s.DoubleClick(title.x, title.y);
    const FrameDump restored = s.WaitForDump([](const FrameDump& d) { return !d.window.maximized; });
    ASSERT_FALSE(restored.window.maximized) << s.Report();
    const FrameDump settled = s.WaitForSettled(std::chrono::milliseconds(2000));
    const Rect frame = s.FrameGeometry(s.MainWindow());
    EXPECT_TRUE(screen.Contains(frame)) << "frame " << ToString(frame);
    EXPECT_TRUE(screen.Contains(settled.window.rect)) << ToString(settled.window.rect);
    EXPECT_GT(settled.window.rect.y, frame.y) << "no title bar";
    // Its title bar takes a double click again: maximized once more.
    const e2e::Point again = TitleBar(frame, settled.window.rect);
    ASSERT_TRUE(screen.Contains(again)) << again.x << ", " << again.y;
    s.DoubleClick(again.x, again.y);
    const FrameDump remaximized = s.WaitForDump([](const FrameDump& d) { return d.window.maximized; });
    EXPECT_TRUE(remaximized.window.maximized) << s.Report();
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace
