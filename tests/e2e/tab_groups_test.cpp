// Docked bars the user put into one tab group, by dragging one bar's title
// onto another bar, come back as that tab group after File > Exit and a new
// start, with and without a window manager: the same bars share one group,
// every bar the user saw comes back at its size where it stood, and the
// views keep their size and place, all to the pixel.  Two groups with the
// tabs the user chose in front come back the same over three starts: their
// tabs in the same order, the same tabs in front.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/support/clicks.h"
#include "e2e/support/session.h"

namespace {

using e2e::DropDockOnto;
using e2e::FrameDump;
using e2e::Together;
using e2e::ToString;

// The bars of each tab group, one group a line (both in name order: the
// order of the tabs is Qt's).
std::string Groups(const FrameDump& d) {
    std::map<int, std::set<std::string>> groups;
    for (const e2e::DumpTab& tab : d.tabs) groups[tab.group].insert(tab.text);
    std::set<std::string> lines;
    for (const auto& [group, bars] : groups) {
        std::string line;
        for (const std::string& bar : bars) line += (line.empty() ? "" : " + ") + bar;
        lines.insert(line);
    }
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// Bars come back at their sizes, at the place where they stood, to the
// pixel; so do the views.
bool Same(const e2e::Rect& a, const e2e::Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// What the user saw and does not see again: the views and the shown docked
// bars that are not where they stood, one line each.
std::string Moved(const FrameDump& before, const FrameDump& now) {
    std::ostringstream out;
    for (const e2e::DumpView& v : before.views) {
        const e2e::DumpView* again = nullptr;
        for (const e2e::DumpView& w : now.views)
            if (w.pane == v.pane) again = &w;
        if (!again || again->shown != v.shown || !Same(again->rect, v.rect))
            out << "view " << v.pane << " " << ToString(v.rect) << " -> " << (again ? ToString(again->rect) : "none")
                << "\n";
    }
    for (const e2e::DumpBar& bar : before.docks) {
        if (!bar.shown) continue;
        const e2e::DumpBar* again = now.Dock(bar.title);
        // A bar behind its group's tab is not shown: the group is compared
        // through the bar in front (which tab that is, TabsInOrder checks).
        if (before.Tab(bar.title) && now.Tab(bar.title) && again && !again->shown) continue;
        if (!again || !again->shown || again->floating != bar.floating || !Same(again->rect, bar.rect))
            out << bar.title << " " << ToString(bar.rect) << " -> "
                << (again && again->shown ? ToString(again->rect) : "not shown") << "\n";
    }
    return out.str();
}

struct tGroupsCase {
    e2e::Size screen;
    bool windowManager = false;
    std::vector<std::pair<std::string, std::string>> drops;  // bar dropped, bar it is dropped onto
};

std::string Name(const tGroupsCase& c) {
    return std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) + (c.windowManager ? "_Openbox" : "");
}
void PrintTo(const tGroupsCase& c, std::ostream* out) { *out << Name(c); }

class TabGroups : public ::testing::TestWithParam<tGroupsCase> {};

TEST_P(TabGroups, BarsDroppedOntoOthersComeBackInTheirTabGroups) {
    const tGroupsCase& c = GetParam();
    e2e::Session s({.screen = c.screen, .windowManager = c.windowManager});
    ASSERT_TRUE(s.Start()) << s.Report();
    s.WaitForSettled();
    for (const auto& [moved, onto] : c.drops) {
        const FrameDump d = DropDockOnto(s, moved, onto);
        ASSERT_TRUE(Together(d, moved, onto)) << moved << " onto " << onto << "\n" << s.Report();
    }
    const FrameDump left = s.WaitForSettled();
    for (const auto& [moved, onto] : c.drops) ASSERT_TRUE(Together(left, moved, onto)) << s.Report();
    ASSERT_TRUE(s.PickMenu("File", {"Exit"})) << s.Report();
    ASSERT_TRUE(s.WaitForExit()) << s.Report();

    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump again = s.WaitForSettled();
    for (const auto& [moved, onto] : c.drops)
        EXPECT_TRUE(Together(again, moved, onto)) << moved << " and " << onto << " are in no group together";
    EXPECT_EQ(Groups(again), Groups(left));
    EXPECT_EQ(Moved(left, again), "");
    ASSERT_TRUE(s.Quit()) << s.Report();
}

const std::pair<std::string, std::string> kZedezuOntoNumeric{"Zedezu VHX Bar", "Numeric Bar #3"};
// Two groups.
const std::vector<std::pair<std::string, std::string>> kTwoGroups{{"Zedezu VHX Bar", "Objects"},
                                                                  {"Views Presets", "Main ToolBox"}};

INSTANTIATE_TEST_SUITE_P(Screens, TabGroups,
                         ::testing::Values(tGroupsCase{{1280, 1024}, false, {kZedezuOntoNumeric}},
                                           tGroupsCase{{1280, 1024}, true, {kZedezuOntoNumeric}},
                                           tGroupsCase{{1600, 1000}, false, kTwoGroups},
                                           tGroupsCase{{1600, 1000}, true, kTwoGroups}),
                         [](const auto& info) { return Name(info.param); });

// Each tab group, one a line: its tabs in their order, the bar in front in
// brackets.
std::string TabsInOrder(const FrameDump& d) {
    std::map<int, std::string> groups;
    for (const e2e::DumpTab& tab : d.tabs) {
        const e2e::DumpBar* bar = d.Dock(tab.text);
        const std::string text = bar && bar->shown ? "[" + tab.text + "]" : tab.text;
        groups[tab.group] += (groups[tab.group].empty() ? "" : " ") + text;
    }
    std::set<std::string> lines;
    for (const auto& [group, tabs] : groups) lines.insert(tabs);
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// Which bar of the second group the user leaves in front: the bar it was
// dropped onto, or the one dropped (a bar lower than its group).
struct tFrontsCase {
    bool windowManager = false;
    const char* front = "";
};

class TabGroupFronts : public ::testing::TestWithParam<tFrontsCase> {};

TEST_P(TabGroupFronts, TabGroupsComeBackWithTheirTabsInOrderAndTheSameTabInFrontOverThreeStarts) {
    e2e::Session s({.screen = {1600, 1000}, .windowManager = GetParam().windowManager});
    ASSERT_TRUE(s.Start()) << s.Report();
    s.WaitForSettled();
    for (const auto& [moved, onto] : kTwoGroups)
        ASSERT_TRUE(Together(DropDockOnto(s, moved, onto), moved, onto)) << s.Report();
    // The first group with the bar dropped in front.
    for (const char* front : {"Zedezu VHX Bar", GetParam().front}) {
        const FrameDump d = ShowDock(s, front);
        ASSERT_TRUE(d.Dock(front) && d.Dock(front)->shown) << front << "\n" << s.Report();
    }
    const FrameDump left = s.WaitForSettled();
    const std::string tabs = TabsInOrder(left);
    ASSERT_NE(tabs.find("[Zedezu VHX Bar]"), std::string::npos) << tabs;
    ASSERT_NE(tabs.find(std::string("[") + GetParam().front + "]"), std::string::npos) << tabs;
    ASSERT_TRUE(s.PickMenu("File", {"Exit"})) << s.Report();
    ASSERT_TRUE(s.WaitForExit()) << s.Report();
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ASSERT_TRUE(s.Start()) << s.Report();
        const FrameDump again = s.WaitForSettled();
        EXPECT_EQ(TabsInOrder(again), tabs);
        EXPECT_EQ(Moved(left, again), "");
        ASSERT_TRUE(s.PickMenu("File", {"Exit"})) << s.Report();
        ASSERT_TRUE(s.WaitForExit()) << s.Report();
    }
}

std::string FrontsName(const tFrontsCase& c) {
    std::string name = std::string(c.front) + (c.windowManager ? "_Openbox" : "_None");
    std::erase(name, ' ');
    return name;
}
void PrintTo(const tFrontsCase& c, std::ostream* out) { *out << FrontsName(c); }

INSTANTIATE_TEST_SUITE_P(WindowManager, TabGroupFronts,
                         ::testing::Values(tFrontsCase{false, "Main ToolBox"}, tFrontsCase{true, "Main ToolBox"},
                                           tFrontsCase{false, "Views Presets"}, tFrontsCase{true, "Views Presets"}),
                         [](const auto& info) { return FrontsName(info.param); });

}  // namespace
