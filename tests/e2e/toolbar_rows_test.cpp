// The toolbars as a new user meets them: on an empty profile every button of
// every toolbar shows (the bars stand in further rows where one row is too
// narrow), none covers another, and File > Exit and a new start bring each
// bar back where it stood.  A layout the user arranged (one bar docked at
// the left, the others in rows of the user's order) comes back as it was.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "e2e/support/session.h"
#include "platform/profile.h"

namespace {

using e2e::FrameDump;
using e2e::Rect;
using e2e::ToString;

// The toolbars a user can see: what is wrong with them, one line each.
std::string Problems(const FrameDump& d) {
    std::ostringstream out;
    if (d.toolbars.empty()) out << "no toolbar\n";
    for (const e2e::DumpToolButton& b : d.toolButtons)
        if (!b.shown) out << "\"" << b.text << "\" of " << b.owner << " is behind the overflow arrow\n";
    for (size_t i = 0; i < d.toolbars.size(); ++i) {
        const e2e::DumpBar& bar = d.toolbars[i];
        if (!bar.shown) continue;
        if (!d.window.rect.Contains(bar.rect)) out << bar.title << " " << ToString(bar.rect) << " leaves the window\n";
        for (size_t j = i + 1; j < d.toolbars.size(); ++j)
            if (d.toolbars[j].shown && bar.rect.Intersects(d.toolbars[j].rect))
                out << bar.title << " covers " << d.toolbars[j].title << "\n";
    }
    return out.str();
}

std::map<std::string, std::string> Places(const FrameDump& d) {
    std::map<std::string, std::string> places;
    for (const e2e::DumpBar& bar : d.toolbars)
        if (bar.shown) places[bar.title] = ToString(bar.rect);
    return places;
}

class ToolbarRows : public ::testing::TestWithParam<e2e::Size> {};

TEST_P(ToolbarRows, EveryButtonShowsAtTheFirstStartAndEveryBarComesBackAfterExit) {
    e2e::Session s({GetParam()});
    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump first = s.WaitForSettled();
    ASSERT_GE(first.toolbars.size(), 5u) << s.Report();
    const std::string problems = Problems(first);
    EXPECT_TRUE(problems.empty()) << "first start:\n" << problems;
    // The Geometry bar's six tools, among the others.
    int geometry = 0;
    for (const e2e::DumpToolButton& b : first.toolButtons) geometry += b.owner == "Geometry" && b.shown;
    EXPECT_EQ(geometry, 6);
    ASSERT_TRUE(s.PickMenu("File", {"Exit"})) << s.Report();
    ASSERT_TRUE(s.WaitForExit()) << s.Report();

    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump again = s.WaitForSettled();
    EXPECT_EQ(Places(again), Places(first));
    const std::string problemsAgain = Problems(again);
    EXPECT_TRUE(problemsAgain.empty()) << "second start:\n" << problemsAgain;
    ASSERT_TRUE(s.Quit()) << s.Report();
}

INSTANTIATE_TEST_SUITE_P(Screens, ToolbarRows, ::testing::Values(e2e::Size{1280, 1024}, e2e::Size{1600, 1000}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The profile as a close writes it: "Toolbars\" + the bar's name, its dock
// side and its rectangle in the window's client coordinates.
void StoreToolBar(platform::Profile& profile, const std::string& name, int dockType, const Rect& r) {
    const std::string section = "Toolbars\\" + name;
    const std::pair<const char*, int> values[] = {{"Dock Type", dockType}, {"Left", r.x}, {"Right", r.Right()},
                                                  {"Bottom", r.Bottom()},  {"Top", r.y},  {"Visible", 1}};
    for (const auto& [key, value] : values) profile.WriteProfileInt(section.c_str(), key, value);
}

TEST(ToolbarLayout, ALayoutTheUserArrangedComesBackAsItWas) {
    e2e::Session s({.screen = {1600, 1000}});
    {
        // Geometry at the left; Snapping Tools first in the top row, the
        // Main ToolBar second; the two view bars in a second row.
        platform::Profile profile(s.ProfilePath());
        StoreToolBar(profile, "Geometry", 4, {0, 100, 60, 200});
        StoreToolBar(profile, "Snapping Tools", 1, {0, 25, 200, 30});
        StoreToolBar(profile, "Main ToolBar", 1, {200, 25, 900, 30});
        StoreToolBar(profile, "View Easy Tools", 1, {300, 55, 300, 30});
        StoreToolBar(profile, "View Tools", 1, {0, 55, 300, 30});
        ASSERT_TRUE(profile.Flush());
    }
    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump d = s.WaitForSettled();
    std::map<std::string, Rect> at;
    for (const e2e::DumpBar& bar : d.toolbars) at[bar.title] = bar.rect;
    for (const char* name : {"Geometry", "Snapping Tools", "Main ToolBar", "View Easy Tools", "View Tools"})
        ASSERT_TRUE(at.count(name)) << name << "\n" << s.Report();
    const Rect geometry = at["Geometry"], snapping = at["Snapping Tools"], main = at["Main ToolBar"];
    const Rect view = at["View Tools"], easy = at["View Easy Tools"];
    // Standing at the left, below the rows, one button under the other.
    EXPECT_LT(geometry.x, 20) << ToString(geometry);
    EXPECT_GT(geometry.h, geometry.w) << ToString(geometry);
    EXPECT_GE(geometry.y, view.Bottom()) << ToString(geometry);
    EXPECT_EQ(snapping.y, main.y);
    EXPECT_LT(snapping.x, main.x);
    EXPECT_EQ(view.y, easy.y);
    EXPECT_LT(view.x, easy.x);
    EXPECT_GE(view.y, main.Bottom());
    const std::string problems = Problems(d);
    EXPECT_TRUE(problems.empty()) << problems;
    ASSERT_TRUE(s.Quit()) << s.Report();

    ASSERT_TRUE(s.Start()) << s.Report();
    EXPECT_EQ(Places(s.WaitForSettled()), Places(d));
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace
