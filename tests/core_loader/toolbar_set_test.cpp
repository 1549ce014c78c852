/*
 * Checks how a bar's comment text becomes button tips, and how the tool bar registry adds bars,
 * activates tools and lets go of them. The fixture wires fake menus, bars and a toolbox into the
 * services that the registry works with. Tests fill a fake bar, add it to the registry, then click
 * it or send commands. The effects are read back from the bar, the scene, the global CurrentState
 * and the record in calls, and both globals are reset for each test.
 */
#include <gtest/gtest.h>

#include <list>

#include "core/loader/toolbar_set.h"
#include "core/loader/tooltip_parts.h"
#include "core/scene/scene.h"
#include "core_loader/loader_fakes.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "platform/cursor.h"

using namespace qltest;

namespace {

// The parts are used in rotation. "Cube\nSphere\n" gives Cube, Sphere and a final empty part, so
// button 3 starts again at Cube. In "Cube\nSphere" the last text has no line break and is dropped,
// which leaves Cube and the empty part to alternate.
TEST(TooltipParts, TextsBeforeEachLineBreakThenAnEmptyTipThenAgain) {
    struct Case {
        const char* comment;
        std::vector<std::string> tips;  // of five buttons
    };
    const Case cases[] = {
        {"Cube\nSphere\n", {"Cube", "Sphere", "", "Cube", "Sphere"}},
        {"Cube\nSphere", {"Cube", "", "Cube", "", "Cube"}},  // no break after "Sphere"
        {"", {"", "", "", "", ""}},
        {"\nA\n", {"", "A", "", "", "A"}},
    };
    for (const Case& c : cases) {
        const auto parts = SplitTooltipParts(c.comment);
        for (size_t n = 0; n < c.tips.size(); ++n) EXPECT_EQ(TooltipPart(parts, n), c.tips[n]) << c.comment << " " << n;
    }
}

// Procedures of the test's tools, recording what ran with which instance.
struct Calls {
    std::vector<std::string> names;
    std::vector<QLModule> instances;
};
Calls calls;
// The instance is noted during the call, because activation puts the previous one back afterwards
// and a later look would miss it.
DWORD Record(const char* name, tProcParams* p) {
    calls.names.push_back(name);
    calls.instances.push_back(p->pluginInstance);
    return 0;
}
DWORD ToolLBD(tProcParams* p) { return Record("lbd", p); }
DWORD ToolPreMode(tProcParams* p) { return Record("pre", p); }
DWORD ToolPostMode(tProcParams* p) { return Record("post", p); }
DWORD OtherLBD(tProcParams* p) { return Record("other", p); }

// A made-up handle that the tests only compare, so no module has to be loaded.
QLModule ModuleA() { return reinterpret_cast<QLModule>(static_cast<uintptr_t>(0xA000)); }

class ToolBarSetTest : public ::testing::Test {
protected:
    ToolBarSetTest() {
        // These globals outlive a test, so a tool left active by one would otherwise be seen by
        // the next.
        calls = {};
        hArrowCursor = platform::arrowCursor();
        CurrentState.toolSet = {};
        CurrentState.altToolSet = {};
        menuRoot.AddSub("&View");
        menuRoot.AddSub("&Help");
        // Translates the window text "Primitives" and the tip "Cube". "Sphere" has no entry and
        // must come through unchanged.
        language.LoadText("[branch]{Primitives}\n{Primitive Bar}\n{Cube}{Box}\n[end]\n");
        // Member initialisers run before this body, so the registry was already built when these
        // pointers are filled in. Nothing may be added to it earlier.
        services.plugins = &plugins;
        services.language = &language;
        services.menus = &menus;
        services.mainMenu = &menuRoot;
        services.toolbox = &toolbox;
        services.bars = &bars;
        services.scene = &scene;
    }
    // Runs while the bars and services still exist, since members are destroyed after this body. A
    // test that has already called RemoveAll gets here with an empty registry, so a second call
    // must be harmless.
    ~ToolBarSetTest() override { set.RemoveAll(); }

    // The set is allocated with new and belongs to the registry once its bar is added; RemoveAll
    // deletes it. A null lbd gives a tool without handlers.
    qlmProcsSet* NewTool(tProcedure lbd, tProcedure pre = nullptr, tProcedure post = nullptr) {
        auto* s = new qlmProcsSet{};
        s->leftModule = s->rightModule = ModuleA();
        s->onLButtonDown = lbd;
        s->preMode = pre;
        s->postMode = post;
        return s;
    }
    // A bar: a separator, tool buttons 40-43, button 44 without a set, and a
    // set on id 50 (outside the tool range).
    void MakeBar(FakeToolBar& bar) {
        bar.text = "Primitives";
        bar.Add(0, nullptr);
        for (int id = 40; id <= 43; ++id) bar.Add(id, NewTool(id == 40 ? ToolLBD : OtherLBD), true);
        bar.Add(44, nullptr);
        bar.Add(50, &outsideSet);
    }

    qlmProcsSet outsideSet{};  // on id 50: not a tool button, never deleted
    // Bars outlive the registry.
    FakeToolBar& NewBar() { return barStore.emplace_back(); }
    // A list keeps the references handed out by NewBar valid when further bars are added, which a
    // growing vector would not.
    std::list<FakeToolBar> barStore;
    CPluginManager plugins;
    CLanguageTable language;
    FakeMenuHost menus;
    FakeMenu menuRoot;
    FakeToolbox toolbox;
    FakeBarHost bars;
    CScene scene;
    tFrameServices services;
    // Declared after everything it uses, so it is destroyed first.
    CToolBarSet set{services};
};

TEST_F(ToolBarSetTest, RegistrationNamesTranslatesListsAndGivesTipsAndOwners) {
    FakeToolBar& bar = NewBar();
    MakeBar(bar);
    plugins.counts.toolbars = 2;
    plugins.counts.procIds = 7;
    ASSERT_EQ(set.AddToolBar(bar.Handle(), "Cube\nSphere\n", kDefaultToolBarFolder), 0);

    const ToolBars& r = *set.Bar(0);
    // The record keeps the untranslated name; only the window and the menu item show the
    // translation.
    EXPECT_STREQ(r.name, "Primitives");
    EXPECT_EQ(bar.text, "Primitive Bar");  // the window text is translated
    EXPECT_EQ(r.menuIndex, 2);
    EXPECT_EQ(r.visible, 0);
    EXPECT_EQ(plugins.counts.toolbars, 3);

    FakeMenu* toolBars = menuRoot.Sub("&View")->Sub("Tool Bars");
    ASSERT_NE(toolBars, nullptr);
    ASSERT_EQ(toolBars->items.size(), 1u);
    // The bar count before registration, 2, becomes the menu index, and 3224 + 2 = 3226.
    EXPECT_EQ(toolBars->items[0].id, 3226);
    EXPECT_EQ(toolBars->items[0].text, "Primitive Bar");

    // Tips and owner ids go to tools 40-43 only. The parts Cube, Sphere and empty wrap round at
    // 43, which gets "Box" again. Owner ids count on from 7, giving 8 to 11. The separator, button
    // 44 without a set and id 50 outside the range get neither.
    const std::vector<std::string> tips = {"", "Box", "Sphere", "", "Box", "", ""};
    const std::vector<intptr_t> owners = {0, 8, 9, 10, 11, 0, 0};
    for (size_t i = 0; i < bar.buttons.size(); ++i) {
        EXPECT_EQ(bar.buttons[i].tip, tips[i]) << i;
        if (bar.buttons[i].set) {
            EXPECT_EQ(bar.buttons[i].set->ownerId, owners[i]) << i;
        }
    }
    EXPECT_EQ(plugins.counts.procIds, 11);
}

TEST_F(ToolBarSetTest, OnlyTheFirstHundredBarsGetAMenuItem) {
    FakeToolBar& bar = NewBar();
    bar.text = "Late";
    // Pretends the menu range is used up. The new bar is still registered and counted, but has no
    // item, and the id just past the range is not handled.
    plugins.counts.toolbars = TOOLBAR_COMMAND_COUNT;
    EXPECT_EQ(set.AddToolBar(bar.Handle(), nullptr, kDefaultToolBarFolder), 0);
    EXPECT_EQ(FindMenuOfItem(menus, &menuRoot, TOOLBAR_COMMAND_FIRST + TOOLBAR_COMMAND_COUNT), nullptr);
    EXPECT_EQ(plugins.counts.toolbars, TOOLBAR_COMMAND_COUNT + 1);
    EXPECT_EQ(set.OnBarCommand(TOOLBAR_COMMAND_FIRST + TOOLBAR_COMMAND_COUNT), 0);
}

TEST_F(ToolBarSetTest, CheckedToolButtonActivatesWithItsModuleAndReleasesTheOthers) {
    FakeToolBar& bar = NewBar();
    MakeBar(bar);
    set.AddToolBar(bar.Handle(), "", kDefaultToolBarFolder);
    bar.buttons[2].checked = true;  // another tool's button, still pressed
    // Differs from the tool's own 0xA000, which shows that the click swaps the instance in for the
    // call and then restores 0xB000.
    const QLModule before = reinterpret_cast<QLModule>(static_cast<uintptr_t>(0xB000));
    CurrentState.params.pluginInstance = before;

    // Assigned after registration, so the click has to read the procedure from the button's set at
    // that moment.
    bar.buttons[1].set->preMode = ToolPreMode;
    bar.Click(1);
    EXPECT_TRUE(bar.buttons[1].checked);
    EXPECT_FALSE(bar.buttons[2].checked);
    EXPECT_EQ(CurrentState.toolSet.onLButtonDown, ToolLBD);
    EXPECT_EQ(scene.Tools().Owner(OWNER_LEFT), bar.buttons[1].set->ownerId);
    ASSERT_EQ(calls.names, std::vector<std::string>{"pre"});
    EXPECT_EQ(calls.instances[0], ModuleA());
    EXPECT_EQ(CurrentState.params.pluginInstance, before);
    EXPECT_EQ(toolbox.highlights, 1);
    EXPECT_EQ(toolbox.lastOwners.owners[OWNER_LEFT], bar.buttons[1].set->ownerId);

    // Clicking it again (unchecked now): PostMode only, its groups released.
    bar.buttons[1].set->postMode = ToolPostMode;
    calls = {};
    scene.Tools().SetOwnerCount(OWNER_SLOTS);
    bar.Click(1);
    EXPECT_FALSE(bar.buttons[1].checked);
    // preMode is still set, so the list also proves that it does not run on release.
    EXPECT_EQ(calls.names, std::vector<std::string>{"post"});
    EXPECT_EQ(CurrentState.toolSet.onLButtonDown, nullptr);
    EXPECT_EQ(scene.Tools().Owner(OWNER_LEFT), 0);
}

TEST_F(ToolBarSetTest, PushButtonWithoutHandlersRunsOnlyItsPreModeAndStaysUp) {
    FakeToolBar& bar = NewBar();
    bar.text = "Once";
    bar.Add(40, NewTool(nullptr, ToolPreMode, ToolPostMode), true);
    set.AddToolBar(bar.Handle(), "", kDefaultToolBarFolder);
    bar.Click(0);  // checkable: now checked
    // postMode is set as well, and must not run on this click.
    EXPECT_EQ(calls.names, std::vector<std::string>{"pre"});
    // A push button (not checkable) calls only PostMode.
    bar.buttons[0].checkable = false;
    // Clears the state left by the first click, so that the push button starts up.
    bar.buttons[0].checked = false;
    calls = {};
    bar.Click(0);
    bar.Click(0);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"post", "post"}));
}

TEST_F(ToolBarSetTest, CustomButtonCommandNeedsThePointOnTheButton) {
    FakeToolBar& bar = NewBar();
    MakeBar(bar);
    bar.buttons[1].rect = {100, 10, 120, 30};
    set.AddToolBar(bar.Handle(), "", kDefaultToolBarFolder);
    // OnCustomButton is called without a click, so the test sets the checked state that a click
    // would have left.
    bar.buttons[1].checked = true;
    EXPECT_EQ(set.OnCustomButton({50, 20}, 40), 0);
    EXPECT_EQ(set.OnCustomButton({110, 20}, 41), 0);  // another id
    // The point lies within 100-120 across and 10-30 down, and the id is the button's own. The two
    // calls above each fail one of these conditions.
    EXPECT_EQ(set.OnCustomButton({110, 20}, 40), 1);
    EXPECT_EQ(CurrentState.toolSet.onLButtonDown, ToolLBD);
}

TEST_F(ToolBarSetTest, ReleaseOtherToolButtonsKeepsOwnersAndOnlyTouchesToolsWithHandlers) {
    FakeToolBar& bar = NewBar();
    MakeBar(bar);
    bar.Add(45, NewTool(nullptr, ToolPreMode), true, true);  // no handlers
    set.AddToolBar(bar.Handle(), "", kDefaultToolBarFolder);
    for (auto& b : bar.buttons) b.checked = true;

    tOwnerList owners;
    owners.count = OWNER_SLOTS;
    // Index 3 is id 42, as the separator takes index 0. A match in any slot keeps a button down,
    // even the right one for a tool with only a left handler.
    owners.owners[OWNER_RIGHT] = bar.buttons[3].set->ownerId;
    set.ReleaseOtherToolButtons(owners);
    std::vector<bool> checked;
    for (auto& b : bar.buttons) checked.push_back(b.checked);
    // separator, 40, 41, 42 (an owner), 43, 44 (no set), 50 (no tool id), 45 (no handlers)
    EXPECT_EQ(checked, (std::vector<bool>{true, false, false, true, false, true, true, true}));

    // With all owners zero, 42 is no longer protected and comes up too.
    set.ReleaseOtherToolButtons(tOwnerList{OWNER_SLOTS, {}});
    EXPECT_FALSE(bar.buttons[3].checked);
}

TEST_F(ToolBarSetTest, BarCommandShowsAndHidesWithTheMenuCheck) {
    FakeToolBar& bar = NewBar();
    bar.text = "Main ToolBar";
    set.AddToolBar(bar.Handle(), "", kDefaultToolBarFolder, 1);
    FakeMenu::Item& item = menuRoot.Sub("&View")->Sub("Tool Bars")->items[0];
    EXPECT_EQ(set.OnBarCommand(3224), 1);
    EXPECT_TRUE(bar.shown);
    EXPECT_TRUE(item.checked);
    EXPECT_EQ(set.Bar(0)->visible, 1);
    // The result 1 means the command was handled, not that the bar is visible: hiding returns it
    // as well.
    EXPECT_EQ(set.OnBarCommand(3224), 1);
    EXPECT_FALSE(bar.shown);
    EXPECT_FALSE(item.checked);
    EXPECT_EQ(set.OnBarCommand(3225), 0);
}

TEST_F(ToolBarSetTest, RemoveAllDeletesSetsAndOwnedWindowsOnly) {
    FakeToolBar& owned = NewBar();
    FakeToolBar& frameBar = NewBar();
    MakeBar(owned);
    frameBar.text = "Main ToolBar";
    set.AddToolBar(owned.Handle(), "", kDefaultToolBarFolder);
    // The last argument, 1, makes RemoveAll leave this window alive and only forget it, unlike the
    // bar added above.
    set.AddToolBar(frameBar.Handle(), "", kDefaultToolBarFolder, 1);
    set.RemoveAll();  // the sets are deleted here (the sanitizer sees leaks)
    EXPECT_EQ(set.Count(), 0);
    EXPECT_TRUE(owned.destroyed);
    EXPECT_FALSE(frameBar.destroyed);
    EXPECT_TRUE(frameBar.forgotten);
    // The click handler is gone, so a later click on the bar cannot reach a deleted set.
    EXPECT_FALSE(static_cast<bool>(owned.click));
}

}  // namespace
