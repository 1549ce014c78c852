// A bar the user drops onto a bar in a low tab group of the docked column,
// with and without a window manager: each bar of the group, brought to the
// front with its tab, shows every control without scrolling, and every tab
// of the group shows its whole title; so does the group after File > Exit
// and a new start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/clicks.h"
#include "e2e/support/session.h"
#include "e2e/support/text_checks.h"

namespace {

using e2e::FrameDump;
using e2e::ToString;

constexpr const char* kMoved = "Zedezu VHX Bar";
constexpr const char* kOnto = "Numeric Bar #3";

// What the group shows wrong with each of its bars in front in turn: tabs
// cut or shortened, titles cut, controls cut or reached only by scrolling.
std::string GroupFaults(e2e::Session& s) {
    const e2e::Rect screen{0, 0, s.Screen().width, s.Screen().height};
    std::string out;
    for (const char* front : {kMoved, kOnto}) {
        const FrameDump d = e2e::ShowDock(s, front);
        if (!d.Dock(front) || !d.Dock(front)->shown) return std::string(front) + " cannot be brought to the front\n";
        for (const char* title : {kMoved, kOnto}) {
            const e2e::DumpTab* tab = d.Tab(title);
            if (!tab) return std::string(title) + " has no tab\n";
            if (!tab->exposed) out += std::string("tab \"") + title + "\" " + ToString(tab->rect) + " not whole\n";
        }
        out += e2e::CutTexts(d, kMoved) + e2e::CutTexts(d, kOnto) + e2e::UnreachableControls(d, screen);
    }
    return out;
}

class GroupedBar : public ::testing::TestWithParam<bool> {};

TEST_P(GroupedBar, ABarDroppedIntoALowTabGroupShowsEveryControlAndWholeTabTitles) {
    e2e::Session s({.screen = {1280, 1024}, .windowManager = GetParam()});
    ASSERT_TRUE(s.Start()) << s.Report();
    s.WaitForSettled();
    ASSERT_TRUE(e2e::Together(e2e::DropDockOnto(s, kMoved, kOnto), kMoved, kOnto)) << s.Report();
    EXPECT_EQ(GroupFaults(s), "") << s.ReadDump().body;
    ASSERT_TRUE(s.PickMenu("File", {"Exit"})) << s.Report();
    ASSERT_TRUE(s.WaitForExit()) << s.Report();

    ASSERT_TRUE(s.Start()) << s.Report();
    ASSERT_TRUE(e2e::Together(s.WaitForSettled(), kMoved, kOnto)) << s.Report();
    EXPECT_EQ(GroupFaults(s), "") << "after a new start\n" << s.ReadDump().body;
    ASSERT_TRUE(s.Quit()) << s.Report();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, GroupedBar, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "None"; });

}  // namespace
