// The procedure loader places bendwork's three tools as tool-box buttons and
// its three commands as main-menu items, and runs the uniter's OnLoad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravel/global.h"
#include "dravel/state.h"
#include "platform/cursor.h"
#include "support/scripted_prompts.h"
#include "support/toolbox_placement.h"
#include "support/view_driver.h"

namespace {

// "Tools/Modify Mesh/Faces Reorder..." style paths of every command item.
void Paths(const qltest::FakeMenu& m, const std::string& prefix, std::vector<std::string>& out) {
    // The texts of the menus passed on the way down make the prefix, and separators are left out;
    // an item Foo in sub-menu Bar of Tools gives "Tools/Bar/Foo".
    for (const qltest::FakeMenu::Item& i : m.items) {
        if (i.sub)
            Paths(*i.sub, prefix + i.text + "/", out);
        else if (i.id != MENU_ID_SEPARATOR)
            out.push_back(prefix + i.text);
    }
}

TEST(BendworkLoading, ToolsInTheToolboxAndCommandsInTheMenu) {
    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    // Set before the placement, because the cursor checks below compare the placed sets with this
    // value.
    hArrowCursor = platform::arrowCursor();
    qltest::ToolboxPlacement placed(std::string(QUILLON_BIN_DIR) + "/Plugins/", "bendwork.qlp");
    ASSERT_EQ(placed.probed, 1);
    const qltest::FakeToolbox& toolbox = placed.toolbox;

    ASSERT_EQ(toolbox.buttons.size(), 3u);
    const char* names[] = {"Perspective", "Bend", "Bound Gismo"};
    const char* folders[] = {"Modify...\\Extended...", "Modify...\\Extended...", "Surface...\\Normals..."};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const auto& b = toolbox.buttons[i];
        EXPECT_EQ(b.label, names[i]);
        EXPECT_EQ(b.folder, folders[i]);
        ASSERT_NE(b.set, nullptr);
        EXPECT_NE(b.set->preMode, nullptr);
        EXPECT_NE(b.set->onLButtonDown, nullptr);
        EXPECT_NE(b.set->onHelp, nullptr);
        EXPECT_NE(b.set->cursorIdle, hArrowCursor);
        // The cursor exports leave cursorRight null, as the exports test shows, so the arrow found
        // here comes from the loading.
        EXPECT_EQ(b.set->cursorRight, hArrowCursor);
    }
    // Handlers a tool does not have stay null: Perspective has none for the button's release and
    // Bound Gismo none for dragging.
    EXPECT_NE(toolbox.buttons[1].set->onLButtonUp, nullptr);
    EXPECT_EQ(toolbox.buttons[0].set->onLButtonUp, nullptr);
    EXPECT_EQ(toolbox.buttons[2].set->onMouseMoveLBD, nullptr);

    std::vector<std::string> paths;
    Paths(placed.mainMenu, "", paths);
    // Matches the end of a path, so the menus above it do not matter. The length test comes first,
    // because p.size() - tail.size() is unsigned and would wrap for a shorter path.
    auto has = [&](const std::string& tail) {
        for (const std::string& p : paths)
            if (p.size() >= tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has("Modify Mesh/Auto Vertex Uniter...")) << ::testing::PrintToString(paths);
    EXPECT_TRUE(has("Modify Mesh/Faces Reorder...")) << ::testing::PrintToString(paths);
    EXPECT_TRUE(has("Adjust Normals/Normals Tuner...")) << ::testing::PrintToString(paths);
}

}  // namespace
