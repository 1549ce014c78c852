// The status bar's coordinate panes show their whole text while the pointer
// moves over a view.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/session.h"

namespace {

TEST(StatusPanes, CoordinatesUnderThePointerShowWhole) {
    e2e::Session s;
    ASSERT_TRUE(s.Start()) << s.Report();
    const e2e::FrameDump start = s.WaitForSettled();
    ASSERT_EQ(start.views.size(), 4u) << s.Report();
    // Towards a corner of the Front view, far from its centre.
    const e2e::Rect front = start.views[0].rect;
    s.MoveMouse(front.x + front.w / 2, front.y + front.h / 2);
    s.MoveMouse(front.x + 12, front.y + front.h - 12);
    s.MoveMouse(front.x + 10, front.y + front.h - 10);
    const e2e::FrameDump d = s.WaitForDump(
        [](const e2e::FrameDump& now) { return now.panes.size() == 5 && now.panes[1].text.rfind("X: ", 0) == 0; });
    ASSERT_EQ(d.panes.size(), 5u) << s.Report();
    const char* prefixes[] = {"X: ", "Y: ", "Z: "};
    for (int i = 1; i <= 3; ++i) {
        const e2e::DumpPane& pane = d.panes[static_cast<size_t>(i)];
        EXPECT_EQ(pane.text.rfind(prefixes[i - 1], 0), 0u) << pane.text;
        EXPECT_GT(pane.text.size(), 4u) << pane.text;
        EXPECT_LE(pane.textWidth, pane.width) << "pane " << i << " \"" << pane.text << "\" is cut";
    }
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace
