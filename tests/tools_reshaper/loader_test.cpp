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

namespace {

// A main menu with nothing in it: the reshaper places no menu items.
class EmptyMenus : public IMenuHost {
public:
    // Reporting no items means there is no valid index to ask about, so the lookups below need
    // only neutral answers.
    int ItemCount(tMenuHandle) override { return 0; }
    int ItemId(tMenuHandle, int) override { return MENU_ID_SEPARATOR; }
    std::string ItemText(tMenuHandle, int) override { return {}; }
    tMenuHandle SubMenu(tMenuHandle, int) override { return nullptr; }
    // Nothing is stored, so a menu item placed by the plugin would go unnoticed here; the test
    // checks buttons only.
    tMenuHandle InsertSubMenu(tMenuHandle, int, const std::string&) override { return nullptr; }
    void AppendItem(tMenuHandle, int, const std::string&, bool) override {}
    void AppendSeparator(tMenuHandle) override {}
    void EnableItem(tMenuHandle, int, bool) override {}
    void CheckItem(tMenuHandle, int, bool) override {}
    bool IsItemChecked(tMenuHandle, int) override { return false; }
};

class RecordingToolbox : public ISideToolbox {
public:
    // Keeps all that AddButton is told, including the toggle flag and the hint, so each can be
    // checked once loading is over.
    struct Button {
        std::string folder;
        bool toggleable;
        std::string label;
        std::string hint;
        std::unique_ptr<qlmProcsSet> set;
    };
    // Each string has its own allocation because its address serves as the folder handle, which
    // must not change as more folders are added.
    std::vector<std::unique_ptr<std::string>> folders;
    std::vector<Button> buttons;

    tToolboxFolder AddFolder(const std::string& path) override {
        // A linear search by path makes a repeated request return the existing handle, so all
        // buttons of one folder share it.
        for (auto& f : folders)
            if (*f == path) return f.get();
        folders.push_back(std::make_unique<std::string>(path));
        return folders.back().get();
    }
    void AddButton(tToolboxFolder folder, bool toggleable, const std::string& label, const std::string& hint,
                   std::unique_ptr<qlmProcsSet> set) override {
        // The cast relies on the handle having come from AddFolder. The path is copied out, and
        // the set is moved in and owned by the button from here on.
        buttons.push_back({*static_cast<std::string*>(folder), toggleable, label, hint, std::move(set)});
    }
    void HighlightActive(const tOwnerList&) override {}
    void Refresh() override {}
};

TEST(ReshaperLoading, ButtonsUnderTheFoldersWithTheirHandlers) {
    // Comes first so that it is destroyed last, once everything that may touch the global state is
    // gone.
    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    // The right-button cursor is compared with this global below, so it needs its value before the
    // plugin is loaded.
    hArrowCursor = platform::arrowCursor();
    CPluginManager plugins;
    // The probe must report one plugin; without it the loader would have no procedures to place
    // and the later checks would say little.
    ASSERT_EQ(plugins.ProbePlugin(std::string(QUILLON_BIN_DIR) + "/Plugins/", "reshaper.qlp"), 1);
    CScene scene;
    EmptyMenus menus;
    // EmptyMenus ignores its handles, so the addresses of two plain ints are enough for the menu
    // roots.
    int menuRoot = 0, popupRoot = 0;
    RecordingToolbox toolbox;
    tFrameServices services;
    services.plugins = &plugins;
    services.menus = &menus;
    services.mainMenu = &menuRoot;
    services.popupMenu = &popupRoot;
    services.toolbox = &toolbox;
    services.scene = &scene;
    CToolBarSet toolBars{services};
    CFloatBarSet floatBars{services};
    CMenuProcTable mainProcs{MAINMENU_COMMAND_FIRST};
    CMenuProcTable popupProcs{POPUPMENU_COMMAND_FIRST};
    CProcedureLoader loader{services, toolBars, floatBars, mainProcs, popupProcs};
    // Fills the toolbox through AddFolder and AddButton; everything below only reads what was
    // recorded.
    loader.LoadPluginProcs();

    // Listed in the order in which the buttons are added, as they are matched by index. The fixed
    // indices further down count in this list too, so an insertion shifts them all.
    const char* names[] = {"Move",      "Rotate",    "Scale",    "Mirror",   "Break",     "Reorient",
                           "Delete",    "Normalize", "Rotation", "Scaleing", "Flip",      "Calculate",
                           "Projection", "By Gismo", "Assign UV", "Reset UV", "Flip UV", "Rotate UV"};
    const char* folders[] = {"Modify...", "Surface...\\Normals...", "Surface...\\Mapping..."};
    // Ends the test on a different count, before the loop can index past the recorded buttons.
    ASSERT_EQ(toolbox.buttons.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        const auto& b = toolbox.buttons[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(b.label, names[i]);
        // The first 7 names belong to the first folder, the next 7 to the second and the last 4 to
        // the third: Delete is 6, Normalize 7, By Gismo 13 and Assign UV 14.
        EXPECT_EQ(b.folder, folders[i < 7 ? 0 : i < 14 ? 1 : 2]);
        EXPECT_TRUE(b.toggleable);
        // An ASSERT, since the lines after it read through the pointer.
        ASSERT_NE(b.set, nullptr);
        EXPECT_NE(b.set->onLButtonDown, nullptr);
        EXPECT_NE(b.set->onHelp, nullptr);
        // Own cursors while idle and with the left button; the arrow for the right one.
        EXPECT_NE(b.set->cursorIdle, hArrowCursor);
        // The left-button cursor must be the very same handle as the idle one, so the pointer does
        // not change when a drag starts.
        EXPECT_EQ(b.set->cursorLeft, b.set->cursorIdle);
        EXPECT_EQ(b.set->cursorRight, hArrowCursor);
    }
    EXPECT_EQ(toolbox.buttons[2].hint, "Click and drag to Scale. Hold SHIFT for 3D scale");
    // Move has no handler for being chosen but has one for being left, while Rotate has the first
    // of these. Mirror has no left-drag handler.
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
    // Rotate UV does nothing when chosen, so its slot has to stay null.
    EXPECT_EQ(toolbox.buttons[17].set->preMode, nullptr);
}

}  // namespace
