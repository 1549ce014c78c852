// Looking is no change: opening the Global Settings sheet (its About page
// shows the release as a person reads it) and the Hierarchy Browser leaves
// the new document unmodified, with no "*" in the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/support/session.h"

namespace {

bool HasLabel(const e2e::DumpTop& top, const std::string& text) {
    return std::find(top.labels.begin(), top.labels.end(), text) != top.labels.end();
}

TEST(UnchangedDocument, SettingsSheetAndHierarchyBrowserLeaveNoStarInTheTitle) {
    e2e::Session s;
    ASSERT_TRUE(s.Start()) << s.Report();
    s.WaitForSettled();

    ASSERT_TRUE(s.PickMenu("Options", {"Settings..."})) << s.Report();
    ASSERT_TRUE(s.WaitForWindow("^Quillon Global Settings$")) << s.Report();
    const e2e::FrameDump sheet =
        s.WaitForDump([](const e2e::FrameDump& d) { return d.Top("Quillon Global Settings") != nullptr; });
    const e2e::DumpTop* about = sheet.Top("Quillon Global Settings");
    ASSERT_TRUE(about) << s.Report();
    EXPECT_TRUE(HasLabel(*about, "Version 1.0")) << sheet.text;
    s.Key("Return");  // OK
    ASSERT_TRUE(s.WaitForNoWindow("^Quillon Global Settings$")) << s.Report();
    EXPECT_FALSE(s.WaitForSettled().window.modified);
    EXPECT_EQ(s.WindowTitle(s.MainWindow()), "Untitled - Quillon");

    ASSERT_TRUE(s.PickMenu("Tools", {"Hierarchy", "Browser..."})) << s.Report();
    const unsigned long browser = s.WaitForWindow("Hierarchy");
    ASSERT_TRUE(browser) << s.Report();
    s.Key("Escape");
    ASSERT_TRUE(s.WaitForNoWindow("Hierarchy")) << s.Report();
    EXPECT_FALSE(s.WaitForSettled().window.modified) << s.Report();
    EXPECT_EQ(s.WindowTitle(s.MainWindow()), "Untitled - Quillon");
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace
