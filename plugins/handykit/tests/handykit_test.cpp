// The easy selector as the program runs it: handykit.qlp probed and placed by
// the procedure loader, its toolbar's buttons clicked through the toolbar
// registry, and the scene driven like an editing view with a recording tool
// active beside it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>
#include <memory>
#include <string>

#include "core/loader/proc_loader.h"
#include "core/scene/scene.h"
#include "core_loader/loader_fakes.h"
#include "dravel/global.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "handykit/logic/selector.h"
#include "platform/cursor.h"
#include "platform/keys.h"
#include "platform/module.h"
#include "sdk/eventlists.h"
#include "sdk/plugin.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/fake_host.h"
#include "support/scene_bytes.h"
#include "support/scripted_prompts.h"
#include "support/tool_fixtures.h"
#include "support/tool_scene_test.h"
#include "support/view_driver.h"
#include "ui/bars/qt_bar_host.h"

using qlm::CMenuProcTable;
using qlm::CProcedureLoader;
using qlm::CQtBarHost;

namespace {

using qltest::Left;

// Modifier sets for the drives below; in the selector tests Shift adds to the selection, Ctrl
// removes from it and Alt leaves the mouse to the tool.
const qltest::Keys kShift{.shift = true};
const qltest::Keys kCtrl{.ctrl = true};
const qltest::Keys kAlt{.alt = true};

// QApplication keeps references to argc and argv for its whole life, so these are globals and not
// locals of App.
int gArgc = 1;
char gName[] = "test_tools_handykit";
char* gArgv[] = {gName, nullptr};

// Makes the application on the first call and returns the same one afterwards, since Qt allows
// only one per process while each test builds a new fixture.
QApplication& App() {
    static QApplication* app = new QApplication(gArgc, gArgv);  // lives to the end of the run
    return *app;
}

// The active tool: counts its calls and keeps the mouse pixel of each.
struct tToolRecord {
    int downs = 0, moves = 0, ups = 0;
    POINT downAt = {0, 0}, upAt = {0, 0};
    int downKeys = 0;
};
// The handlers below are plain functions without an object of their own, so they count here; SetUp
// zeroes the record before each test.
tToolRecord gTool;

// Copies the point and the keys out of the parameters during the call, so a test can check them
// after the driver has returned.
DWORD ToolDown(tProcParams* p) {
    ++gTool.downs;
    gTool.downAt = *p->mousePoint;
    gTool.downKeys = *p->keyFlags;
    return 0;
}
DWORD ToolMove(tProcParams*) {
    ++gTool.moves;
    return 0;
}
DWORD ToolUp(tProcParams* p) {
    ++gTool.ups;
    gTool.upAt = *p->mousePoint;
    return 0;
}

// Only the addresses matter: each element gives a distinct handle that the tests compare with the
// cursors in CurrentState.
int gCursorTokens[3];
QLCursor ToolCursor(int i) { return &gCursorTokens[i]; }

// Gives each test the plug-in placed by the loader, its one toolbar and a recording tool already
// active in an empty scene. A test adds objects and a level, clicks a button and then drives the
// mouse through a ViewDriver.
class HandykitTest : public ::testing::Test {
protected:
    // The order counts: the plug-in is probed, the services are filled, and only then does the
    // loader place the toolbar through them.
    void SetUp() override {
        hArrowCursor = platform::arrowCursor();
        scene.SetBusy(0);
        host.Attach(scene);
        prompts.allowUnusedAnswers();
        gTool = {};
        ASSERT_EQ(plugins.ProbePlugin(std::string(QUILLON_BIN_DIR) + "/Plugins/", "handykit.qlp"), 1);
        services.plugins = &plugins;
        services.menus = &menus;
        services.mainMenu = &menuRoot;
        services.popupMenu = &popupRoot;
        services.bars = &barHost;
        services.toolbox = &toolbox;
        services.scene = &scene;
        loader.LoadPluginProcs();
        // Exactly one bar must have been registered; the tests take their buttons from it, so the
        // set-up stops here when it is absent.
        ASSERT_EQ(toolBars.Count(), 1);
        bar = toolBars.Bar(0)->toolbar;
        ASSERT_NE(bar, nullptr);

        tool.ownerId = 900000;
        tool.onLButtonDown = ToolDown;
        tool.onMouseMoveLBD = ToolMove;
        tool.onLButtonUp = ToolUp;
        // The three idle cursors differ, so a test can tell which one was put back; the cursors
        // for a pressed button all share the first token.
        tool.cursorIdle = ToolCursor(0);
        tool.cursorIdleShift = ToolCursor(1);
        tool.cursorIdleCtrl = ToolCursor(2);
        tool.cursorLeft = tool.cursorLeftShift = tool.cursorLeftCtrl = ToolCursor(0);
        scene.Tools().ActivateProc(&tool);
    }
    // The clicks come first, while the bar is still registered, the scene exists and the tool is
    // active, because unchecking a button runs the plug-in's own switching off. A hook left behind
    // would carry over to the next test.
    void TearDown() override {
        // The plug-in stays loaded between tests: switch the selector off.
        for (int i = 0; i < 2; ++i)
            if (Button(i)->isChecked()) Click(i);
        scene.Tools().ActivateProc(nullptr);
        toolBars.RemoveAll();
        // CurrentState is global, so the mode that a drag with Alt may leave on is reset here.
        CurrentState.SetAlternateMode(0);
    }

    // Button 0 is Rect and 1 is Circ. Click triggers the action, and triggering a checkable action
    // toggles it, so clicking a checked button switches the selector off.
    QAction* Button(int i) { return bar->actions().at(i); }
    // A click on a toolbar button as the user makes it.
    void Click(int i) { Button(i)->trigger(); }

    void SetLevel(int level) { qltest::SetEditLevel(level); }
    // A marked triangle around pixels (160..200, 110..150) of the Front view,
    // and a second one at (260..300, 110..150).
    void BuildScene() {
        // One unit is 100 pixels with the origin at pixel (150, 150) and y going up: x = 0.1 puts
        // vertices 0, 1 and 2 at (160, 150), (200, 150) and (160, 110). The objects are marked
        // because the selector looks only into marked ones.
        for (float x : {0.1f, 1.1f}) {
            tObject o = qltest::MakeMeshObject("t", {{x, 0, 0}, {x + 0.4f, 0, 0}, {x, 0.4f, 0}});
            o.Mark();
            scene.Objects()->AddObject(&o);
        }
    }
    tObject& Obj(int i) { return scene.Objects()->objects[i]; }
    // One character for each vertex in index order, so "SS-" means that the two lower corners are
    // selected and the top one is not.
    std::string Selection(int o) {
        std::string s;
        for (int i = 0; i < Obj(o).vertices.count; ++i) s += Obj(o).vertices.items[i].Selected() ? 'S' : '-';
        return s;
    }
    // Counts the event lists that hold the selector's hook, each list once, however many entries
    // it has. A switched-on selector gives 4, a switched-off one 0.
    int HookLists() {
        int n = 0;
        for (int i = 0; i < EVENT_LIST_COUNT; ++i) n += scene.Lists()->lists[i].Find(handykit::kHookName) >= 0;
        return n;
    }

    // Members are built in the order of declaration, and QMainWindow further down is a widget, so
    // this one has to stay first.
    QApplication& app = App();  // before any widget
    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    CScene scene;
    qltest::FakeHost host;
    CPluginManager plugins;
    qltest::FakeMenuHost menus;
    qltest::FakeToolbox toolbox;
    qltest::FakeMenu menuRoot, popupRoot;
    QMainWindow window;
    CQtBarHost barHost{&window};
    // Declared ahead of the bar sets and the loader, which are constructed with it; its pointers
    // are filled later, in SetUp.
    tFrameServices services;
    CToolBarSet toolBars{services};
    CFloatBarSet floatBars{services};
    CMenuProcTable mainProcs{MAINMENU_COMMAND_FIRST};
    CMenuProcTable popupProcs{POPUPMENU_COMMAND_FIRST};
    CProcedureLoader loader{services, toolBars, floatBars, mainProcs, popupProcs};
    // Taken from the registry in SetUp; the fixture does not delete it.
    QToolBar* bar = nullptr;
    qlmProcsSet tool = {};
    qlmViewDescriptor front = qltest::FrontView();
};

// Checks what the loader makes of the button table: commands 40 and 41, the tool tips, and handler
// sets with the mode handlers alone.
TEST_F(HandykitTest, ToolbarWithTwoCheckButtons) {
    EXPECT_EQ(bar->windowTitle(), "View Easy Tools");
    ASSERT_EQ(bar->actions().size(), 2);
    const char* tips[] = {"Rectangle easy selector. Hold Shift for additional and Ctrl for subtractional selection",
                          "Circular easy selector. Hold Shift for additional and Ctrl for subtractional selection"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QAction* a = Button(i);
        EXPECT_TRUE(a->isCheckable());
        EXPECT_EQ(a->property(QL_BUTTON_ID).toInt(), 40 + i);
        EXPECT_EQ(a->toolTip().toStdString(), tips[i]);
        // The button property carries the address of the handler set as a 64-bit integer, hence
        // the cast back.
        auto* set = reinterpret_cast<qlmProcsSet*>(a->property(QL_BUTTON_DATA).toULongLong());
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->alternate, 0);
        EXPECT_NE(set->preMode, nullptr);
        EXPECT_NE(set->postMode, nullptr);
        // Without a press handler in the set, the button cannot take the mouse by itself; the
        // selector works through hooks in the event lists.
        EXPECT_EQ(set->onLButtonDown, nullptr);
        EXPECT_EQ(set->leftModule, plugins.Plugin(0)->module);
    }
}

// Calls the export directly with a valid module but no frame. The error box lands in the scripted
// prompts, where exactly one message is expected.
TEST_F(HandykitTest, LoadingWithoutAFrameFails) {
    auto load = reinterpret_cast<tOnLoadToolBarProc>(plugins.Plugin(0)->GetProc(ql_export::OnLoadToolBar));
    ASSERT_NE(load, nullptr);
    QToolBar* out = nullptr;
    EXPECT_EQ(load(0, &out, nullptr, nullptr, plugins.Plugin(0)->module), 0u);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Resources not found or Editor window was not created!");
    EXPECT_EQ(prompts.messages()[0].caption, "Internal Error:");
}

TEST_F(HandykitTest, ButtonsSwitchTheHooksAndPopEachOtherOut) {
    Click(0);
    EXPECT_EQ(HookLists(), 4);
    // The move list gets a post handler and no pre handler, while the release list gets a pre
    // handler.
    EXPECT_NE(scene.Lists()->lists[EL_MOUSEMOVE].Get(0)->post, nullptr);
    EXPECT_EQ(scene.Lists()->lists[EL_MOUSEMOVE].Get(0)->pre, nullptr);
    EXPECT_NE(scene.Lists()->lists[EL_LBUTTONUP].Get(0)->pre, nullptr);
    EXPECT_EQ(CurrentState.toolSet.onLButtonDown, ToolDown) << "the active tool stays";

    Click(1);
    EXPECT_FALSE(Button(0)->isChecked());
    EXPECT_TRUE(Button(1)->isChecked());
    // Still 4, with a single entry in the press list: going from Rect to Circ must not leave the
    // hook in twice or drop it.
    EXPECT_EQ(HookLists(), 4);
    EXPECT_EQ(scene.Lists()->lists[EL_LBUTTONDOWN].Count(), 1);

    Click(1);
    EXPECT_FALSE(Button(1)->isChecked());
    EXPECT_EQ(HookLists(), 0);
}

// Follows the tool set's cursors through arming over empty space, disarming over a vertex and
// switching off. Pixel (50, 250) is well away from both triangles.
TEST_F(HandykitTest, CursorsSwapWhileArmed) {
    BuildScene();
    SetLevel(LV_VERTICES);
    Click(0);
    qltest::ViewDriver view(scene, front);
    view.Hover(50, 250);
    const QLCursor rect = CurrentState.toolSet.cursorIdle;
    EXPECT_NE(rect, ToolCursor(0));
    EXPECT_NE(CurrentState.toolSet.cursorIdleShift, rect);
    EXPECT_EQ(CurrentState.toolSet.cursorLeft, rect);
    view.Hover(60, 250);  // the easy cursors shown are not remembered as the tool's

    // Over a vertex the tool's cursors come back.
    const POINT v = view.PixelOf(Obj(0).vertices.items[0].position);
    view.Hover(v.x, v.y);
    EXPECT_EQ(CurrentState.toolSet.cursorIdle, ToolCursor(0));
    EXPECT_EQ(CurrentState.toolSet.cursorIdleCtrl, ToolCursor(2));

    // Switching off puts them back too.
    view.Hover(50, 250);
    Click(0);
    EXPECT_EQ(CurrentState.toolSet.cursorIdle, ToolCursor(0));
    EXPECT_EQ(CurrentState.toolSet.cursorLeftShift, ToolCursor(0));
}

// Runs one selection through replace, add, remove and clear; each drag starts from the result of
// the one before.
TEST_F(HandykitTest, RectangleDragSelectsReplacesAddsAndRemoves) {
    BuildScene();
    SetLevel(LV_VERTICES);
    Click(0);
    qltest::ViewDriver view(scene, front);
    // Around the first triangle.
    const DWORD r = view.Drag(Left, 140, 100, 220, 160);
    // Compared through the mask, so other result bits may be set as well.
    EXPECT_EQ(r & PR_SELECTION_CHANGED, PR_SELECTION_CHANGED);
    EXPECT_EQ(Selection(0), "SSS");
    EXPECT_EQ(Selection(1), "---");
    EXPECT_EQ(gTool.downs + gTool.moves + gTool.ups, 0) << "the drag never reaches the tool";
    EXPECT_TRUE(CurrentState.IsSelectedMode());
    // Only a lower bound: the mode buttons must be refreshed when the selection appears, but how
    // often is left open.
    EXPECT_GE(host.Count(SR_REFRESH_MODE_BUTTONS), 1);

    // Without keys the selection is replaced.
    view.Drag(Left, 240, 100, 320, 160);
    EXPECT_EQ(Selection(0), "---");
    EXPECT_EQ(Selection(1), "SSS");
    // Shift adds, Ctrl removes only what is enclosed.
    view.Drag(Left, 140, 100, 220, 160, 4, kShift);
    EXPECT_EQ(Selection(0), "SSS");
    EXPECT_EQ(Selection(1), "SSS");
    view.Drag(Left, 140, 140, 320, 160, 4, kCtrl);
    // The band covers y 140 to 160, so it encloses the lower corners at y 150 of both triangles
    // but not the tops at y 110.
    EXPECT_EQ(Selection(0), "--S");
    EXPECT_EQ(Selection(1), "--S");
    EXPECT_TRUE(CurrentState.IsSelectedMode());

    // A drag over nothing clears everything and SEL mode goes off.
    view.Drag(Left, 20, 200, 100, 280);
    EXPECT_EQ(Selection(0), "---");
    EXPECT_FALSE(CurrentState.IsSelectedMode());
}

TEST_F(HandykitTest, EllipseDragSelects) {
    BuildScene();
    SetLevel(LV_VERTICES);
    Click(1);
    qltest::ViewDriver view(scene, front);
    // About pixel (170, 150) with radii 35 and 10: the first triangle's two
    // lower corners.
    view.Drag(Left, 170, 150, 205, 160);
    // From the centre, the corner (160, 150) is 10 pixels away and (200, 150) is 30, both within
    // the radius of 35. The top corner is 40 pixels up, beyond the radius of 10.
    EXPECT_EQ(Selection(0), "SS-");
    // With radii of 100 the top corner, about 41 pixels from the centre, is inside too, and Shift
    // keeps the two already selected.
    view.Drag(Left, 170, 150, 270, 250, 4, kShift);
    EXPECT_EQ(Selection(0), "SSS");
    view.Drag(Left, 170, 150, 205, 160, 4, kCtrl);
    EXPECT_EQ(Selection(0), "--S");
}

// A short click in empty space reaches the active tool once: one press and
// one release, at the hover's pixel with the press's keys.
TEST_F(HandykitTest, ClickReachesTheToolOnce) {
    BuildScene();
    SetLevel(LV_VERTICES);
    Click(0);
    qltest::ViewDriver view(scene, front);
    view.Hover(50, 250);
    view.Press(Left, 50, 250, kShift);
    // Two pixels across and one down still count as a click, not as a drag.
    view.Release(Left, 52, 251, kShift);
    EXPECT_EQ(gTool.downs, 1);
    EXPECT_EQ(gTool.ups, 1);
    EXPECT_EQ(gTool.downAt.x, 50);
    // The hover's 250, not the 251 where the button was let go.
    EXPECT_EQ(gTool.upAt.y, 250);
    EXPECT_EQ(gTool.downKeys & (MK_LBUTTON | MK_SHIFT), MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(Selection(0), "---");
    // A click that goes on to the tool must not leave an undo step of the selector.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
}

// Starts on vertex 1, where the selector is not armed, so the press, the three moves and the
// release go straight to the tool. The selection stays empty because the recording tool only
// counts.
TEST_F(HandykitTest, OverAnElementTheToolWorks) {
    BuildScene();
    SetLevel(LV_VERTICES);
    Click(0);
    qltest::ViewDriver view(scene, front);
    const POINT v = view.PixelOf(Obj(0).vertices.items[1].position);
    view.Drag(Left, v.x, v.y, v.x + 60, v.y + 40, 3);
    EXPECT_EQ(gTool.downs, 1);
    EXPECT_EQ(gTool.moves, 3);
    EXPECT_EQ(gTool.ups, 1);
    EXPECT_EQ(Selection(0), "---");
}

// At the face level the state of the face under the cursor decides: an unselected one lets the
// selector start, a selected one leaves the drag to the tool.
TEST_F(HandykitTest, FacesArmOverUnselectedFacesOnly) {
    BuildScene();
    SetLevel(LV_FACES);
    Click(0);
    qltest::ViewDriver view(scene, front);
    // From inside the unselected first face: a band around both faces.
    view.Drag(Left, 170, 140, 320, 100);
    EXPECT_EQ(gTool.downs, 0);
    // The band runs from (170, 140) up to (320, 100), so neither face lies whole inside it, as
    // their lower corners are at y 150; both are selected all the same. It is also drawn upwards,
    // so the corners may come in either order.
    EXPECT_EQ(Obj(0).faces.items[0].Selected(), 1);
    EXPECT_EQ(Obj(1).faces.items[0].Selected(), 1);
    // From a selected face the tool takes the drag.
    view.Drag(Left, 170, 140, 250, 200);
    EXPECT_EQ(gTool.downs, 1);
    EXPECT_EQ(gTool.ups, 1);
    EXPECT_EQ(Obj(0).faces.items[0].Selected(), 1);
}

TEST_F(HandykitTest, AltKeepsTheSelectorOutOfTheWay) {
    BuildScene();
    SetLevel(LV_VERTICES);
    // With Alt held the alternate tool set comes into play, so the recorder is put there too and
    // its press can be counted.
    CurrentState.altToolSet = tool;
    Click(0);
    qltest::ViewDriver view(scene, front);
    view.Drag(Left, 140, 100, 220, 160, 2, kAlt);
    EXPECT_EQ(Selection(0), "---");
    EXPECT_EQ(gTool.downs, 1);
}

// LookUnderCursor reports nothing at the spline level, so the selector arms even over the
// triangles. The drag is used up without a selection change or an undo step.
TEST_F(HandykitTest, SplineLevelsSelectNothing) {
    BuildScene();
    SetLevel(LV_SPLINES);
    Click(0);
    qltest::ViewDriver view(scene, front);
    view.Drag(Left, 140, 100, 220, 160);
    EXPECT_EQ(gTool.downs, 0) << "armed: the press is taken";
    EXPECT_EQ(Selection(0), "---");
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
}

TEST_F(HandykitTest, UndoRestoresTheSelection) {
    BuildScene();
    // A vertex outside the band is selected beforehand, so the undo has to bring back a lost
    // selection as well as drop the new one.
    Obj(1).vertices.items[0].Select();
    SetLevel(LV_VERTICES);
    Click(0);
    qltest::ViewDriver view(scene, front);
    // The hover comes before the snapshot, so whatever a mouse move changes in the scene is
    // already part of the state compared.
    view.Hover(20, 200);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    view.Drag(Left, 140, 100, 220, 160);
    ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Selection");
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(HandykitTest, WhileUndoIsOffADragSelectsWithoutAStep) {
    BuildScene();
    SetLevel(LV_VERTICES);
    // A depth of 0 switches undo off; the selection must still change while the stack stays empty.
    CurrentState.undoDepth = 0;
    Click(0);
    qltest::ViewDriver view(scene, front);
    view.Drag(Left, 140, 100, 220, 160);
    EXPECT_EQ(Selection(0), "SSS");
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
}

// Tests the selector's helper functions on a bare object set, without the plug-in, a view or a
// tool. Mark flags set by hand stand for what the cursor is over.
TEST(HandykitLogic, WhatLiesUnderTheCursor) {
    tObjectSet set;
    tObject a = qltest::MakeMeshObject("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    set.AddObject(&a);
    tObject& o = set.objects[0];
    EXPECT_FALSE(handykit::LookUnderCursor(set, LV_VERTICES).over);
    o.vertices.items[1].Mark();
    EXPECT_FALSE(handykit::LookUnderCursor(set, LV_VERTICES).over) << "only in marked objects";
    o.Mark();
    // Asked at the edge level although the mark is on a vertex: a marked, unselected vertex
    // answers there too.
    const handykit::tUnderCursor v = handykit::LookUnderCursor(set, LV_EDGES);
    EXPECT_TRUE(v.over);
    EXPECT_TRUE(v.unselected);
    // Marked and selected together: the cursor is over the face, but there is no unselected face
    // under it.
    o.faces.items[0].flags = EF_MARKED | EF_SELECTED;
    const handykit::tUnderCursor f = handykit::LookUnderCursor(set, LV_FACES);
    EXPECT_TRUE(f.over);
    EXPECT_FALSE(f.unselected);
    EXPECT_TRUE(handykit::LookUnderCursor(set, LV_OBJECTS).over);
    // The object, a vertex and a face are all marked by now, and the spline level still finds
    // nothing.
    EXPECT_FALSE(handykit::LookUnderCursor(set, LV_SPLINES).over);

    EXPECT_TRUE(handykit::AnythingSelected(set, LV_FACES));
    handykit::ClearSelection(set, LV_FACES);
    EXPECT_FALSE(handykit::AnythingSelected(set, LV_FACES));
    o.Select();
    EXPECT_TRUE(handykit::AnythingSelected(set, LV_OBJECTS));
    handykit::ClearSelection(set, LV_OBJECTS);
    EXPECT_FALSE(handykit::AnythingSelected(set, LV_OBJECTS));
}

}  // namespace
