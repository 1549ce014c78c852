// The float bars come back as the user left them, with and without a window
// manager: a plug-in bar floated beside its dock, moved and sized, and the
// bars left docked in the columns the first start gave them, are at the same
// place, of the same size, in the same column and as floating or docked
// after File > Exit and a new start; the floated bar stands above the main
// window.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/clicks.h"
#include "e2e/support/session.h"

namespace {

using e2e::FloatDock;
using e2e::FrameDump;
using e2e::Rect;
using e2e::ToString;

constexpr const char* kFloated = "C3D Faces Settings";
constexpr const char* kDocked = "Zedezu VHX Bar";

std::string Place(const e2e::DumpBar& bar) {
    return ToString(bar.rect) + (bar.floating ? " floating" : " docked at " + std::to_string(bar.area));
}

// The floated bar's own window (a top-level window titled as the bar).
unsigned long FloatedWindow(e2e::Session& s) { return s.WaitForWindow("^" + std::string(kFloated) + "$"); }

class BarRestore : public ::testing::TestWithParam<bool> {};

TEST_P(BarRestore, AFloatedAndTheDockedBarsComeBackAsTheUserLeftThem) {
    e2e::Session s({.screen = {1280, 1024}, .windowManager = GetParam()});
    ASSERT_TRUE(s.Start()) << s.Report();
    // A double click on its title floats it beside its dock.
    FrameDump d = FloatDock(s, kFloated);
    ASSERT_TRUE(d.Dock(kFloated) && d.Dock(kFloated)->floating) << s.Report();
    // Moved and sized where the user wants it.
    const unsigned long window = FloatedWindow(s);
    ASSERT_NE(window, 0u) << s.Report();
    ASSERT_EQ(s.RunTool({"xdotool", "windowsize", "--sync", std::to_string(window), "245", "431"}), 0);
    ASSERT_EQ(s.RunTool({"xdotool", "windowmove", "--sync", std::to_string(window), "276", "290"}), 0);
    d = s.WaitForDump([](const FrameDump& f) {
        const e2e::DumpBar* b = f.Dock(kFloated);
        return b && b->rect.w == 245 && b->rect.h == 431 && b->rect.x >= 276 && b->rect.x < 290;
    });
    ASSERT_EQ(d.Dock(kFloated)->rect.w, 245) << s.Report();
    const FrameDump left = s.WaitForSettled();
    ASSERT_TRUE(left.Dock(kDocked) && left.Dock(kDocked)->shown) << s.Report();
    ASSERT_TRUE(s.PickMenu("File", {"Exit"})) << s.Report();
    ASSERT_TRUE(s.WaitForExit()) << s.Report();

    // Twice: a place that is lost a little at every start shows.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ASSERT_TRUE(s.Start()) << s.Report();
        const FrameDump again = s.WaitForSettled();
        for (const char* title : {kFloated, kDocked}) {
            const e2e::DumpBar* before = left.Dock(title);
            const e2e::DumpBar* now = again.Dock(title);
            ASSERT_TRUE(now) << title << "\n" << s.Report();
            EXPECT_EQ(Place(*now), Place(*before)) << title;
            EXPECT_EQ(now->shown, before->shown) << title;
        }
        // Every other bar the user saw stands where it stood.
        for (const e2e::DumpBar& before : left.docks) {
            const e2e::DumpBar* now = again.Dock(before.title);
            ASSERT_TRUE(now) << before.title;
            if (before.shown) {
                EXPECT_EQ(Place(*now), Place(before)) << before.title;
            }
        }
        // The floated bar is in sight, above the main window.
        const unsigned long floated = FloatedWindow(s);
        ASSERT_NE(floated, 0u) << s.Report();
        EXPECT_TRUE(s.StackedAbove(floated, s.MainWindow())) << "the floated bar is behind the main window";
        // And stays there when the main window comes to the front.
        s.Focus(s.MainWindow());
        EXPECT_TRUE(s.StackedAbove(floated, s.MainWindow())) << "the main window covers the floated bar";
        ASSERT_TRUE(s.PickMenu("File", {"Exit"})) << s.Report();
        ASSERT_TRUE(s.WaitForExit()) << s.Report();
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, BarRestore, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "None"; });

}  // namespace
