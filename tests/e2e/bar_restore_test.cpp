// The float bars come back as the user left them: a plug-in bar floated
// beside its dock, and the bars left docked in the columns the first start
// gave them, are at the same place, of the same size, in the same column and
// as floating or docked after File > Exit and a new start.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/clicks.h"
#include "e2e/support/session.h"

namespace {

using e2e::FrameDump;
using e2e::ShowDock;
using e2e::ToString;

constexpr const char* kFloated = "C3D Faces Settings";
constexpr const char* kDocked = "Zedezu VHX Bar";

std::string Place(const e2e::DumpBar& bar) {
    return ToString(bar.rect) + (bar.floating ? " floating" : " docked at " + std::to_string(bar.area));
}

TEST(BarRestore, AFloatedAndTheDockedBarsComeBackAsTheUserLeftThem) {
    e2e::Session s({.screen = {1280, 1024}});
    ASSERT_TRUE(s.Start()) << s.Report();
    FrameDump d = ShowDock(s, kFloated);
    const e2e::DumpBar* bar = d.Dock(kFloated);
    ASSERT_TRUE(bar && bar->shown && !bar->floating) << s.Report();
    // A double click on its title floats it beside its dock.
    s.DoubleClick(bar->rect.x + 20, bar->content.y - 6);
    d = s.WaitForDump([](const FrameDump& f) { return f.Dock(kFloated) && f.Dock(kFloated)->floating; });
    ASSERT_TRUE(d.Dock(kFloated)->floating) << s.Report();
    const FrameDump left = s.WaitForSettled();
    ASSERT_TRUE(left.Dock(kDocked) && left.Dock(kDocked)->shown) << s.Report();
    ASSERT_TRUE(s.PickMenu("File", {"Exit"})) << s.Report();
    ASSERT_TRUE(s.WaitForExit()) << s.Report();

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
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace
