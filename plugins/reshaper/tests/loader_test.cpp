// The procedure loader places the reshaper's procedures as tool-box buttons
// under their folders, each with its handler set and cursors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/loader/proc_loader.h"
#include "core/scene/scene.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "platform/cursor.h"
#include "reshaper_fixture.h"
#include "support/scripted_prompts.h"
#include "support/toolbox_placement.h"

namespace {

TEST(ReshaperLoading, ButtonsUnderTheFoldersWithTheirHandlers) {
    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    hArrowCursor = platform::arrowCursor();
    qltest::ToolboxPlacement placed(std::string(QUILLON_BIN_DIR) + "/Plugins/", "reshaper.qlp");
    ASSERT_EQ(placed.probed, 1);
    const qltest::FakeToolbox& toolbox = placed.toolbox;

    const char* names[] = {"Move",       "Rotate",    "Scale",     "Mirror",   "Break",   "Reorient",
                           "Delete",     "Normalize", "Rotation",  "Scaleing", "Flip",    "Calculate",
                           "Projection", "By Gismo",  "Assign UV", "Reset UV", "Flip UV", "Rotate UV"};
    const char* folders[] = {"Modify...", "Surface...\\Normals...", "Surface...\\Mapping..."};
    ASSERT_EQ(toolbox.buttons.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        const auto& b = toolbox.buttons[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(b.label, names[i]);
        EXPECT_EQ(b.folder, folders[i < 7 ? 0 : i < 14 ? 1 : 2]);
        EXPECT_TRUE(b.toggleable);
        ASSERT_NE(b.set, nullptr);
        EXPECT_NE(b.set->onLButtonDown, nullptr);
        EXPECT_NE(b.set->onHelp, nullptr);
        // Own cursors while idle and with the left button; the arrow for the right one.
        EXPECT_NE(b.set->cursorIdle, hArrowCursor);
        EXPECT_EQ(b.set->cursorLeft, b.set->cursorIdle);
        EXPECT_EQ(b.set->cursorRight, hArrowCursor);
    }
    EXPECT_EQ(toolbox.buttons[2].hint, "Click and drag to Scale. Hold SHIFT for 3D scale");
    EXPECT_EQ(toolbox.buttons[0].set->preMode, nullptr);
    EXPECT_NE(toolbox.buttons[0].set->postMode, nullptr);
    EXPECT_NE(toolbox.buttons[1].set->preMode, nullptr);
    EXPECT_EQ(toolbox.buttons[3].set->onMouseMoveLBD, nullptr);
    // Break labels its points bar when chosen; By Gismo ("ByGismo") has both mode handlers.
    EXPECT_NE(toolbox.buttons[4].set->preMode, nullptr);
    EXPECT_NE(toolbox.buttons[13].set->preMode, nullptr);
    EXPECT_NE(toolbox.buttons[13].set->postMode, nullptr);
    // Assign UV and Reset UV switch to faces when chosen.
    EXPECT_NE(toolbox.buttons[14].set->preMode, nullptr);
    EXPECT_NE(toolbox.buttons[15].set->preMode, nullptr);
    EXPECT_EQ(toolbox.buttons[17].set->preMode, nullptr);
}

}  // namespace
