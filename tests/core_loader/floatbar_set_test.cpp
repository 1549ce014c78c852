/*
 * Checks the float bar set against a real plug-in module whose exports record their calls, while
 * menus and windows are plain fakes. A bar is registered first, which binds its exports and adds a
 * menu item. Showing it activates it, and from then on hook calls reach it. RemoveAll ends this
 * path with deactivation and the unload call. The tests read the results from the fixture's log,
 * the fake menu tree and the flags of the fake bars.
 */
#include <gtest/gtest.h>

#include "core/loader/floatbar_set.h"
#include "core_loader/loader_fakes.h"
#include "core_loader/tool_fixture.h"
#include "dravel/state.h"
#include "sdk/eventlists.h"
#include "sdk/results.h"

using namespace qltest;

namespace {

// The float bar's hooks and entries come from the tool fixture's exports
// (prefix "SnapPanel").
class FloatBarSetTest : public ::testing::Test {
protected:
    // The bar's text, the braces in the language text and the name given to AddFloatBar must all
    // read "Snap Panel", since caption and menu text are looked up by it and become "Snapping".
    // The View menu must exist too, as the bar's submenu is expected there.
    FloatBarSetTest() {
        module = platform::loadModule(ToolFixtureFolder() + "toolfixture.qlp");
        log = module ? ResetFixtureLog(module) : nullptr;
        menuRoot.AddSub("&View");
        menuRoot.AddSub("&Help");
        language.LoadText("[branch]{Snap Panel}\n{Snapping}\n[end]\n");
        services.plugins = &plugins;
        services.language = &language;
        services.menus = &menus;
        services.mainMenu = &menuRoot;
        services.bars = &bars;
        panel.text = "Snap Panel";
    }
    ~FloatBarSetTest() override {
        // RemoveAll calls Deactivate and OnUnloadFloatBar inside the module, so it has to run
        // before the module is unloaded.
        set.RemoveAll();
        if (module) platform::unloadModule(module);
    }
    // The constructor can't stop a test with a fatal assertion. When the module fails to load, log
    // stays null and this check ends the test before its body uses it.
    void SetUp() override { ASSERT_NE(log, nullptr); }

    int AddPanel(FakeFloatBar& bar, int notOwned = 0) {
        return set.AddFloatBar(bar.Handle(), "Snap Panel", "Snapping options", kDefaultFloatBarFolder, module,
                               notOwned);
    }
    // Only the first log->calls entries of callTag are filled, so the copy stops there.
    std::vector<int> CallTags() const { return {log->callTag, log->callTag + log->calls}; }

    QLModule module = nullptr;
    tToolFixtureLog* log = nullptr;
    CPluginManager plugins;
    CLanguageTable language;
    FakeMenuHost menus;
    FakeMenu menuRoot;
    FakeBarHost bars;
    tFrameServices services;
    FakeFloatBar panel;
    FakeFloatBar second;
    // Declared last, so it is destroyed first, while the services and the fake bars it works with
    // still exist.
    CFloatBarSet set{services};
};

TEST_F(FloatBarSetTest, RegistrationBindsEntriesByTheValidatedNameAndListsTheBar) {
    // Starting the counter at 4 shows that it supplies the index: the bar gets menuIndex 4, the
    // counter moves to 5, and the menu command becomes 3024 + 4 = 3028.
    plugins.counts.floatBarIds = 4;
    ASSERT_EQ(AddPanel(panel), 0);
    const DialogBars& r = *set.Bar(0);
    EXPECT_STREQ(r.name, "Snap Panel");
    EXPECT_EQ(panel.tip, "Snapping options");
    EXPECT_EQ(panel.caption, "Snapping");  // TranslateDialog with the bar's name
    EXPECT_EQ(r.module, module);
    EXPECT_EQ(r.visible, 0);
    EXPECT_EQ(r.menuIndex, 4);
    EXPECT_EQ(plugins.counts.floatBarIds, 5);
    EXPECT_EQ(r.activate, FixtureExport<tProcedure>(module, "SnapPanelActivate"));
    EXPECT_EQ(r.deactivate, FixtureExport<tProcedure>(module, "SnapPanelDeactivate"));
    EXPECT_EQ(r.onUnloadFloatBar, FixtureExport<tProcedure>(module, "SnapPanelOnUnloadFloatBar"));
    // The expected export name is the validated prefix plus the suffix from the order table, so a
    // hook stored in the wrong slot shows up here.
    for (int h = 0; h < FLOATBAR_HOOK_COUNT; ++h)
        EXPECT_EQ(r.hooks[h],
                  FixtureExport<tProcedure>(module, (std::string("SnapPanel") + kFloatBarHookOrder[h].suffix).c_str()))
            << kFloatBarHookOrder[h].suffix;

    FakeMenu* floatBars = menuRoot.Sub("&View")->Sub("Float Bars");
    ASSERT_NE(floatBars, nullptr);
    EXPECT_EQ(floatBars->items.at(0).id, 3028);
    EXPECT_EQ(floatBars->items.at(0).text, "Snapping");
    // The new submenu goes inside View, so the top level of the menu must stay as it was.
    EXPECT_EQ(menuRoot.Texts(), (std::vector<std::string>{"&View", "&Help"}));
}

TEST_F(FloatBarSetTest, HooksRunForTheirBitsInTheFixedOrderWithTheBarsModule) {
    AddPanel(panel);
    tProcParams& params = CurrentState.params;
    // A marker handle that is only compared, never used as a module. It shows that CallHooks puts
    // the previous instance back.
    const QLModule before = reinterpret_cast<QLModule>(static_cast<uintptr_t>(0xB000));
    params.pluginInstance = before;

    // Hidden: nothing runs.
    EXPECT_EQ(set.CallHooks(HM_LBUTTONDOWN), 0u);
    // The bar is registered but not yet shown, so its bound hooks must stay silent.
    EXPECT_EQ(log->calls, 0);

    set.ShowBar(0, true);
    EXPECT_EQ(log->activate, 1);
    // The result is the OR of what the hooks returned, PR_STOP included. The order of the bits in
    // the argument has no influence on the order of the calls.
    EXPECT_EQ(set.CallHooks(HM_KEYDOWN | HM_MOUSEMOVE | HM_LBUTTONUP | HM_LBUTTONDOWN | HM_RBUTTONDOWN, &params),
              PR_STOP | 0x10u | 0x2u | 0x1u);
    // The fixture has no "OnSceneRBD"; LBU runs before the moves, the key last.
    EXPECT_EQ(CallTags(), (std::vector<int>{HM_LBUTTONDOWN, HM_LBUTTONUP, HM_MOUSEMOVE, HM_KEYDOWN}));
    // During every call pluginInstance must name the bar's own module, and afterwards the marker
    // must be back.
    for (int i = 0; i < log->calls; ++i) EXPECT_EQ(log->callInstance[i], module);
    EXPECT_EQ(params.pluginInstance, before);

    *log = tToolFixtureLog{};
    // Called without parameters this time. Scene changed still runs before scene rebuild, although
    // the mask names them the other way round.
    EXPECT_EQ(set.CallHooks(HM_SCENE_REBUILD | HM_SCENE_CHANGED | HM_MODE_CHANGED | HM_DEVICE_CHANGED),
              0x100u | 0x200u | 0x400u | 0x800u);
    EXPECT_EQ(CallTags(), (std::vector<int>{HM_SCENE_CHANGED, HM_SCENE_REBUILD, HM_MODE_CHANGED, HM_DEVICE_CHANGED}));

    // Bits without a hook (the wire render among them) call nothing.
    *log = tToolFixtureLog{};
    EXPECT_EQ(set.CallHooks(HM_WIRE_RENDER | HM_STARTUP | HM_CLOSE), 0u);
    EXPECT_EQ(log->calls, 0);
    EXPECT_EQ(params.pluginInstance, before);
}

TEST_F(FloatBarSetTest, EveryShownBarIsCalledInRegistrationOrder) {
    second.text = "Second";
    AddPanel(panel);
    // Both bars bind the exports of the same module, so the log adds their calls together.
    set.AddFloatBar(second.Handle(), "Snap Panel", "", kDefaultFloatBarFolder, module);
    set.ShowBar(0, true);
    set.ShowBar(1, true);
    set.ShowBar(1, true);  // already shown: no second Activate
    EXPECT_EQ(log->activate, 2);
    // Two bars returning 0x10 still OR to 0x10, so only the call count shows that both ran.
    EXPECT_EQ(set.CallHooks(HM_MOUSEMOVE), 0x10u);
    EXPECT_EQ(log->calls, 2);
    set.ShowBar(0, false);
    EXPECT_EQ(log->deactivate, 1);
    *log = tToolFixtureLog{};
    set.CallHooks(HM_MOUSEMOVE);
    // Bar 0 is hidden now, which leaves one call, from bar 1.
    EXPECT_EQ(log->calls, 1);
}

TEST_F(FloatBarSetTest, BarCommandTogglesActivationWindowAndCheck) {
    AddPanel(panel);
    // The reference stays valid because nothing adds to this menu after the registration.
    FakeMenu::Item& item = menuRoot.Sub("&View")->Sub("Float Bars")->items.at(0);
    // The counter started at 0, so the first bar answers to 3024. One command shows the bar,
    // activates it and sets the check; the same command again undoes all three.
    EXPECT_EQ(set.OnBarCommand(3024), 1);
    EXPECT_TRUE(panel.shown);
    EXPECT_TRUE(item.checked);
    EXPECT_EQ(log->activate, 1);
    EXPECT_EQ(set.OnBarCommand(3024), 1);
    EXPECT_FALSE(panel.shown);
    EXPECT_FALSE(item.checked);
    EXPECT_EQ(log->deactivate, 1);
    EXPECT_EQ(set.OnBarCommand(3025), 0);  // beyond the counter
    // One below the first command, so it belongs to no bar and is reported as not handled.
    EXPECT_EQ(set.OnBarCommand(3023), 0);
}

TEST_F(FloatBarSetTest, BarsBeyondTwoHundredGetNoCommandOfTheToolbars) {
    // The next index is the first one past the command range, so first + count must not turn up in
    // any menu. The counter still goes up by one.
    plugins.counts.floatBarIds = FLOATBAR_COMMAND_COUNT;
    AddPanel(panel);
    EXPECT_EQ(FindMenuOfItem(menus, &menuRoot, FLOATBAR_COMMAND_FIRST + FLOATBAR_COMMAND_COUNT), nullptr);
    EXPECT_EQ(plugins.counts.floatBarIds, FLOATBAR_COMMAND_COUNT + 1);
}

TEST_F(FloatBarSetTest, RemoveAllUnloadsEveryBarAndDeletesOnlyOwnedWindows) {
    FakeFloatBar& frameBar = second;
    frameBar.text = "Main ToolBox";
    AddPanel(panel);  // hidden
    // The set doesn't own this window: removing the bar drops the wrapper, which sets forgotten,
    // but must not destroy the widget.
    AddPanel(frameBar, /*notOwned=*/1);
    set.ShowBar(1, true);
    set.RemoveAll();
    EXPECT_EQ(set.Count(), 0);
    // The first bar was never shown, yet it gets its Deactivate as well, so the count is 2 and not
    // 1.
    EXPECT_EQ(log->deactivate, 2);  // shown or not
    EXPECT_EQ(log->unloadFloatBar, 2);
    EXPECT_TRUE(panel.destroyed);
    EXPECT_FALSE(frameBar.destroyed);
    EXPECT_TRUE(frameBar.forgotten);
}

}  // namespace
