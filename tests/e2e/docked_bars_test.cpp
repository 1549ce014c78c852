// A new user's first start, on an empty profile: no tab of a group of docked
// bars hides behind the tab bar's scroll arrows, and the Objects bar's
// buttons can be reached on the screen (its tab clicked where it shares a
// tab group, its bar scrolled where it is taller than its dock).
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/session.h"

namespace {

using e2e::FrameDump;
using e2e::ToString;

constexpr const char* kObjects = "Objects";
constexpr const char* kButtons[] = {"Hide All", "Show All", "Select All", "Deselect"};

const e2e::DumpControl* Button(const FrameDump& d, const std::string& text) {
    for (const e2e::DumpControl& c : d.controls)
        if (c.owner == kObjects && c.className == "QPushButton" && c.text == text) return &c;
    return nullptr;
}

const e2e::DumpControl* ScrollBar(const FrameDump& d) {
    for (const e2e::DumpControl& c : d.controls)
        if (c.owner == kObjects && c.className == "QScrollBar" && c.exposed && c.rect.h > c.rect.w) return &c;
    return nullptr;
}

// Every button inside the part of the bar its dock shows, on the screen.
// (The list reaches 5 pixels into the upper row of buttons: those are
// never wholly exposed.)
bool ButtonsShown(const FrameDump& d, const e2e::Rect& screen) {
    const e2e::DumpBar* dock = d.Dock(kObjects);
    if (!dock || !dock->shown) return false;
    for (const char* text : kButtons) {
        const e2e::DumpControl* b = Button(d, text);
        if (!b || !dock->content.Contains(b->rect) || !screen.Contains(b->rect)) return false;
    }
    return true;
}

class DockedBars : public ::testing::TestWithParam<e2e::Size> {};

TEST_P(DockedBars, EveryTabIsInViewAndTheObjectsBarsButtonsCanBeReached) {
    const e2e::Size size = GetParam();
    const e2e::Rect screen{0, 0, size.width, size.height};
    e2e::Session s({size});
    ASSERT_TRUE(s.Start()) << s.Report();
    FrameDump d = s.WaitForSettled();
    for (const e2e::DumpTab& tab : d.tabs)
        EXPECT_TRUE(tab.exposed && screen.Contains(tab.rect)) << "tab \"" << tab.text << "\" " << ToString(tab.rect);
    const e2e::DumpBar* objects = d.Dock(kObjects);
    ASSERT_TRUE(objects) << s.Report();
    if (!objects->shown) {
        const e2e::DumpTab* tab = nullptr;
        for (const e2e::DumpTab& t : d.tabs)
            if (t.text == kObjects) tab = &t;
        ASSERT_TRUE(tab && tab->exposed) << "the Objects bar is behind a tab that is not in view\n" << s.Report();
        s.Click(tab->rect.Centre().x, tab->rect.Centre().y);
        d = s.WaitForDump([](const FrameDump& f) { return f.Dock(kObjects) && f.Dock(kObjects)->shown; });
        ASSERT_TRUE(d.Dock(kObjects)->shown) << s.Report();
    }
    EXPECT_TRUE(screen.Contains(d.Dock(kObjects)->rect)) << ToString(d.Dock(kObjects)->rect);
    if (!ButtonsShown(d, screen)) {
        // Taller than its dock: the bar scrolls to its buttons.
        for (const char* text : kButtons) {
            const e2e::DumpControl* b = Button(d, text);
            ASSERT_TRUE(b && b->scrolled) << text << " can be neither seen nor scrolled to\n" << s.Report();
        }
        const e2e::DumpControl* bar = ScrollBar(d);
        ASSERT_TRUE(bar && screen.Contains(bar->rect)) << s.Report();
        const e2e::Rect trough = bar->rect;
        // A press in the trough below the handle pages down, page by page
        // until the buttons show (a bar in a short dock takes a few pages).
        for (int k = 0; k < 12 && !ButtonsShown(d, screen); ++k) {
            s.Click(trough.Centre().x, trough.Bottom() - trough.w - 3);
            d = s.WaitForSettled();
        }
    }
    const e2e::Rect shown = d.Dock(kObjects)->content;
    for (const char* text : kButtons) {
        const e2e::DumpControl* b = Button(d, text);
        ASSERT_TRUE(b) << text << "\n" << s.Report();
        EXPECT_TRUE(shown.Contains(b->rect) && screen.Contains(b->rect))
            << text << " " << ToString(b->rect) << " outside " << ToString(shown);
    }
    EXPECT_TRUE(Button(d, "Select All")->exposed && Button(d, "Deselect")->exposed);
    ASSERT_TRUE(s.Quit()) << s.Report();
}

INSTANTIATE_TEST_SUITE_P(Screens, DockedBars, ::testing::Values(e2e::Size{1280, 1024}, e2e::Size{1600, 1000}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
