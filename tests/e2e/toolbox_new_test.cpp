// The Main ToolBox after work in opened folders and File > New: the rows of
// the new scene's closed folders all lie in the toolbox's item area, a click
// lands on the row under the pointer (the tool clicked is the one pressed,
// the old one is released), and the status text of the old scene is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/clicks.h"
#include "e2e/support/session.h"

namespace {

using e2e::FrameDump;
using e2e::ToString;

class ToolboxAfterNew : public ::testing::Test {
protected:
    // Moves onto the row, then clicks it (as a user's pointer would).
    bool ClickRow(const std::string& text) { return e2e::ClickToolboxRow(s, text); }
    bool Pressed(const FrameDump& d, const std::string& text) {
        const e2e::DumpItem* row = d.ToolboxItem(text);
        return row && row->pressed;
    }

    e2e::Session s{e2e::SessionOptions{{1280, 1024}}};
};

TEST_F(ToolboxAfterNew, ShowsItsFoldersAndAClickLandsOnTheRowUnderThePointer) {
    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump first = s.WaitForSettled();
    std::vector<std::string> folders;
    for (const e2e::DumpItem& row : first.items)
        if (row.owner == "Main ToolBox") folders.push_back(row.text);
    ASSERT_GE(folders.size(), 3u) << s.Report();
    // Work in opened folders: every folder opened from the top, Rotate
    // active, the list scrolled down to the last folder.
    ASSERT_TRUE(ClickRow("Modify...") && ClickRow("Rotate"));
    for (const std::string& folder : folders)
        if (folder != "Modify...") {
            ASSERT_TRUE(ClickRow(folder));
        }
    const FrameDump worked = s.WaitForSettled();
    ASSERT_TRUE(Pressed(worked, "Rotate")) << s.Report();
    ASSERT_FALSE(worked.itemAreas.empty());
    ASSERT_LT(worked.items.front().rect.y, worked.itemAreas.front().rect.y) << "the list did not scroll";

    ASSERT_TRUE(s.PickMenu("File", {"New"})) << s.Report();
    const FrameDump fresh = s.WaitForSettled();
    ASSERT_FALSE(fresh.itemAreas.empty()) << s.Report();
    const e2e::Rect area = fresh.itemAreas.front().rect;
    for (const std::string& folder : folders) {
        const e2e::DumpItem* row = fresh.ToolboxItem(folder);
        ASSERT_TRUE(row) << folder << "\n" << s.Report();
        EXPECT_TRUE(area.Contains(row->rect)) << folder << " " << ToString(row->rect) << " outside " << ToString(area);
        EXPECT_FALSE(row->pressed) << folder;
    }
    // The old scene's message is gone from the status bar.
    ASSERT_FALSE(fresh.panes.empty());
    EXPECT_EQ(fresh.panes.front().text, "");

    ASSERT_TRUE(ClickRow("Modify...") && ClickRow("Scale"));
    const FrameDump clicked = s.WaitForSettled();
    EXPECT_TRUE(Pressed(clicked, "Modify..."));
    EXPECT_TRUE(Pressed(clicked, "Scale")) << s.Report();
    EXPECT_FALSE(Pressed(clicked, "Rotate"));
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace
