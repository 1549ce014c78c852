/*
 * Runs the procedure loader on real plug-in modules and checks where each exported procedure ends
 * up. A test first probes a plug-in file, which adds its record to the plug-in manager, and then
 * calls Load. The loader spreads the procedures over toolbox buttons, main and pop-up menu items,
 * and the scene's event lists, and asks for bars. Handlers are compared with the module's exports,
 * and the fixture's log tells which OnLoad and OnAdd functions ran.
 */
#include <gtest/gtest.h>

#include "core/loader/proc_loader.h"
#include "core/scene/scene.h"
#include "core_loader/loader_fakes.h"
#include "core_loader/tool_fixture.h"
#include "dravel/global.h"
#include "dravel/names.h"
#include "dravel/state.h"
#include "platform/cursor.h"
#include "sdk/eventlists.h"
#include "support/scripted_prompts.h"

using qlm::CMenuProcTable;
using qlm::CProcedureLoader;

using namespace qltest;

namespace {

// The loader over the tool fixture, without widgets: menus, toolbox and bars
// are recording stand-ins, so the fixture builds no toolbar or float bar.
class LoaderTest : public ::testing::Test {
protected:
    LoaderTest() {
        // Procedures without cursor exports fall back to this global, so it needs a real value
        // before anything is loaded.
        hArrowCursor = platform::arrowCursor();
        // The state is global and may still hold what an earlier test left, so the instance is
        // cleared.
        CurrentState.params.pluginInstance = nullptr;
        menuRoot.AddSub("&File");
        menuRoot.AddSub("&View")->Add(59393, "&Status Bar");
        // Help comes last on purpose: a new top-level menu is expected to be inserted before it.
        menuRoot.AddSub("&Help");
        popupRoot.Add(4432, "Enabled");
        services.plugins = &plugins;
        services.language = &language;
        services.menus = &menus;
        services.mainMenu = &menuRoot;
        services.popupMenu = &popupRoot;
        services.toolbox = &toolbox;
        services.bars = &bars;
        services.scene = &scene;
    }

    // Probes the fixture file and resets its call record.
    sPlugin* Probe(const char* file) {
        // Null tells the test that the plug-in was not accepted, which is why the tests assert on
        // the result first.
        if (!plugins.ProbePlugin(ToolFixtureFolder(), file)) return nullptr;
        // A newly accepted plug-in stands at the end of the list.
        sPlugin* record = plugins.Plugin(plugins.Count() - 1);
        // Without a loaded module there is no log to reset, and log keeps its earlier value.
        if (record->module) log = ResetFixtureLog(record->module);
        return record;
    }
    void Load() { loader.LoadPluginProcs(); }
    // Always the first plug-in, so a successful Probe has to come before this and before Export.
    QLModule Module() { return plugins.Plugin(0)->module; }
    tProcedure Export(const char* name) { return FixtureExport<tProcedure>(Module(), name); }

    CPluginManager plugins;  // first: the plug-ins unload last
    CLanguageTable language;
    FakeMenuHost menus;
    FakeMenu menuRoot;
    FakeMenu popupRoot;
    FakeToolbox toolbox;
    FakeBarHost bars;
    CScene scene;
    // Built before the constructor body fills in its pointers. The loader must see later changes
    // to it, as when a test sets the toolbox to null after construction.
    tFrameServices services;
    CToolBarSet toolBars{services};
    CFloatBarSet floatBars{services};
    // The two tables number their items from separate bases, 1024 for the main menu and 2024 for
    // the pop-up menu, so a command id also tells which table it belongs to.
    CMenuProcTable mainProcs{MAINMENU_COMMAND_FIRST};
    CMenuProcTable popupProcs{POPUPMENU_COMMAND_FIRST};
    CProcedureLoader loader{services, toolBars, floatBars, mainProcs, popupProcs};
    tToolFixtureLog* log = nullptr;
};

TEST_F(LoaderTest, ToolboxButtonsCarryTheirBoundHandlerSets) {
    ASSERT_NE(Probe("toolfixture.qlp"), nullptr);
    Load();
    EXPECT_EQ(scene.Tools().Owners().count, OWNER_SLOTS);
    // Fatal, because the lines below index the vector directly.
    ASSERT_EQ(toolbox.buttons.size(), 2u);

    const FakeToolbox::Button& move = toolbox.buttons[0];
    EXPECT_EQ(move.folder, "&Tools\\Modify");
    EXPECT_EQ(move.label, "Move Object...");
    EXPECT_EQ(move.hint, "Moves objects");
    EXPECT_TRUE(move.toggleable);
    const qlmProcsSet& m = *move.set;
    EXPECT_EQ(m.leftModule, Module());
    EXPECT_EQ(m.rightModule, Module());
    EXPECT_EQ(m.alternate, 0);
    // Owner ids are handed out in loading order from 1, so Move gets 1, Spin gets 2, and procIds
    // ends at 2.
    EXPECT_EQ(m.ownerId, 1);
    EXPECT_EQ(m.onLButtonDown, Export("MoveObjectOnLButtonDown"));
    EXPECT_EQ(m.onMouseMoveLBD, Export("MoveObjectOnMouseMoveLBD"));
    EXPECT_EQ(m.onLButtonUp, Export("MoveObjectOnLButtonUp"));
    EXPECT_EQ(m.preMode, Export("MoveObjectPreMode"));
    EXPECT_EQ(m.postMode, Export("MoveObjectPostMode"));
    EXPECT_EQ(m.undo, Export("MoveObjectUndo"));
    EXPECT_EQ(m.undoRelease, Export("MoveObjectUndoRelease"));
    EXPECT_EQ(m.createRedo, Export("MoveObjectCreateRedo"));
    // The procedure has no right-button handler, so both the handler slot and the right undo slot
    // stay empty.
    EXPECT_EQ(m.onRButtonDown, nullptr);
    EXPECT_EQ(m.rbdUndo, nullptr);
    // Only the two cursors the fixture exports for this tool differ from the arrow; the other
    // seven slots must hold the default and not null.
    EXPECT_EQ(m.cursorIdle, FixtureCursor());
    EXPECT_EQ(m.cursorLeft, FixtureCursor());
    for (QLCursor c : {m.cursorIdleShift, m.cursorIdleCtrl, m.cursorLeftShift, m.cursorLeftCtrl, m.cursorRight,
                       m.cursorRightShift, m.cursorRightCtrl})
        EXPECT_EQ(c, hArrowCursor);

    // A push button for the Alt set; with a right-button handler the plain
    // "Undo" takes the right undo slot over "RBDUndo".
    const FakeToolbox::Button& spin = toolbox.buttons[1];
    EXPECT_EQ(spin.label, "Spin");
    EXPECT_FALSE(spin.toggleable);
    EXPECT_EQ(spin.hint, "");
    EXPECT_EQ(spin.set->alternate, 1);
    EXPECT_EQ(spin.set->ownerId, 2);
    EXPECT_EQ(spin.set->onRButtonDown, Export("SpinOnRButtonDown"));
    // Spin's undo goes to the right-button slot, and the left one must then stay empty.
    EXPECT_EQ(spin.set->rbdUndo, Export("SpinUndo"));
    EXPECT_EQ(spin.set->undo, nullptr);
    EXPECT_EQ(spin.set->cursorIdle, hArrowCursor);
    EXPECT_EQ(plugins.counts.procIds, 2);
    // Only a lower bound: the number of refreshes is not part of what is checked.
    EXPECT_GE(toolbox.refreshes, 1);
}

TEST_F(LoaderTest, MenuItemsGetTheirIdsBranchesAndStates) {
    ASSERT_NE(Probe("toolfixture.qlp"), nullptr);
    Load();
    // "&Tools" is made before Help; the fixture's main-menu procedures get
    // 1024 onwards in procedure order; a separator takes no id.
    EXPECT_EQ(menuRoot.Texts(), (std::vector<std::string>{"&File", "&View", "&Tools", "&Help"}));
    FakeMenu* pivot = menuRoot.Sub("&Tools")->Sub("Pivot");
    ASSERT_NE(pivot, nullptr);
    // The submenu holds 1024, a separator and 1026. The missing 1025 went to Show Grid in another
    // menu, as ids follow the order of the procedures and not the menus.
    ASSERT_EQ(pivot->items.size(), 3u);
    EXPECT_EQ(pivot->items[0].id, 1024);
    EXPECT_EQ(pivot->items[0].text, "Center Pivot");
    EXPECT_TRUE(pivot->items[0].enabled);
    EXPECT_EQ(pivot->items[1].id, MENU_ID_SEPARATOR);
    EXPECT_EQ(pivot->items[2].id, 1026);
    EXPECT_EQ(pivot->items[2].text, "Snap Pivot");
    EXPECT_FALSE(pivot->items[2].enabled);  // OnLoad without PR_MENU_ENABLED

    // The View menu was there before loading, so the item must join it and not open a second one.
    FakeMenu::Item* grid = menuRoot.Sub("&View")->Find("Show Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->id, 1025);
    EXPECT_TRUE(grid->checkable);
    // Both the enabled and the checked state are in place right after loading, before any command
    // was sent.
    EXPECT_TRUE(grid->checked);
    EXPECT_TRUE(grid->enabled);

    // The separator takes no place in the table, so the count is 3.
    ASSERT_EQ(mainProcs.Count(), 3);
    EXPECT_EQ(plugins.counts.mainMenuProcs, 3);
    const tMenuProc& g = *mainProcs.Find(1025);
    EXPECT_EQ(g.plugin, 0);
    EXPECT_EQ(g.itemType, MI_CHECK);
    EXPECT_EQ(g.name, "ShowGrid");
    EXPECT_EQ(g.onLoad, Export("ShowGridOnLoad"));
    EXPECT_EQ(g.unload, Export("ShowGridUnload"));
    EXPECT_EQ(g.activate, Export("ShowGridActivate"));
    EXPECT_EQ(g.deactivate, Export("ShowGridDeactivate"));
    // Find takes the command id, while At, used further down, takes the position in the table.
    EXPECT_EQ(mainProcs.Find(1024)->itemType, MI_COMMAND);

    // The pop-up item: its own table and ids, and no OnLoad at loading.
    FakeMenu* view = popupRoot.Sub("View");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->items.size(), 1u);
    EXPECT_EQ(view->items[0].id, 2024);
    EXPECT_EQ(view->items[0].text, "Frame Selection");
    ASSERT_EQ(popupProcs.Count(), 1);
    EXPECT_EQ(plugins.counts.popupProcs, 1);
    // The function is bound but not yet called, which the log's count of 0 confirms.
    EXPECT_EQ(popupProcs.Find(2024)->onLoad, Export("FrameSelectionOnLoad"));
    EXPECT_EQ(log->popupOnLoad, 0);
}

TEST_F(LoaderTest, LabelsAndHintsAreTranslatedInTheFoldersBranch) {
    // In an entry the first text is the key, the second the label, and the text after the braces
    // the hint. The branch is written without the "&" of the folder name, so "Tools\Modify" serves
    // "&Tools\Modify".
    language.LoadText(
        "[branch]{Tools\\Modify}\n{Move Object...}{Move}Drags the marked objects\n{Spin}{Turn}\n[end]\n"
        "[branch]{Tools\\Pivot}\n{Center Pivot}{Pivot to Centre}\n[end]\n");
    ASSERT_NE(Probe("toolfixture.qlp"), nullptr);
    Load();
    ASSERT_EQ(toolbox.buttons.size(), 2u);
    EXPECT_EQ(toolbox.buttons[0].label, "Move");
    EXPECT_EQ(toolbox.buttons[0].hint, "Drags the marked objects");  // the third text wins over the comment
    EXPECT_EQ(toolbox.buttons[1].label, "Turn");
    // The entry for Spin has no third text, so its hint stays empty.
    EXPECT_EQ(toolbox.buttons[1].hint, "");
    EXPECT_EQ(menuRoot.Sub("&Tools")->Sub("Pivot")->items.at(0).text, "Pivot to Centre");
}

TEST_F(LoaderTest, ResidentProceduresJoinTheListsOfTheirMasks) {
    ASSERT_NE(Probe("toolfixture.qlp"), nullptr);
    Load();
    CProcsListSet& lists = *scene.Lists();
    // Counts the list entries and not the procedures, to compare with the number of OnAdd calls at
    // the end.
    int added = 0;
    for (const tFixtureResident& r : kFixtureResidents) {
        // The lists store the validated name, and the exports are built on the same one, so both
        // lookups have to use it.
        const std::string name = GetValidProcName(r.name);
        // Strips the place type and leaves only the bits that choose event lists.
        const DWORD mask = r.place & PT_MASK_RESIDENT;
        for (int list = 0; list < EVENT_LIST_COUNT; ++list) {
            // A procedure joins every list whose bits meet its mask, but only if the module
            // exports entries for it.
            const bool expected = r.hasEntries && (mask & kEventListMask[list]) != 0;
            const int at = lists.lists[list].Find(name.c_str());
            EXPECT_EQ(at >= 0, expected) << r.name << " in list " << list;
            // Missing here is correct or already reported above; either way there is no entry to
            // examine.
            if (at < 0) continue;
            ++added;
            const tResidentProc& proc = *lists.lists[list].Get(at);
            EXPECT_EQ(proc.pre, Export((name + "Pre").c_str()));
            EXPECT_EQ(proc.post, Export((name + "Post").c_str()));
            EXPECT_EQ(proc.onAdd, Export((name + "OnAdd").c_str()));
            EXPECT_EQ(proc.module, Module());
        }
    }
    // OnAdd runs once for each list joined, so a procedure in three lists, like ResClose, counts
    // three times.
    EXPECT_EQ(log->residentOnAdd, added);
    // The cases of the table spelled out.
    auto listsOf = [&](const char* name) {
        std::vector<int> in;
        // Goes through the lists in rising order, so the expected vectors have to name them in
        // that order too.
        for (int list = 0; list < EVENT_LIST_COUNT; ++list)
            if (lists.lists[list].Find(name) >= 0) in.push_back(list);
        return in;
    };
    EXPECT_EQ(listsOf("ResStartup"), std::vector<int>{EL_STARTUP});
    EXPECT_EQ(listsOf("ResDocs"), (std::vector<int>{EL_NEW_DOCUMENT, EL_LOAD_DOCUMENT}));
    EXPECT_EQ(listsOf("ResClose"), (std::vector<int>{EL_NEW_DOCUMENT, EL_LOAD_DOCUMENT, EL_CLOSE}));
    EXPECT_EQ(listsOf("ResMenuStartup"), std::vector<int>{EL_STARTUP});
    EXPECT_EQ(listsOf("ResBoxClick"), std::vector<int>{EL_LBUTTONDOWN});
    // Having a name or a place is not enough: without event bits, or without entries, a procedure
    // joins no list.
    EXPECT_TRUE(listsOf("ResPlaceBits").empty());
    EXPECT_TRUE(listsOf("ResNoEntry").empty());
    // Place types are compared exactly: these are no menu item, no button.
    EXPECT_EQ(FindMenuOfItem(menus, &menuRoot, 1027), nullptr);
    EXPECT_EQ(toolbox.Find("Res Box Click"), nullptr);
}

TEST_F(LoaderTest, BarsWithoutWidgetsAreAskedForButNotRegistered) {
    ASSERT_NE(Probe("toolfixture.qlp"), nullptr);
    Load();
    // Each load function ran once. The fixture gave no widget back, so nothing is registered
    // below.
    EXPECT_EQ(log->toolbarOnLoad, 1);
    EXPECT_EQ(log->onLoadToolBar, 1);
    EXPECT_EQ(log->floatBarOnLoad, 1);
    EXPECT_EQ(log->onLoadFloatBar, 1);
    EXPECT_EQ(log->barHostResources, Module());
    EXPECT_EQ(toolBars.Count(), 0);
    EXPECT_EQ(floatBars.Count(), 0);
}

TEST_F(LoaderTest, MissingOptionalExportsTakeTheDefaults) {
    sPlugin* bare = Probe("toolfixture_bare.qlp");
    ASSERT_NE(bare, nullptr);
    // The mark is 1 after probing and must be 0 once the toolbox holds a handler set from this
    // module.
    EXPECT_EQ(bare->dynamic, 1);
    Load();
    // No ButtonPressType: a toggle button for the normal set; no cursors: arrows.
    ASSERT_EQ(toolbox.buttons.size(), 1u);
    const FakeToolbox::Button& tool = toolbox.buttons[0];
    EXPECT_TRUE(tool.toggleable);
    EXPECT_EQ(tool.set->alternate, 0);
    for (QLCursor* c : {&tool.set->cursorIdle, &tool.set->cursorIdleShift, &tool.set->cursorIdleCtrl,
                        &tool.set->cursorLeft, &tool.set->cursorLeftShift, &tool.set->cursorLeftCtrl,
                        &tool.set->cursorRight, &tool.set->cursorRightShift, &tool.set->cursorRightCtrl})
        EXPECT_EQ(*c, hArrowCursor);
    // No MenuItemType: a plain command.
    ASSERT_EQ(mainProcs.Count(), 1);
    // No item type is exported, so the command type is the default in the main and pop-up tables
    // alike.
    EXPECT_EQ(mainProcs.At(0)->itemType, MI_COMMAND);
    EXPECT_FALSE(menuRoot.Sub("&Tools")->items.at(0).checkable);
    EXPECT_EQ(popupProcs.At(0)->itemType, MI_COMMAND);
    // The toolbox keeps a handler set that points into the plug-in: it stays loaded.
    EXPECT_EQ(bare->dynamic, 0);
    ASSERT_NE(bare->module, nullptr);
    // Checked with the platform as well, since a module handle in the record doesn't prove that
    // the file is still loaded.
    EXPECT_TRUE(platform::isModuleLoaded(bare->path));
    EXPECT_EQ(tool.set->onLButtonDown, FixtureExport<tProcedure>(bare->module, "BareToolOnLButtonDown"));
}

TEST_F(LoaderTest, MenuTableHoldsAThousandProcedures) {
    sPlugin* record = Probe("toolfixture.qlp");
    ASSERT_NE(record, nullptr);
    // Has to come after probing, which loads the module, and before Load, which asks the module
    // for its procedures.
    FixtureExport<tFixtureExtraProc>(record->module, "FixtureSetExtraItems")(1000);
    Load();
    EXPECT_EQ(mainProcs.Count(), MENU_PROC_CAPACITY);
    EXPECT_EQ(plugins.counts.mainMenuProcs, MENU_PROC_CAPACITY);
    FakeMenu* extra = menuRoot.Sub("&Extra");
    ASSERT_NE(extra, nullptr);
    // The fixture's own three menu procedures come first and take three places. The extra ones get
    // the rest, and those left without a place in the table get no menu item either.
    EXPECT_EQ(extra->items.size(), static_cast<size_t>(MENU_PROC_CAPACITY - 3));
    // The last id is first + capacity - 1. One more item would reach the first id of the pop-up
    // table, so the next check looks for that id in the main menu.
    EXPECT_EQ(extra->items.back().id, MAINMENU_COMMAND_FIRST + MENU_PROC_CAPACITY - 1);
    EXPECT_EQ(FindMenuOfItem(menus, &menuRoot, POPUPMENU_COMMAND_FIRST), nullptr);
    // The pop-up table is not touched by the overflow.
    EXPECT_EQ(popupProcs.Count(), 1);
}

TEST_F(LoaderTest, WithoutToolboxOrMenuNothingIsLoaded) {
    // Collects the message texts, so it must exist before Load shows the first one.
    ScriptedPrompts prompts;
    ASSERT_NE(Probe("toolfixture.qlp"), nullptr);
    services.toolbox = nullptr;
    Load();
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{kNoMenuOrToolboxText});
    // Still the three menus of the constructor: the loader must give up before it adds "&Tools".
    EXPECT_EQ(menuRoot.items.size(), 3u);
    EXPECT_EQ(mainProcs.Count(), 0);
    // Resident procedures need neither menu nor toolbox, but they are held back as well.
    EXPECT_EQ(scene.Lists()->lists[EL_STARTUP].Count(), 0);

    // The toolbox is put back so that the missing main menu alone causes the second refusal.
    services.toolbox = &toolbox;
    services.mainMenu = nullptr;
    Load();
    // The texts add up over both calls, one message for each.
    EXPECT_EQ(prompts.texts().size(), 2u);
    EXPECT_TRUE(toolbox.buttons.empty());
}

}  // namespace
