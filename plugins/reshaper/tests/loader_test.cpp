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
#include "reshaper/logic/procedures.h"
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

    const toolcommon::tToolTable& table = reshaper::kProcTable;
    ASSERT_EQ(toolbox.buttons.size(), static_cast<size_t>(table.count));
    for (size_t i = 0; i < toolbox.buttons.size(); ++i) {
        const auto& b = toolbox.buttons[i];
        SCOPED_TRACE(table.rows[i].name);
        EXPECT_EQ(b.label, table.rows[i].name);
        EXPECT_EQ(b.folder, table.rows[i].folder);
        EXPECT_TRUE(b.toggleable);
        ASSERT_NE(b.set, nullptr);
        EXPECT_NE(b.set->onLButtonDown, nullptr);
        EXPECT_NE(b.set->onHelp, nullptr);
        // Own cursors while idle and with the left button; the arrow for the right one.
        EXPECT_NE(b.set->cursorIdle, hArrowCursor);
        EXPECT_EQ(b.set->cursorLeft, b.set->cursorIdle);
        EXPECT_EQ(b.set->cursorRight, hArrowCursor);
    }
    EXPECT_EQ(toolbox.buttons[reshaper::proc::Scale].hint, "Click and drag to Scale. Hold SHIFT for 3D scale");
    EXPECT_EQ(toolbox.buttons[reshaper::proc::Move].set->preMode, nullptr);
    EXPECT_NE(toolbox.buttons[reshaper::proc::Move].set->postMode, nullptr);
    EXPECT_NE(toolbox.buttons[reshaper::proc::Rotate].set->preMode, nullptr);
    EXPECT_EQ(toolbox.buttons[reshaper::proc::Mirror].set->onMouseMoveLBD, nullptr);
    // Break labels its points bar when chosen; By Gismo ("ByGismo") has both mode handlers.
    EXPECT_NE(toolbox.buttons[reshaper::proc::Break].set->preMode, nullptr);
    EXPECT_NE(toolbox.buttons[reshaper::proc::ByGismo].set->preMode, nullptr);
    EXPECT_NE(toolbox.buttons[reshaper::proc::ByGismo].set->postMode, nullptr);
    // Assign UV and Reset UV switch to faces when chosen.
    EXPECT_NE(toolbox.buttons[reshaper::proc::AssignUV].set->preMode, nullptr);
    EXPECT_NE(toolbox.buttons[reshaper::proc::ResetUV].set->preMode, nullptr);
    EXPECT_EQ(toolbox.buttons[reshaper::proc::RotateUV].set->preMode, nullptr);
}

}  // namespace
