// A new user's first start, on an empty profile: the window fits the screen,
// the four views show, every bar is whole and apart from the others, every
// control of every shown bar can be reached, and the next start restores
// what the first one left.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/session.h"

namespace {

using e2e::FrameDump;
using e2e::Rect;
using e2e::ToString;

// Everything of the first start a user must be able to see and reach; what
// is wrong, one line each (empty when all is well).
std::string Problems(const FrameDump& d, const Rect& screen) {
    std::ostringstream out;
    if (!d.valid) return "no frame dump\n";
    if (!screen.Contains(d.window.rect)) out << "window " << ToString(d.window.rect) << " leaves the screen\n";
    if (!d.statusBar.shown || !screen.Contains(d.statusBar.rect))
        out << "the status bar " << ToString(d.statusBar.rect) << (d.statusBar.shown ? "" : " (cut off)")
            << " is not whole on the screen\n";
    if (d.views.size() != 4) out << d.views.size() << " views\n";
    for (const e2e::DumpView& v : d.views)
        if (!v.shown || v.rect.w < 150 || v.rect.h < 120 || !d.client.Contains(v.rect) || !screen.Contains(v.rect))
            out << "view " << v.pane << " " << ToString(v.rect) << (v.shown ? "" : " hidden") << "\n";
    std::vector<const e2e::DumpBar*> shown;
    for (const e2e::DumpBar& bar : d.docks)
        if (bar.shown) shown.push_back(&bar);
    for (const e2e::DumpBar& bar : d.toolbars)
        if (bar.shown) shown.push_back(&bar);
    const e2e::DumpBar* toolbox = d.Dock("Main ToolBox");
    if (!toolbox || !toolbox->shown) out << "the Main ToolBox is not shown\n";
    for (size_t i = 0; i < shown.size(); ++i) {
        const e2e::DumpBar& bar = *shown[i];
        const std::string name = "bar \"" + bar.title + "\" " + ToString(bar.rect);
        // A bar the user floated may lie anywhere on the screen.
        if (!(bar.floating ? screen : d.window.rect).Contains(bar.rect)) out << name << " leaves the window\n";
        if (bar.floating) continue;
        if (bar.rect.Intersects(d.client)) out << name << " covers the views\n";
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (!shown[j]->floating && bar.rect.Intersects(shown[j]->rect))
                out << name << " covers \"" << shown[j]->title << "\" " << ToString(shown[j]->rect) << "\n";
    }
    for (const e2e::DumpControl& c : d.controls) {
        const std::string name =
            "control \"" + c.text + "\" (" + c.className + ") of " + c.owner + " " + ToString(c.rect);
        if (!c.exposed && !c.scrolled) out << name << " is cut off\n";
        if (c.exposed && !screen.Contains(c.rect)) out << name << " leaves the screen\n";
    }
    // The toolbox paints its rows into its tree area: that lies inside the
    // bar, and the rows drawn there are whole.
    for (const e2e::DumpItem& area : d.itemAreas) {
        if (!toolbox || area.owner != "Main ToolBox") continue;
        if (!toolbox->content.Contains(area.rect))
            out << "the toolbox's rows " << ToString(area.rect) << " are cut off\n";
    }
    return out.str();
}

using e2e::tScreen;

class FirstStart : public ::testing::TestWithParam<tScreen> {};

TEST_P(FirstStart, ShowsTheWholeWindowWithEveryBarUsableAndTheNextStartRestoresIt) {
    const e2e::Size size = GetParam().size;
    const Rect screen{0, 0, size.width, size.height};
    e2e::Session s({size, GetParam().windowManager});
    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump first = s.WaitForSettled();
    const std::string problems = Problems(first, screen);
    EXPECT_TRUE(problems.empty()) << "first start:\n" << problems;
    // With its frame where a window manager puts one around it.
    EXPECT_TRUE(screen.Contains(s.FrameGeometry(s.MainWindow()))) << ToString(s.FrameGeometry(s.MainWindow()));
    // No bar asks Qt for a size it cannot have.
    std::ifstream log(s.Folder() + "/quillon.log");
    const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(output.find("Negative sizes"), std::string::npos) << output.substr(0, 2000);
    // An open folder of the toolbox keeps its rows inside the toolbox.
    for (const std::string folder : {"Modify...", "Select..."}) {
        const FrameDump now = s.WaitForSettled();
        const e2e::DumpItem* row = now.ToolboxItem(folder);
        ASSERT_TRUE(row) << folder << "\n" << s.Report();
        s.Click(row->rect.Centre().x, row->rect.Centre().y);
    }
    const FrameDump open = s.WaitForSettled();
    ASSERT_TRUE(open.ToolboxItem("Move")) << s.Report();
    const std::string problemsOpen = Problems(open, screen);
    EXPECT_TRUE(problemsOpen.empty()) << "folders open:\n" << problemsOpen;
    const e2e::DumpItem* area = open.itemAreas.empty() ? nullptr : &open.itemAreas.front();
    ASSERT_TRUE(area);
    // The rows are drawn in the area's columns, so a click on one lands on
    // it, not on a dock's title; a scrolled list may cut a row at the area's
    // top or bottom edge.  How many rows the folders hold does not matter.
    int whole = 0;
    for (const e2e::DumpItem& row : open.items) {
        if (row.owner != "Main ToolBox" || !row.rect.Intersects(area->rect)) continue;
        EXPECT_TRUE(row.rect.x >= area->rect.x && row.rect.Right() <= area->rect.Right())
            << "\"" << row.text << "\" " << ToString(row.rect) << " leaves the columns of " << ToString(area->rect);
        if (area->rect.Contains(row.rect)) ++whole;
    }
    EXPECT_GT(whole, 0) << s.Report();
    // The user floats a bar: a double click on its title.
    const e2e::DumpBar* bar1 = open.Dock("Numeric Bar #1");
    ASSERT_TRUE(bar1 && bar1->shown) << s.Report();
    s.DoubleClick(bar1->rect.x + 20, bar1->content.y - 6);
    const FrameDump arranged = s.WaitForSettled();
    ASSERT_TRUE(arranged.Dock("Numeric Bar #1")->floating) << s.Report();
    ASSERT_TRUE(s.Quit()) << s.Report();

    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump again = s.WaitForSettled();
    const std::string problemsAgain = Problems(again, screen);
    EXPECT_TRUE(problemsAgain.empty()) << "second start:\n" << problemsAgain;
    EXPECT_EQ(ToString(again.window.rect), ToString(arranged.window.rect));
    // The floated bar comes back where the user left it, the docked ones on
    // their side.
    for (const e2e::DumpBar& bar : arranged.docks) {
        const e2e::DumpBar* now = again.Dock(bar.title);
        ASSERT_TRUE(now) << bar.title;
        EXPECT_EQ(now->floating, bar.floating) << bar.title;
        EXPECT_EQ(now->area, bar.area) << bar.title;
        if (bar.floating) {
            EXPECT_EQ(ToString(now->rect), ToString(bar.rect)) << bar.title;
        }
    }
    ASSERT_TRUE(s.Quit()) << s.Report();
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstStart,
                         ::testing::Values(tScreen{{1280, 1024}}, tScreen{{1600, 1000}}, tScreen{{1280, 720}},
                                           tScreen{{1366, 768}}, tScreen{{1280, 720}, true}, tScreen{{1366, 768}, true},
                                           tScreen{{1280, 1024}, true}),
                         [](const auto& info) { return Name(info.param); });

// A scaled desktop under a window manager: the window and every bar whole
// in the screen the program sees (the dump gives what it sees, in its own
// pixels): scale 1.5 on 1920x1080 is 1280x720.
struct tScaled {
    e2e::Size screen;
    const char* scale;
    e2e::Size seen;
};

void PrintTo(const tScaled& c, std::ostream* out) { *out << "scale " << c.scale; }

class FirstStartScaled : public ::testing::TestWithParam<tScaled> {};

TEST_P(FirstStartScaled, TheWindowAndEveryBarAreWhole) {
    const tScaled c = GetParam();
    e2e::Session s({.screen = c.screen, .windowManager = true},
                   {.launcher = {}, .environment = {std::string("QT_SCALE_FACTOR=") + c.scale}});
    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump d = s.WaitForSettled();
    ASSERT_EQ(d.screen.w, c.seen.width) << s.Report();
    const std::string problems = Problems(d, Rect{0, 0, c.seen.width, c.seen.height});
    EXPECT_TRUE(problems.empty()) << problems;
    ASSERT_TRUE(s.Quit()) << s.Report();
}

INSTANTIATE_TEST_SUITE_P(Scales, FirstStartScaled, ::testing::Values(tScaled{{1920, 1080}, "1.5", {1280, 720}}),
                         [](const auto& info) {
                             return std::to_string(info.param.screen.width) + "x" +
                                    std::to_string(info.param.screen.height);
                         });

}  // namespace
