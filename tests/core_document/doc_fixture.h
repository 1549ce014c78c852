// A document with an engine, a recording main window and a small main menu,
// files in a temporary folder and scripted prompts.
#pragma once
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include "core/document/document.h"
#include "core/document/document_commands.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "support/scripted_prompts.h"

namespace docfx {

// A menu tree: handles are indices into `menus`; item ids below 0 are submenus.
class FakeMenus : public IMenuHost {
public:
    struct Item {
        int id = 0;
        std::string text;
        tMenuHandle sub = nullptr;
        bool checked = false;
    };
    std::map<tMenuHandle, std::vector<Item>> menus;
    // Starts at 1 so that no handle equals nullptr, which marks an item without a submenu.
    int next = 1;

    tMenuHandle NewMenu() {
        tMenuHandle h = reinterpret_cast<tMenuHandle>(uintptr_t(next++));
        // The bare subscript inserts an empty item list, so the handle is known before its first
        // item arrives.
        menus[h];
        return h;
    }
    tMenuHandle AddSub(tMenuHandle menu, const std::string& title) {
        tMenuHandle sub = NewMenu();
        menus[menu].push_back({MENU_ID_SUBMENU, title, sub, false});
        return sub;
    }
    // Goes through the flat map instead of walking down from the main menu, so depth does not
    // matter; the first match wins. The pointer goes stale once items are added to that item's
    // menu, because the vector may reallocate.
    Item* Find(int id) {
        for (auto& [h, items] : menus)
            for (Item& item : items)
                if (item.id == id) return &item;
        return nullptr;
    }
    bool Checked(int id) {
        // An id that no menu holds reads as unchecked, so a test expecting false also passes when
        // the item is missing.
        Item* item = Find(id);
        return item && item->checked;
    }

    int ItemCount(tMenuHandle menu) override { return int(menus[menu].size()); }
    // There is no range check: the position must lie between 0 and ItemCount - 1.
    int ItemId(tMenuHandle menu, int position) override { return menus[menu][size_t(position)].id; }
    std::string ItemText(tMenuHandle menu, int position) override { return menus[menu][size_t(position)].text; }
    tMenuHandle SubMenu(tMenuHandle menu, int position) override { return menus[menu][size_t(position)].sub; }
    // The requested position is ignored and the submenu goes to the end.
    tMenuHandle InsertSubMenu(tMenuHandle menu, int, const std::string& title) override { return AddSub(menu, title); }
    void AppendItem(tMenuHandle menu, int id, const std::string& text, bool) override {
        menus[menu].push_back({id, text, nullptr, false});
    }
    void AppendSeparator(tMenuHandle menu) override { menus[menu].push_back({MENU_ID_SEPARATOR, "", nullptr, false}); }
    void EnableItem(tMenuHandle, int, bool) override {}
    // Looks at the direct items of `menu`, not into its submenus. The caller has to find the menu
    // that holds the item first; with another handle the call changes nothing.
    void CheckItem(tMenuHandle menu, int id, bool checked) override {
        for (Item& item : menus[menu])
            if (item.id == id) item.checked = checked;
    }
    bool IsItemChecked(tMenuHandle menu, int id) override {
        for (Item& item : menus[menu])
            if (item.id == id) return item.checked;
        return false;
    }
};

class Frame : public IDocumentFrame {
public:
    bool shown = true;
    // Calls in the order they arrived. Tests clear the list before the step they look at and can
    // then compare the whole sequence.
    std::vector<std::string> events;
    std::string pane0;
    tEditMenuItem undoItem;
    tEditMenuItem redoItem;
    FakeMenus menus;
    tMenuHandle main = nullptr;
    // The progress dialog of a long read: its steps and text, how often it
    // closed, and whether its Cancel is pressed at the first step.
    int progressSteps = 0;
    std::string progressText;
    int progressEnded = 0;
    bool cancelProgress = false;

    // Builds main, "&Options" and three submenus below it. The command items sit two levels under
    // `main`, so a search that does not descend through submenus cannot reach them.
    Frame() {
        main = menus.NewMenu();
        tMenuHandle options = menus.AddSub(main, "&Options");
        tMenuHandle view3d = menus.AddSub(options, "3D View");
        menus.AppendItem(view3d, ID_DOC_SELECT_DEVICE, "Select Device", false);
        menus.AppendItem(view3d, ID_DOC_FORCE_SOFTWARE, "Force Software", true);
        tMenuHandle build = menus.AddSub(options, "Build Time");
        menus.AppendItem(build, ID_DOC_BUILD_WHILE_ACTION, "While Action", true);
        menus.AppendItem(build, ID_DOC_BUILD_AFTER_ACTION, "After Action", true);
        tMenuHandle normals = menus.AddSub(options, "Normals");
        menus.AppendItem(normals, ID_DOC_NORMALS_AUTO, "Automatic Update", true);
        menus.AppendItem(normals, ID_DOC_NORMALS_EXTENDED, "Extended Mode", true);
    }

    bool IsShown() override { return shown; }
    void ResetViews() override { events.push_back("reset views"); }
    void ReleaseActiveTool() override { events.push_back("release tool"); }
    void MarkActiveViewActive() override { events.push_back("active view"); }
    IMenuHost* MenuHost() override { return &menus; }
    tMenuHandle MainMenu() override { return main; }
    void SetPaneText(int pane, const char* text) override {
        // Text for other panes is dropped, since the tests compare pane 0 alone.
        if (pane == 0) pane0 = text;
    }
    void RedrawViews() override { events.push_back("redraw views"); }
    bool ShowProgress(const std::string& text, uint64_t, uint64_t) override {
        ++progressSteps;
        progressText = text;
        // False asks the reader to stop. With `cancelProgress` set the first step already returns
        // it, so a read that obeys leaves `progressSteps` one higher.
        return !cancelProgress;
    }
    void EndProgress() override { ++progressEnded; }
    void SetEditMenuItems(const tEditMenuItem& undo, const tEditMenuItem& redo) override {
        undoItem = undo;
        redoItem = redo;
    }
};

// A file that cannot be opened gives an empty vector, not an error, so comparing two missing files
// would succeed.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool Exists(const std::string& path) { return std::ifstream(path).good(); }

class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() {
        // CurrentState is shared by the whole test program. Setting the options here gives each
        // test the same start, even after one that switched OPT_COMPRESS off.
        CurrentState.options = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED | OPT_COMPRESS;
        CurrentState.undoDepth = 32;
        doc.SetFrame(&frame);
        doc.SetEngine(&engine);
        prompts.allowUnusedAnswers();
        // Has to follow SetFrame and SetEngine: the new document puts its default material into
        // the engine, so tests start with one material at index 0.
        doc.OnNewDocument();
    }
    // Runs before the members are destroyed, so the frame is still alive when the document lets go
    // of it.
    ~DocumentTest() override { doc.SetFrame(nullptr); }

    std::string File(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
    tObjectSet& Objects() { return *doc.Scene().Objects(); }

    // An object of one face using `material`.
    void AddTriangle(const char* name, int material) {
        tObject object(name, 3, 1);
        object.vertices.items[1].position = {1, 0, 0};
        object.vertices.items[2].position = {0, 1, 0};
        object.faces.items[0].MakeFace(0, 1, 2);
        object.faces.items[0].materialIndex = material;
        Objects().AddObject(&object);
    }

    QTemporaryDir dir;
    qltest::ScriptedPrompts prompts;
    CDirect3D engine;
    Frame frame;
    // Declared last and so destroyed first, while the engine and the frame it was given still
    // exist.
    CQlmDoc doc;
};

}  // namespace docfx
