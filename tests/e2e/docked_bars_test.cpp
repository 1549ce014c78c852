// A new user's first start, on an empty profile, with and without a window
// manager: no tab of a group of docked bars hides behind the tab bar's
// scroll arrows, and every control of every docked bar is on the screen
// without scrolling (a bar behind a tab once its tab is clicked): the
// Objects bar's list gives up height to its buttons, and the title bar a
// window manager adds takes no bar's whole height away.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "e2e/support/clicks.h"
#include "e2e/support/session.h"
#include "e2e/support/text_checks.h"

namespace {

using e2e::FrameDump;
using e2e::ShowDock;
using e2e::ToString;

constexpr const char* kObjects = "Objects";
constexpr const char* kButtons[] = {"Hide All", "Show All", "Select All", "Deselect"};

const e2e::DumpControl* Button(const FrameDump& d, const std::string& text) {
    for (const e2e::DumpControl& c : d.controls)
        if (c.owner == kObjects && c.className == "QPushButton" && c.text == text) return &c;
    return nullptr;
}

using e2e::tScreen;

class DockedBars : public ::testing::TestWithParam<tScreen> {};

TEST_P(DockedBars, EveryTabIsInViewAndEveryBarShowsItsControlsWithoutScrolling) {
    const e2e::Size size = GetParam().size;
    const e2e::Rect screen{0, 0, size.width, size.height};
    e2e::Session s({size, GetParam().windowManager});
    ASSERT_TRUE(s.Start()) << s.Report();
    FrameDump d = s.WaitForSettled();
    for (const e2e::DumpTab& tab : d.tabs)
        EXPECT_TRUE(tab.exposed && screen.Contains(tab.rect)) << "tab \"" << tab.text << "\" " << ToString(tab.rect);
    ASSERT_TRUE(d.Dock(kObjects)) << s.Report();
    EXPECT_EQ(e2e::UnreachableControls(d, screen), "");
    // Each bar behind a tab, brought to the front.
    ASSERT_TRUE(e2e::EachTabInFront(s, d, [&](const FrameDump& front, const std::string& tab) {
        EXPECT_EQ(e2e::UnreachableControls(front, screen), "") << "with \"" << tab << "\" in front";
    }));
    d = ShowDock(s, kObjects);
    ASSERT_TRUE(d.Dock(kObjects)->shown) << s.Report();
    EXPECT_TRUE(screen.Contains(d.Dock(kObjects)->rect)) << ToString(d.Dock(kObjects)->rect);
    const e2e::Rect shown = d.Dock(kObjects)->content;
    for (const char* text : kButtons) {
        const e2e::DumpControl* b = Button(d, text);
        ASSERT_TRUE(b) << text << "\n" << s.Report();
        EXPECT_TRUE(b->exposed && shown.Contains(b->rect) && screen.Contains(b->rect))
            << text << " " << ToString(b->rect) << " outside " << ToString(shown);
    }
    // The list takes the room that is left, and more than a few rows of it.
    const e2e::DumpControl* list = nullptr;
    for (const e2e::DumpControl& c : d.controls)
        if (c.owner == kObjects && c.className.find("List") != std::string::npos) list = &c;
    ASSERT_TRUE(list) << s.Report();
    EXPECT_TRUE(list->exposed && screen.Contains(list->rect)) << ToString(list->rect);
    EXPECT_GE(list->rect.h, 100) << ToString(list->rect);
    ASSERT_TRUE(s.Quit()) << s.Report();
}

// The user floats the Objects bar with a double click on its title, and at
// the next start docks it again with a double click on the floating bar's
// title: it goes back to a place where it is whole, every control usable
// without scrolling.
TEST_P(DockedBars, TheObjectsBarDockedAgainByADoubleClickIsWhole) {
    const e2e::Size size = GetParam().size;
    const e2e::Rect screen{0, 0, size.width, size.height};
    e2e::Session s({size, GetParam().windowManager});
    ASSERT_TRUE(s.Start()) << s.Report();
    FrameDump d = ShowDock(s, kObjects);
    ASSERT_TRUE(d.Dock(kObjects) && d.Dock(kObjects)->shown && !d.Dock(kObjects)->floating) << s.Report();
    const e2e::DumpBar docked = *d.Dock(kObjects);
    s.DoubleClick(docked.rect.x + 20, docked.content.y - 6);
    d = s.WaitForDump([](const FrameDump& f) { return f.Dock(kObjects) && f.Dock(kObjects)->floating; });
    ASSERT_TRUE(d.Dock(kObjects)->floating) << s.Report();
    // It floats on at the next start, the docked bars arranged without it.
    ASSERT_TRUE(s.Quit()) << s.Report();
    ASSERT_TRUE(s.Start()) << s.Report();
    d = s.WaitForSettled();
    ASSERT_TRUE(d.Dock(kObjects) && d.Dock(kObjects)->floating) << s.Report();
    const e2e::DumpBar floating = *d.Dock(kObjects);
    s.DoubleClick(floating.rect.x + 20, floating.content.y - 6);
    d = s.WaitForDump([](const FrameDump& f) { return f.Dock(kObjects) && !f.Dock(kObjects)->floating; });
    ASSERT_FALSE(d.Dock(kObjects)->floating) << s.Report();
    d = s.WaitForSettled();
    ASSERT_TRUE(d.Dock(kObjects)->shown) << s.Report();
    EXPECT_EQ(e2e::UnreachableControls(d, screen), "");
    const e2e::Rect shown = d.Dock(kObjects)->content;
    for (const char* text : kButtons) {
        const e2e::DumpControl* b = Button(d, text);
        ASSERT_TRUE(b) << text << "\n" << s.Report();
        EXPECT_TRUE(b->exposed && shown.Contains(b->rect) && screen.Contains(b->rect))
            << text << " " << ToString(b->rect) << " outside " << ToString(shown);
    }
    ASSERT_TRUE(s.Quit()) << s.Report();
}

INSTANTIATE_TEST_SUITE_P(Screens, DockedBars,
                         ::testing::Values(tScreen{{1280, 1024}}, tScreen{{1600, 1000}}, tScreen{{1280, 1024}, true},
                                           tScreen{{1600, 1000}, true}, tScreen{{1280, 720}, true},
                                           tScreen{{1366, 768}, true}),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
