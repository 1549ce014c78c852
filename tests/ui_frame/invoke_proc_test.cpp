// SR_INVOKE_PROC over the tool fixture loaded into a real frame: each place
// type runs its control, toolbar buttons by index, and the refusals.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QToolBar>
#include <memory>

#include "core/document/document.h"
#include "core/plugins/plugin_manager.h"
#include "core_loader/tool_fixture.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "frame_app.h"
#include "sdk/eventlists.h"
#include "sdk/levels.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "ui/frame/main_frame.h"
#include "ui/requests/system_request.h"
#include "ui/toolbox/button_tree.h"
#include "ui/toolbox/side_menu_bar.h"
#include "ui/view/qlm_view.h"

using namespace qltest;

namespace {

template <class T>
uintptr_t W(T* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

class InvokeProcTest : public ::testing::Test {
protected:
    InvokeProcTest() {
        frametest::EnsureApp();
        CurrentState.options = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED | OPT_COMPRESS;
        CurrentState.toolSet = {};
        prompts.allowUnusedAnswers();
        frame = std::make_unique<CMainFrame>(profile.profile(), nullptr);
        EXPECT_TRUE(frame->Create());
        doc = std::make_unique<CQlmDoc>();
        doc->SetEngine(&engine);
        doc->SetFrame(frame.get());
        frame->SetDocument(doc.get());
        doc->OnNewDocument();
        frame->unloadPlugins = [] {};
        frame->CreateSideMenuBar();
        frame->RegisterBuiltinBars();
        EXPECT_TRUE(plugins.ProbePlugin(ToolFixtureFolder(), "toolfixture.qlp"));
        log = ResetFixtureLog(plugins.Plugin(0)->module);
        frame->LoadPluginProcs(plugins);
        host.plugins = &plugins;
        host.frame = frame.get();
        host.document = doc.get();
    }
    ~InvokeProcTest() override {
        doc->SetFrame(nullptr);
        frame->SetDocument(nullptr);
        frame.reset();
        CurrentState.toolSet = {};
    }
    uintptr_t Invoke(int plugin, int proc, QToolBar* toolbar = nullptr) {
        return ServeSystemRequest(host, SR_INVOKE_PROC, 0, W(toolbar), W(&plugin), W(&proc));
    }
    const ToolBars* Primitives() {
        for (int k = 0; k < frame->ToolBars().Count(); ++k)
            if (std::string(frame->ToolBars().Bar(k)->name) == "Primitives") return frame->ToolBars().Bar(k);
        return nullptr;
    }

    TempProfile profile;
    ScriptedPrompts prompts;
    CPluginManager plugins;  // outlives the frame's handler sets
    CDirect3D engine;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CQlmDoc> doc;
    tToolFixtureLog* log = nullptr;
    tRequestHost host;
};

TEST_F(InvokeProcTest, MissingArgumentsOrAnUnknownPluginAnswerTwo) {
    int plugin = 0;
    EXPECT_EQ(ServeSystemRequest(host, SR_INVOKE_PROC, 0, 0, 0, W(&plugin)), 2u);
    EXPECT_EQ(ServeSystemRequest(host, SR_INVOKE_PROC, 0, 0, W(&plugin), 0), 2u);
    EXPECT_EQ(Invoke(1, FX_PROC_MOVE), 2u);
    EXPECT_EQ(Invoke(-1, FX_PROC_MOVE), 2u);
}

TEST_F(InvokeProcTest, EachPlaceRunsItsControl) {
    ASSERT_NE(log, nullptr);
    // Tool box: the row is clicked and its tool becomes active.
    EXPECT_EQ(Invoke(0, FX_PROC_MOVE), 2u);
    EXPECT_EQ(CurrentState.toolSet.onLButtonDown,
              FixtureExport<tProcedure>(plugins.Plugin(0)->module, "MoveObjectOnLButtonDown"));

    // Main menu: the item of that name is clicked (a check item flips its mark).
    QAction* grid = nullptr;
    for (QAction* a : frame->findChildren<QAction*>())
        if (a->text() == "Show Grid") grid = a;
    ASSERT_NE(grid, nullptr);
    const bool wasChecked = grid->isChecked();
    EXPECT_EQ(Invoke(0, FX_PROC_GRID), 2u);
    EXPECT_NE(grid->isChecked(), wasChecked);

    // Float bar: its show/hide command, which activates it (the plug-ins'
    // bars have command ids of their own after the frame's).
    EXPECT_EQ(frame->FloatBars().Bar(1)->menuIndex, frame->FloatBars().Bar(0)->menuIndex + 1);
    const int activations = log->activate;
    EXPECT_EQ(Invoke(0, FX_PROC_FLOATBAR), 2u);
    EXPECT_EQ(log->activate, activations + 1);

    // Toolbar: its show/hide command; 0 when the bar was found.
    const ToolBars* bar = Primitives();
    ASSERT_NE(bar, nullptr);
    const int visible = bar->visible;
    EXPECT_EQ(Invoke(0, FX_PROC_TOOLBAR), 0u);
    EXPECT_NE(bar->visible, visible);

    // Pop-up items have no control here.
    EXPECT_EQ(Invoke(0, FX_PROC_FRAME), 2u);
}

// The place types are compared whole: a main-menu place with a resident
// mask bit is no main-menu item, and answers as any other place.
TEST_F(InvokeProcTest, PlaceWithFurtherBitsIsAnyOtherPlace) {
    for (DWORD k = 0; k < kFixtureResidentCount; ++k) {
        const DWORD place = kFixtureResidents[k].place;
        if (place == PT_MAINMENU || place == PT_TOOLBOX || place == PT_TOOLBAR || place == PT_FLOATBAR) continue;
        SCOPED_TRACE(kFixtureResidents[k].name);
        EXPECT_EQ(Invoke(0, int(FX_PROC_FIRST_RESIDENT + k)), 2u);
    }
}

TEST_F(InvokeProcTest, AToolbarButtonByIndexIsPressedAndActivated) {
    const ToolBars* bar = Primitives();
    ASSERT_NE(bar, nullptr);
    constexpr int kCube = 2;  // after "Reset" and the separator
    EXPECT_EQ(Invoke(0, kCube, bar->toolbar), 0u);
    EXPECT_TRUE(bar->window->IsButtonChecked(kCube));
    EXPECT_NE(CurrentState.toolSet.onLButtonDown, nullptr);
    ASSERT_GT(log->calls, 0);
    EXPECT_EQ(log->callTag[0], FX_TAG_CUBE_PREMODE);

    CurrentState.toolSet = {};
    EXPECT_EQ(Invoke(0, 99, bar->toolbar), 0u);  // no such button: nothing happens
    EXPECT_EQ(CurrentState.toolSet.onLButtonDown, nullptr);
}

int SceneChanges = 0;
DWORD CountSceneChange(tProcParams*) {
    ++SceneChanges;
    return 0;
}

// Menu and pop-up items of a plug-in that is not loaded dynamically: its
// module is in pluginInstance during the call, and a result with update bits
// gets the scene update after the action in both build-time modes (and one
// more during the action in "While Action").
TEST_F(InvokeProcTest, MenuItemsGetTheirModuleAndTheirSceneUpdates) {
    ASSERT_NE(log, nullptr);
    ASSERT_FALSE(plugins.Plugin(0)->dynamic);
    const QLModule module = plugins.Plugin(0)->module;
    CScene& scene = doc->Scene();
    scene.ClearBusy();
    scene.Lists()->AddProc(HM_SCENE_CHANGED, "count", CountSceneChange, nullptr, nullptr, nullptr, &scene.Params(),
                           nullptr);
    log->menuResult = PR_REBUILD;
    const DWORD mode = CurrentState.GetMode();
    struct Case {
        bool whileAction;
        bool popup;
        int updates;
    };
    // NotifyChanged runs the scene-changed list once, each update once more.
    const Case cases[] = {{false, false, 2}, {true, false, 3}, {false, true, 2}, {true, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.popup ? "pop-up" : "main menu") +
                     (c.whileAction ? ", while action" : ", after action"));
        CurrentState.SetMode(c.whileAction ? (mode | MODE_UPDATE_DURING_ACTION) : (mode & ~MODE_UPDATE_DURING_ACTION));
        frame->Services().Params().pluginInstance = nullptr;
        const int calls = log->calls;
        SceneChanges = 0;
        if (c.popup)
            EXPECT_TRUE(frame->View(0)->OnViewCommand(POPUPMENU_COMMAND_FIRST));
        else
            frame->OnCommand(MAINMENU_COMMAND_FIRST);
        ASSERT_EQ(log->calls, calls + 1);
        EXPECT_EQ(log->callTag[calls], c.popup ? FX_TAG_FRAME_ACTIVATE : FX_TAG_CENTER_ACTIVATE);
        EXPECT_EQ(log->callInstance[calls], module);
        EXPECT_EQ(SceneChanges, c.updates);
    }
    CurrentState.SetMode(mode);
    log->menuResult = 0;
}

}  // namespace

namespace {

TEST_F(InvokeProcTest, EndingTheToolReleasesItsRowButtonsAndHandlers) {
    ASSERT_EQ(Invoke(0, FX_PROC_MOVE), 2u);
    const ToolBars* bar = Primitives();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(Invoke(0, 3, bar->toolbar), 0u);  // Sphere
    ASSERT_TRUE(bar->window->IsButtonChecked(3));
    frame->ReleaseActiveTool();
    EXPECT_EQ(CurrentState.toolSet.onLButtonDown, nullptr);
    EXPECT_FALSE(bar->window->IsButtonChecked(3));
    CButtonTree& tree = *frame->SideMenuBar()->GetTree();
    tButtonTreeNode* modify = tree.FindChild(tree.FindChild(nullptr, "&Tools"), "Modify");
    ASSERT_NE(modify, nullptr);
    tButtonTreeNode* move = tree.FindChild(modify, "Move Object...");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->item->selected, 0);
}

TEST_F(InvokeProcTest, TheFramesRollUpBarsShowTheirCaptionOnceInTheirContainer) {
    const DialogBars* toolbox = frame->FloatBars().Bar(0);
    ASSERT_EQ(toolbox->bar, frame->SideMenuBar());
    auto* container = qobject_cast<QDockWidget*>(toolbox->window->Container());
    ASSERT_NE(container, nullptr);
    EXPECT_NE(container, frame->SideMenuBar());
    EXPECT_EQ(container->windowTitle(), frame->SideMenuBar()->windowTitle());
    ASSERT_NE(frame->SideMenuBar()->titleBarWidget(), nullptr);  // the bar's own caption is gone
    EXPECT_EQ(frame->SideMenuBar()->features(), QDockWidget::NoDockWidgetFeatures);

    // "<>" floats and docks the container.
    const bool floating = container->isFloating();
    auto* dockButton = qobject_cast<QAbstractButton*>(frame->SideMenuBar()->Control(IDC_TOOLBOX_DOCK));
    ASSERT_NE(dockButton, nullptr);
    dockButton->click();
    EXPECT_NE(container->isFloating(), floating);
    EXPECT_FALSE(frame->SideMenuBar()->isFloating());
}

}  // namespace
