/*
 * Loads the tool fixture plug-in into a real QMainWindow and checks what reaches its menus,
 * toolbar and dock widget. The fixture class wires a services struct to the menu, bar, scene and
 * language objects, then runs the loader before each test body. From there the tests trigger
 * actions, send bar commands or call the scene's hooks, and read the effects back from the
 * widgets, the global CurrentState and the log the module fills in. Bars have to be released
 * before the window that parents their widgets.
 */
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QToolTip>

#include "core/loader/proc_loader.h"
#include "core/scene/scene.h"
#include "core_loader/loader_fakes.h"
#include "core_loader/tool_fixture.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "platform/cursor.h"
#include "sdk/eventlists.h"
#include "sdk/results.h"
#include "ui/bars/qt_bar_host.h"
#include "ui/bars/qt_menu_host.h"
#include "ui_bars/qt_app.h"

using qlm::CMenuProcTable;
using qlm::CProcedureLoader;
using qlm::CQtBarHost;
using qlm::CQtMenuHost;
using qlm::CQtToolBarWindow;

using namespace qltest;

namespace {

// Searches only the direct entries of the menu, by exact text with the ampersand included, so
// "Tools" would not find "&Tools". The menu is dereferenced at once, so in a nested call the outer
// lookup has to succeed.
QMenu* SubMenu(QWidget* menu, const char* title) {
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == QString::fromUtf8(title)) return a->menu();
    return nullptr;
}

// The tool fixture loaded into a real main window: menus in its menu bar,
// its toolbar in the window, its float bar in a dock widget.
class LoaderQtTest : public ::testing::Test {
protected:
    // The members already exist when this body runs: the bar sets and the loader were given
    // services while its pointers were still unset, which is harmless because loading starts only
    // in SetUp. The tool sets are global and are cleared so that no tool of an earlier test stays
    // active.
    LoaderQtTest() {
        uitest::EnsureBarsApp();
        hArrowCursor = platform::arrowCursor();
        CurrentState.toolSet = {};
        CurrentState.altToolSet = {};
        QMenuBar* bar = frame->menuBar();
        bar->addMenu("&File");
        bar->addMenu("&View");
        bar->addMenu("&Help");
        popup = new QMenu(frame);
        // Pairs each text with its translation: the bar named "Snap Panel" is captioned
        // "Snapping", and its "Grid:" label reads "Raster:".
        language.LoadText("[branch]{Snap Panel}\n{Snapping}\n{Grid:}{Raster:}\n[end]\n");
        services.plugins = &plugins;
        services.language = &language;
        services.menus = &menus;
        services.mainMenu = CQtMenuHost::Handle(bar);
        services.popupMenu = CQtMenuHost::Handle(popup);
        services.toolbox = &toolbox;
        services.bars = &bars;
        services.scene = &scene;
        // Makes the float bars the receiver of scene.CallHooks.
        scene.SetHooks(&floatBars);
    }
    // The order matters: the scene lets go of floatBars first, then both sets release their
    // widgets while the frame still exists. Deleting the frame earlier would destroy its child
    // widgets while the sets still refer to them. The popup menu is a child of the frame and goes
    // with it.
    ~LoaderQtTest() override {
        scene.SetHooks(nullptr);
        toolBars.RemoveAll();
        floatBars.RemoveAll();
        delete frame;
    }
    // The log is reset before loading, so calls made during the load are counted too. A failed
    // assertion here skips the test body, which is why the tests can use Bar(0) and log unchecked.
    void SetUp() override {
        ASSERT_TRUE(plugins.ProbePlugin(ToolFixtureFolder(), "toolfixture.qlp"));
        module = plugins.Plugin(0)->module;
        log = ResetFixtureLog(module);
        ASSERT_NE(log, nullptr);
        loader.LoadPluginProcs();
        ASSERT_EQ(toolBars.Count(), 1);
        ASSERT_EQ(floatBars.Count(), 1);
    }
    // Copies the first log->calls tags, in call order; the two pointers select the vector's range
    // constructor.
    std::vector<int> CallTags() const { return {log->callTag, log->callTag + log->calls}; }
    QToolBar* Toolbar() { return toolBars.Bar(0)->toolbar; }
    // Returns null when no button has this text; most callers dereference the result directly, so
    // a renamed fixture button crashes them.
    QAction* ToolAction(const char* text) {
        for (QAction* a : Toolbar()->actions())
            if (a->text() == QString::fromUtf8(text)) return a;
        return nullptr;
    }

    CPluginManager plugins;
    CLanguageTable language;
    // Qt needs the application object before any widget, and this initializer runs before the
    // constructor body, so the call there would come too late. It also has to stay above bars,
    // which takes the frame.
    QMainWindow* frame = (uitest::EnsureBarsApp(), new QMainWindow);
    QMenu* popup = nullptr;
    CQtMenuHost menus;
    CQtBarHost bars{frame};
    FakeToolbox toolbox;
    CScene scene;
    // Declared ahead of the sets and the loader because they are constructed from it.
    tFrameServices services;
    CToolBarSet toolBars{services};
    CFloatBarSet floatBars{services};
    CMenuProcTable mainProcs{MAINMENU_COMMAND_FIRST};
    CMenuProcTable popupProcs{POPUPMENU_COMMAND_FIRST};
    CProcedureLoader loader{services, toolBars, floatBars, mainProcs, popupProcs};
    QLModule module = nullptr;
    tToolFixtureLog* log = nullptr;
};

TEST_F(LoaderQtTest, EveryPlaceTypeLandsInTheWindow) {
    QMenuBar* bar = frame->menuBar();
    std::vector<std::string> top;
    for (QAction* a : bar->actions()) top.push_back(a->text().toStdString());
    // The constructor added only File, View and Help; loading puts "&Tools" in front of "&Help".
    EXPECT_EQ(top, (std::vector<std::string>{"&File", "&View", "&Tools", "&Help"}));

    QMenu* pivot = SubMenu(SubMenu(bar, "&Tools"), "Pivot");
    ASSERT_NE(pivot, nullptr);
    ASSERT_NE(CQtMenuHost::FindAction(pivot, 1024), nullptr);
    EXPECT_TRUE(CQtMenuHost::FindAction(pivot, 1024)->isEnabled());
    EXPECT_FALSE(CQtMenuHost::FindAction(pivot, 1026)->isEnabled());
    QMenu* view = SubMenu(bar, "&View");
    QAction* grid = CQtMenuHost::FindAction(view, 1025);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isCheckable() && grid->isChecked());
    QAction* frameSelection = CQtMenuHost::FindAction(SubMenu(popup, "View"), 2024);
    ASSERT_NE(frameSelection, nullptr);
    EXPECT_EQ(frameSelection->text(), "Frame Selection");

    // The toolbar: in the window, listed under View\Tool Bars, tips from
    // "Cube\nSphere\n" over its four tool buttons.
    ASSERT_NE(Toolbar(), nullptr);
    EXPECT_EQ(Toolbar()->parentWidget(), frame);
    EXPECT_EQ(Toolbar()->windowTitle(), "Primitives");
    QAction* toolbarItem = CQtMenuHost::FindAction(SubMenu(view, "Tool Bars"), 3224);
    ASSERT_NE(toolbarItem, nullptr);
    EXPECT_EQ(toolbarItem->text(), "Primitives");
    EXPECT_EQ(ToolAction("Cube")->toolTip(), "Cube");
    EXPECT_EQ(ToolAction("Sphere")->toolTip(), "Sphere");
    // Read through ToolTipOf because QAction::toolTip falls back to the action's text when the tip
    // is empty. The tip list splits into "Cube", "Sphere" and an empty third entry, which Once
    // gets; Cone, the fourth button, starts the list again at "Cube".
    EXPECT_EQ(CQtToolBarWindow::ToolTipOf(ToolAction("Once")), "");
    EXPECT_EQ(ToolAction("Cone")->toolTip(), "Cube");
    // The button with the empty tip shows none (Qt would show its text).
    QWidget* once = Toolbar()->widgetForAction(ToolAction("Once"));
    // Sent straight to the button, so it is handled before the check. A true result means the
    // event was consumed, not merely that no tip appeared.
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), once->mapToGlobal(QPoint(1, 1)));
    EXPECT_TRUE(QCoreApplication::sendEvent(once, &help) && !QToolTip::isVisible());
    std::vector<intptr_t> owners;
    for (const char* t : {"Cube", "Sphere", "Once", "Cone"})
        owners.push_back(CQtToolBarWindow::ButtonOf(ToolAction(t)).handlers->ownerId);
    EXPECT_EQ(owners, (std::vector<intptr_t>{3, 4, 5, 6}));  // after the two toolbox tools

    // The float bar: in a dock widget, translated, listed under View\Float Bars.
    const DialogBars& snap = *floatBars.Bar(0);
    auto* dock = qobject_cast<QDockWidget*>(snap.window->Container());
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->widget(), snap.bar);
    EXPECT_TRUE(dock->isHidden());
    // The name keeps the untranslated text, while the captions below carry the translation.
    EXPECT_STREQ(snap.name, "Snap Panel");
    EXPECT_EQ(snap.bar->windowTitle(), "Snapping");
    EXPECT_EQ(dock->windowTitle(), "Snapping");
    EXPECT_EQ(snap.bar->toolTip(), "Snapping options");
    // The label is found by its object name, "1200".
    EXPECT_EQ(snap.bar->findChild<QLabel*>("1200")->text(), "Raster:");
    QAction* floatItem = CQtMenuHost::FindAction(SubMenu(view, "Float Bars"), 3024);
    ASSERT_NE(floatItem, nullptr);
    EXPECT_EQ(floatItem->text(), "Snapping");

    EXPECT_EQ(toolbox.buttons.size(), 2u);
}

TEST_F(LoaderQtTest, ShownFloatBarReceivesTheScenesEventsWithItsModule) {
    tProcParams& params = CurrentState.params;
    // An arbitrary handle that is only compared, different from module, so the last check can tell
    // that the caller's instance was put back after the hooks ran.
    const QLModule before = reinterpret_cast<QLModule>(static_cast<uintptr_t>(0xB000));
    params.pluginInstance = before;
    EXPECT_EQ(scene.CallHooks(HM_MOUSEMOVE), 0u);  // hidden: no hooks

    ASSERT_EQ(floatBars.OnBarCommand(3024), 1);
    EXPECT_EQ(log->activate, 1);
    EXPECT_FALSE(floatBars.Bar(0)->window->Container()->isHidden());
    // Two event flags in one call give two handler calls, button before move, each made with the
    // module as the current plug-in instance.
    EXPECT_EQ(scene.CallHooks(HM_LBUTTONDOWN | HM_MOUSEMOVE), PR_STOP | 0x10u);
    EXPECT_EQ(CallTags(), (std::vector<int>{HM_LBUTTONDOWN, HM_MOUSEMOVE}));
    EXPECT_EQ(log->callInstance[0], module);
    EXPECT_EQ(log->callInstance[1], module);
    EXPECT_EQ(params.pluginInstance, before);

    // The same command that showed the bar now hides it and runs its deactivation.
    ASSERT_EQ(floatBars.OnBarCommand(3024), 1);
    EXPECT_EQ(log->deactivate, 1);
    EXPECT_TRUE(floatBars.Bar(0)->window->Container()->isHidden());
}

TEST_F(LoaderQtTest, ToolButtonsActivateAndReleaseTheirTools) {
    // Taken before the trigger, so the tool set and the left group's owner can be compared with
    // the button's own handlers afterwards.
    const tToolButton cube = CQtToolBarWindow::ButtonOf(ToolAction("Cube"));
    CurrentState.params.pluginInstance = nullptr;
    ToolAction("Cube")->trigger();
    EXPECT_TRUE(ToolAction("Cube")->isChecked());
    EXPECT_EQ(CurrentState.toolSet.onLButtonDown, cube.handlers->onLButtonDown);
    EXPECT_EQ(scene.Tools().Owner(OWNER_LEFT), cube.handlers->ownerId);
    ASSERT_EQ(CallTags(), std::vector<int>{FX_TAG_CUBE_PREMODE});
    EXPECT_EQ(log->callInstance[0], module);
    EXPECT_EQ(CurrentState.params.pluginInstance, nullptr);
    EXPECT_GE(toolbox.highlights, 1);

    // Another tool takes the left group: Cube's button comes up, its PostMode runs.
    *log = tToolFixtureLog{};
    // The log was cleared, so the single tag expected here shows that Sphere's activation logs
    // nothing itself and only Cube's release does.
    ToolAction("Sphere")->trigger();
    EXPECT_FALSE(ToolAction("Cube")->isChecked());
    EXPECT_TRUE(ToolAction("Sphere")->isChecked());
    EXPECT_EQ(CallTags(), std::vector<int>{FX_TAG_CUBE_POSTMODE});

    // The push button without handlers runs only its PostMode.
    *log = tToolFixtureLog{};
    ToolAction("Once")->trigger();
    EXPECT_EQ(CallTags(), std::vector<int>{FX_TAG_ONCE_POSTMODE});
    // Sphere stays checked because Once takes no group from it.
    EXPECT_TRUE(ToolAction("Sphere")->isChecked());

    toolBars.ReleaseToolButtons();
    EXPECT_FALSE(ToolAction("Sphere")->isChecked());
}

TEST_F(LoaderQtTest, ReleasingTheBarsDeletesTheirWidgets) {
    // A QPointer turns null once its object is destroyed. No events are processed here, so the
    // widgets have to be deleted within RemoveAll itself; a deferred deletion would leave the
    // pointers set. The fixture's destructor calls RemoveAll again, so it must also work on an
    // emptied set.
    QPointer<QToolBar> toolbar = Toolbar();
    QPointer<QWidget> panel = floatBars.Bar(0)->bar;
    QPointer<QWidget> dock = floatBars.Bar(0)->window->Container();
    toolBars.RemoveAll();
    EXPECT_TRUE(toolbar.isNull());
    floatBars.RemoveAll();
    EXPECT_EQ(log->deactivate, 1);  // hidden bars are unloaded too
    EXPECT_EQ(log->unloadFloatBar, 1);
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(dock.isNull());
}

TEST_F(LoaderQtTest, AFrameBarThatIsNotOwnedSurvivesTheRelease) {
    auto* box = new QWidget(frame);
    box->setWindowTitle("Main ToolBox");
    QPointer<QWidget> guard = box;
    ASSERT_EQ(floatBars.AddFloatBar(box, "Side MenuBar", "", kDefaultFloatBarFolder, platform::programModule(), 1), 1);
    // Index 1, since the fixture's own bar already holds index 0.
    EXPECT_EQ(floatBars.Bar(1)->menuIndex, 1);
    EXPECT_EQ(floatBars.Bar(1)->activate, nullptr);
    floatBars.RemoveAll();
    ASSERT_FALSE(guard.isNull());
    // The box began as a child of the frame, but the release leaves it without a parent. Nothing
    // else will delete it then, so the test does.
    EXPECT_EQ(box->parentWidget(), nullptr);
    delete box;
}

}  // namespace
