/*
 * Drives plug-in tools, toolbox folders and a plug-in menu command through a real main frame
 * joined to a document. A plug-in is probed into the manager, its procedures are then loaded into
 * the frame, and a row click or a command number finally reaches its code. Make has to run first,
 * because the frame and the document are null until then and the button tree is reached through
 * the frame. CurrentState is global and outlasts each test, so the fixture sets its options and
 * empties its tool sets beforehand, and empties the tool sets again afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/document/document.h"
#include "core/plugins/plugin_manager.h"
#include "core_loader/tool_fixture.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "frame_app.h"
#include "platform/cursor.h"
#include "platform/module.h"
#include "sdk/levels.h"
#include "sdk/plugin.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/side_toolbox.h"
#include "ui/toolbox/button_tree.h"
#include "ui/toolbox/side_menu_bar.h"
#include "ui/toolbox/toolbox_button.h"

using qlm::CSideToolbox;

using namespace qltest;

namespace {

// The tool fixtures loaded through a real frame.
class SideToolboxTest : public ::testing::Test {
protected:
    // This body runs after the members are built. The frame is still a null pointer at that point,
    // so the application exists before Make creates the window.
    SideToolboxTest() {
        frametest::EnsureApp();
        hArrowCursor = platform::arrowCursor();
        CurrentState.options = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED | OPT_COMPRESS;
        CurrentState.toolSet = {};
        CurrentState.altToolSet = {};
        prompts.allowUnusedAnswers();
    }
    // Frame and document point at each other, so both links are cut before the frame goes; the
    // document is a member and lives on until after this body. The null checks cover a test that
    // ended before Make had built them. The tool sets can still hold a plug-in's functions and
    // must not reach the next test.
    ~SideToolboxTest() override {
        if (doc) doc->SetFrame(nullptr);
        if (frame) frame->SetDocument(nullptr);
        frame.reset();
        CurrentState.toolSet = {};
        CurrentState.altToolSet = {};
    }
    // The document gets its engine and frame before OnNewDocument runs, and the side menu bar,
    // whose tree the tests read, comes last.
    void Make() {
        frame = std::make_unique<CMainFrame>(profile.profile(), nullptr);
        ASSERT_TRUE(frame->Create());
        doc = std::make_unique<CQlmDoc>();
        doc->SetEngine(&engine);
        doc->SetFrame(frame.get());
        frame->SetDocument(doc.get());
        doc->OnNewDocument();
        // The plug-in manager belongs to the fixture, so the frame's unload hook is given nothing
        // to do.
        frame->unloadPlugins = [] {};
        frame->CreateSideMenuBar();
    }
    CButtonTree& Tree() { return *frame->SideMenuBar()->GetTree(); }

    TempProfile profile;
    ScriptedPrompts prompts;
    CPluginManager plugins;  // outlives the frame's handler sets
    CDirect3D engine;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CQlmDoc> doc;
};

TEST_F(SideToolboxTest, PluginToolsBecomeRowsThatActivateTheirTools) {
    Make();
    ASSERT_EQ(frame->Services().toolbox, frame->SideToolbox());
    ASSERT_TRUE(plugins.ProbePlugin(ToolFixtureFolder(), "toolfixture.qlp"));
    ASSERT_NE(ResetFixtureLog(plugins.Plugin(0)->module), nullptr);
    frame->LoadPluginProcs(plugins);

    // A null parent searches the top level. Each node found is the parent for the next search,
    // hence the check after every step.
    tButtonTreeNode* tools = Tree().FindChild(nullptr, "&Tools");
    ASSERT_NE(tools, nullptr);
    tButtonTreeNode* modify = Tree().FindChild(tools, "Modify");
    ASSERT_NE(modify, nullptr);
    // The row's text has a space, while the path lookup further down spells the same name with an
    // underscore.
    tButtonTreeNode* move = Tree().FindChild(modify, "Move Object...");
    tButtonTreeNode* spin = Tree().FindChild(modify, "Spin");
    ASSERT_NE(move, nullptr);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(move->item->hint, "Moves objects");
    EXPECT_EQ(move->item->toggleable, 1);
    EXPECT_EQ(spin->item->toggleable, 0);
    ASSERT_NE(move->item->Handlers(), nullptr);
    // Comparing with the address exported by the loaded module shows that the row holds the
    // plug-in's own function.
    EXPECT_EQ(move->item->Handlers()->onLButtonDown,
              FixtureExport<tProcedure>(plugins.Plugin(0)->module, "MoveObjectOnLButtonDown"));

    // A click (the folders opened on the way) goes through the scene's tool
    // activation and keeps the row pressed.
    ASSERT_TRUE(InvokeToolboxButton(frame->SideMenuBar()->Controller(), "&Tools\\Modify", "Move_Object..."));
    // Activation shows in three places that must agree: the current tool set, the owner of the
    // left button in the scene, and the pressed row.
    EXPECT_EQ(CurrentState.toolSet.onLButtonDown, move->item->Handlers()->onLButtonDown);
    EXPECT_EQ(doc->Scene().Tools().Owner(OWNER_LEFT), move->item->Handlers()->ownerId);
    EXPECT_EQ(move->item->selected, 1);

    // A second click releases the tool and the row comes up.
    frame->SideMenuBar()->Controller().ClickNode(move);
    EXPECT_EQ(move->item->selected, 0);
    // Owner 0 means that no tool holds the left button.
    EXPECT_EQ(doc->Scene().Tools().Owner(OWNER_LEFT), 0);
}

TEST_F(SideToolboxTest, FoldersAndButtonsLandInTheTreeTopLevelIncluded) {
    Make();
    CSideToolbox& box = *frame->SideToolbox();
    // An empty path yields a real handle that stands for the top level, unlike the null handle
    // used for "Lost" below.
    tToolboxFolder top = box.AddFolder("");
    ASSERT_NE(top, nullptr);
    tToolboxFolder deep = box.AddFolder("A\\B");
    ASSERT_NE(deep, nullptr);
    // Asking for an existing path returns the same folder, so no second "B" is made.
    EXPECT_EQ(box.AddFolder("A\\B"), deep);
    box.AddButton(top, false, "Loose", "at the top", std::make_unique<qlmProcsSet>());
    box.AddButton(deep, true, "Inner", "", std::make_unique<qlmProcsSet>());
    // A button with a null folder is dropped, not moved to the top level; the last check looks for
    // it there.
    box.AddButton(nullptr, true, "Lost", "", std::make_unique<qlmProcsSet>());
    box.Refresh();

    ASSERT_NE(Tree().FindChild(nullptr, "Loose"), nullptr);
    EXPECT_EQ(Tree().FindChild(nullptr, "Loose")->item->hint, "at the top");
    tButtonTreeNode* b = Tree().FindChild(Tree().FindChild(nullptr, "A"), "B");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(Tree().FindChild(b, "Inner"), nullptr);
    EXPECT_EQ(Tree().FindChild(nullptr, "Lost"), nullptr);
}

}  // namespace

namespace {

using DynamicMenuTest = SideToolboxTest;

// A dynamic plug-in is not loaded between uses: its menu command loads it,
// calls the entry found in the module loaded now and unloads it again.
TEST_F(DynamicMenuTest, MenuCommandLoadsTheModuleAroundTheCall) {
    Make();
    doc->Scene().ClearBusy();
    sPlugin* bare = nullptr;
    ASSERT_TRUE(plugins.ProbePlugin(ToolFixtureFolder(), "toolfixture_bare.qlp"));
    bare = plugins.Plugin(0);
    // The procedures are loaded while the module is still in memory. Only then is the plug-in made
    // dynamic and released, so its command is already registered when the module goes.
    frame->LoadPluginProcs(plugins);
    ASSERT_EQ(frame->MainMenuProcs().Count(), 1);
    ASSERT_NE(frame->MainMenuProcs().At(0)->activate, nullptr);
    bare->dynamic = 1;
    bare->Release(1);  // unloaded: the entry stored at load time points nowhere now
    ASSERT_EQ(bare->module, nullptr);

    // Cleared first, so that a value found after the command can only have been set during it.
    CurrentState.params.pluginInstance = nullptr;
    frame->OnCommand(MAINMENU_COMMAND_FIRST);
    EXPECT_NE(CurrentState.params.pluginInstance, nullptr);  // the call ran with the module loaded
    // The command must leave nothing behind: no module handle, no use counted, and the platform no
    // longer lists the file as loaded.
    EXPECT_EQ(bare->module, nullptr);
    EXPECT_EQ(bare->uses, 0);
    EXPECT_FALSE(platform::isModuleLoaded(bare->path));
    // The instance belongs to a module that is gone, and this global outlives the test.
    CurrentState.params.pluginInstance = nullptr;
}

}  // namespace
