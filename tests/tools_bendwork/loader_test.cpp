// The procedure loader places bendwork's three tools as tool-box buttons and
// its three commands as main-menu items, and runs the uniter's OnLoad.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/loader/proc_loader.h"
#include "core/scene/scene.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "platform/cursor.h"
#include "support/scripted_prompts.h"
#include "support/view_driver.h"

namespace {

// Menus as a tree in memory.
class TreeMenus : public IMenuHost {
public:
    // Declared ahead because an Item owns a Menu, which in turn holds Items.
    struct Menu;
    // A non-null sub marks a submenu; commands and separators leave it null and are told apart by
    // their id.
    struct Item {
        int id;
        std::string text;
        std::unique_ptr<Menu> sub;
    };
    struct Menu {
        std::vector<Item> items;
    };
    Menu root;

    // A handle is the plain address of a Menu: the test passes in the root's, and SubMenu and
    // InsertSubMenu give out those of nested menus.
    static Menu& M(tMenuHandle h) { return *static_cast<Menu*>(h); }
    int ItemCount(tMenuHandle m) override { return int(M(m).items.size()); }
    int ItemId(tMenuHandle m, int i) override { return M(m).items[size_t(i)].id; }
    std::string ItemText(tMenuHandle m, int i) override { return M(m).items[size_t(i)].text; }
    tMenuHandle SubMenu(tMenuHandle m, int i) override { return M(m).items[size_t(i)].sub.get(); }
    tMenuHandle InsertSubMenu(tMenuHandle m, int position, const std::string& title) override {
        auto& items = M(m).items;
        // Inserting may move the items in memory, but each submenu has its own allocation, so
        // handles given out earlier stay valid. The position must lie between 0 and the item
        // count.
        auto it = items.insert(items.begin() + position, Item{MENU_ID_SUBMENU, title, std::make_unique<Menu>()});
        return it->sub.get();
    }
    void AppendItem(tMenuHandle m, int id, const std::string& text, bool) override {
        M(m).items.push_back(Item{id, text, nullptr});
    }
    void AppendSeparator(tMenuHandle m) override { M(m).items.push_back(Item{MENU_ID_SEPARATOR, "", nullptr}); }
    void EnableItem(tMenuHandle, int, bool) override {}
    void CheckItem(tMenuHandle, int, bool) override {}
    bool IsItemChecked(tMenuHandle, int) override { return false; }

    // "Tools/Modify Mesh/Faces Reorder..." style paths of every command item.
    void Paths(const Menu& m, const std::string& prefix, std::vector<std::string>& out) const {
        // Walks depth first, with the prefix growing by one title and a slash per level. A submenu
        // adds no path of its own, so an empty one does not show up in the result.
        for (const Item& i : m.items) {
            if (i.sub)
                Paths(*i.sub, prefix + i.text + "/", out);
            else if (i.id != MENU_ID_SEPARATOR)
                out.push_back(prefix + i.text);
        }
    }
};

class RecordingToolbox : public ISideToolbox {
public:
    struct Button {
        std::string folder;
        std::string label;
        std::unique_ptr<qlmProcsSet> set;
    };
    // A folder's handle is the address of its string. Holding each string through a pointer keeps
    // that address fixed while the vector grows.
    std::vector<std::unique_ptr<std::string>> folders;
    std::vector<Button> buttons;

    tToolboxFolder AddFolder(const std::string& path) override {
        // Asking for a path again returns the first handle, so tools that share a folder do not
        // create it twice.
        for (auto& f : folders)
            if (*f == path) return f.get();
        folders.push_back(std::make_unique<std::string>(path));
        return folders.back().get();
    }
    void AddButton(tToolboxFolder folder, bool, const std::string& label, const std::string&,
                   std::unique_ptr<qlmProcsSet> set) override {
        // Copies the folder's path, so a button can be checked without its handle, and takes
        // ownership of the handler set so it can be inspected after loading.
        buttons.push_back({*static_cast<std::string*>(folder), label, std::move(set)});
    }
    void HighlightActive(const tOwnerList&) override {}
    void Refresh() override {}
};

TEST(BendworkLoading, ToolsInTheToolboxAndCommandsInTheMenu) {
    // Declared first so that its destructor runs last, after the scene, the plugins and the loader
    // are gone.
    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    // Set before anything is loaded, since the checks below expect the right-button cursor of each
    // set to equal it.
    hArrowCursor = platform::arrowCursor();
    // Declared ahead of the toolbox, so the recorded handler sets are destroyed before the plugin
    // manager is.
    CPluginManager plugins;
    ASSERT_EQ(plugins.ProbePlugin(std::string(QUILLON_BIN_DIR) + "/Plugins/", "bendwork.qlp"), 1);
    CScene scene;
    TreeMenus menus;
    int popupRoot = 0;
    RecordingToolbox toolbox;
    tFrameServices services;
    services.plugins = &plugins;
    services.menus = &menus;
    services.mainMenu = &menus.root;
    services.popupMenu = &popupRoot;
    services.toolbox = &toolbox;
    services.scene = &scene;
    // By now services holds all its pointers, so it makes no difference whether the objects built
    // from it copy it or refer to it.
    CToolBarSet toolBars{services};
    CFloatBarSet floatBars{services};
    CMenuProcTable mainProcs{MAINMENU_COMMAND_FIRST};
    CMenuProcTable popupProcs{POPUPMENU_COMMAND_FIRST};
    CProcedureLoader loader{services, toolBars, floatBars, mainProcs, popupProcs};
    loader.LoadPluginProcs();

    // Stops the test on a wrong count, which keeps the indexing below within the vector.
    ASSERT_EQ(toolbox.buttons.size(), 3u);
    // Compared by index, so both arrays follow the order in which the loader adds the buttons, and
    // a changed order fails as well as a changed label.
    const char* names[] = {"Perspective", "Bend", "Bound Gismo"};
    const char* folders[] = {"Modify...\\Extended...", "Modify...\\Extended...", "Surface...\\Normals..."};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const auto& b = toolbox.buttons[i];
        EXPECT_EQ(b.label, names[i]);
        EXPECT_EQ(b.folder, folders[i]);
        ASSERT_NE(b.set, nullptr);
        EXPECT_NE(b.set->preMode, nullptr);
        EXPECT_NE(b.set->onLButtonDown, nullptr);
        EXPECT_NE(b.set->onHelp, nullptr);
        EXPECT_NE(b.set->cursorIdle, hArrowCursor);
        EXPECT_EQ(b.set->cursorRight, hArrowCursor);
    }
    // A handler that a procedure does not have shows as a null slot. Bend (1) has a left-button
    // release, Perspective (0) has none, and Bound Gismo (2) has no handler for dragging with the
    // left button.
    EXPECT_NE(toolbox.buttons[1].set->onLButtonUp, nullptr);
    EXPECT_EQ(toolbox.buttons[0].set->onLButtonUp, nullptr);
    EXPECT_EQ(toolbox.buttons[2].set->onMouseMoveLBD, nullptr);

    std::vector<std::string> paths;
    menus.Paths(menus.root, "", paths);
    // Compares only the end of each path, so the menus above do not matter. "Tools/Modify
    // Mesh/Faces Reorder..." has 34 characters and the tail without "Tools/" has 28, so the
    // comparison starts at 6 and matches.
    auto has = [&](const std::string& tail) {
        for (const std::string& p : paths)
            if (p.size() >= tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has("Modify Mesh/Auto Vertex Uniter...")) << ::testing::PrintToString(paths);
    EXPECT_TRUE(has("Modify Mesh/Faces Reorder...")) << ::testing::PrintToString(paths);
    EXPECT_TRUE(has("Adjust Normals/Normals Tuner...")) << ::testing::PrintToString(paths);
}

}  // namespace
