// Recording stand-ins for the widgets behind the procedure loader and the bar
// registries: a menu tree, a side toolbox, and toolbars and float bars whose
// "widgets" are plain state objects passed in place of the Qt ones.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/language/translatable.h"
#include "core/loader/bar_host.h"
#include "core/loader/menu_host.h"
#include "core/loader/toolbox_host.h"

namespace qltest {

// A node of the menu tree. Submenus live on the heap, so a FakeMenu pointer stays valid when the
// item vector grows; a pointer to an Item does not.
struct FakeMenu {
    struct Item {
        int id = 0;
        std::string text;
        // Null for commands and separators; set only for entries that open a submenu.
        std::unique_ptr<FakeMenu> sub;
        bool enabled = true;
        bool checked = false;
        bool checkable = false;
    };
    std::vector<Item> items;

    static Item MakeItem(int id, const std::string& text, std::unique_ptr<FakeMenu> sub = nullptr) {
        Item item;
        item.id = id;
        item.text = text;
        // The menu is moved into the item, since an Item owns its submenu and can't be copied.
        item.sub = std::move(sub);
        return item;
    }

    // The item with that text (first), or NULL.
    Item* Find(const std::string& text) {
        for (Item& i : items)
            if (i.text == text) return &i;
        return nullptr;
    }
    // Null both when no item has the text and when the item found has no submenu, so a chain of
    // calls needs every level to exist.
    FakeMenu* Sub(const std::string& text) {
        Item* i = Find(text);
        return i ? i->sub.get() : nullptr;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        // Separators carry an empty text, so a dash marks their place in the expected lists.
        for (const Item& i : items) t.push_back(i.id == MENU_ID_SEPARATOR ? "-" : i.text);
        return t;
    }
    void Add(int id, const std::string& text) { items.push_back(MakeItem(id, text)); }
    FakeMenu* AddSub(const std::string& text) {
        items.push_back(MakeItem(MENU_ID_SUBMENU, text, std::make_unique<FakeMenu>()));
        // Hands out the submenu and not the item, which keeps the result usable after more items
        // are added.
        return items.back().sub.get();
    }
};

class FakeMenuHost : public IMenuHost {
public:
    // A menu handle is simply the address of a FakeMenu. The cast back is unchecked, so the handle
    // must come from this tree and must not be null.
    static FakeMenu& M(tMenuHandle m) { return *static_cast<FakeMenu*>(m); }
    // Searches this one menu without going into submenus and gives the first item with the id, or
    // null.
    static FakeMenu::Item* ItemOf(tMenuHandle m, int id) {
        for (FakeMenu::Item& i : M(m).items)
            if (i.id == id) return &i;
        return nullptr;
    }

    int ItemCount(tMenuHandle m) override { return static_cast<int>(M(m).items.size()); }
    // Positions are used as they come, so the caller must keep them between 0 and ItemCount - 1.
    int ItemId(tMenuHandle m, int p) override { return M(m).items[static_cast<size_t>(p)].id; }
    std::string ItemText(tMenuHandle m, int p) override { return M(m).items[static_cast<size_t>(p)].text; }
    tMenuHandle SubMenu(tMenuHandle m, int p) override { return M(m).items[static_cast<size_t>(p)].sub.get(); }
    tMenuHandle InsertSubMenu(tMenuHandle m, int p, const std::string& title) override {
        auto& items = M(m).items;
        auto it =
            items.insert(items.begin() + p, FakeMenu::MakeItem(MENU_ID_SUBMENU, title, std::make_unique<FakeMenu>()));
        return it->sub.get();
    }
    void AppendItem(tMenuHandle m, int id, const std::string& text, bool checkable) override {
        FakeMenu::Item item = FakeMenu::MakeItem(id, text);
        item.checkable = checkable;
        M(m).items.push_back(std::move(item));
    }
    void AppendSeparator(tMenuHandle m) override { M(m).items.push_back(FakeMenu::MakeItem(MENU_ID_SEPARATOR, "")); }
    void EnableItem(tMenuHandle m, int id, bool enabled) override {
        // An id that isn't in this menu changes nothing.
        if (auto* i = ItemOf(m, id)) i->enabled = enabled;
    }
    void CheckItem(tMenuHandle m, int id, bool checked) override {
        if (auto* i = ItemOf(m, id)) i->checked = checked;
    }
    bool IsItemChecked(tMenuHandle m, int id) override {
        auto* i = ItemOf(m, id);
        // An unknown id counts as unchecked.
        return i && i->checked;
    }
};

// Records what the loader puts into the toolbox. It owns the handler sets it receives, so a test
// can look at them for as long as the toolbox exists.
class FakeToolbox : public ISideToolbox {
public:
    struct Button {
        // A copy of the folder's path, so tests compare text and not handles.
        std::string folder;
        bool toggleable = false;
        std::string label;
        std::string hint;
        std::unique_ptr<qlmProcsSet> set;
    };
    std::vector<std::unique_ptr<std::string>> folders;  // stable handles
    std::vector<Button> buttons;
    int highlights = 0;
    int refreshes = 0;
    tOwnerList lastOwners;

    // Asking again for the same path returns the earlier handle, so several buttons can share a
    // folder. The comparison is exact, upper and lower case included.
    tToolboxFolder AddFolder(const std::string& path) override {
        for (auto& f : folders)
            if (*f == path) return f.get();
        folders.push_back(std::make_unique<std::string>(path));
        return folders.back().get();
    }
    void AddButton(tToolboxFolder folder, bool toggleable, const std::string& label, const std::string& hint,
                   std::unique_ptr<qlmProcsSet> set) override {
        // The handle must come from AddFolder, since it is cast back to the string that function
        // stored.
        buttons.push_back(Button{*static_cast<std::string*>(folder), toggleable, label, hint, std::move(set)});
    }
    void HighlightActive(const tOwnerList& owners) override {
        ++highlights;
        // Keeps only the owners of the latest call; the counter next to it tells how many calls
        // there were.
        lastOwners = owners;
    }
    void Refresh() override { ++refreshes; }

    const Button* Find(const std::string& label) const {
        for (const Button& b : buttons)
            if (b.label == label) return &b;
        return nullptr;
    }
};

// A toolbar's state; its address stands in for the QToolBar*.
struct FakeToolBar {
    struct Button {
        int id = 0;
        // Not owned: whoever adds the button must keep the set alive.
        qlmProcsSet* set = nullptr;
        bool checkable = false;
        bool checked = false;
        std::string tip;
        RECT rect{0, 0, 0, 0};  // screen pixels
    };
    std::string text;
    std::vector<Button> buttons;
    bool shown = false;
    bool adopted = false;
    // Destroyed and forgotten are separate so that a test can tell a deleted widget from one whose
    // wrapper merely went away.
    bool destroyed = false;
    bool forgotten = false;  // the wrapper went away
    std::function<void(int)> click;

    // The pointer is only an identity to pass around. Using it as a real QToolBar would read
    // memory that isn't one; FakeBarHost casts it back.
    QToolBar* Handle() { return reinterpret_cast<QToolBar*>(this); }
    void Add(int id, qlmProcsSet* set, bool checkable = false, bool checked = false) {
        Button b;
        b.id = id;
        b.set = set;
        b.checkable = checkable;
        b.checked = checked;
        buttons.push_back(b);
    }
    // The user clicks button i: a checkable one toggles first.
    void Click(int i) {
        Button& b = buttons[static_cast<size_t>(i)];
        if (b.checkable) b.checked = !b.checked;
        // The handler runs after the toggle, so it sees the new checked state. Until a handler is
        // set, a click does only the toggle.
        if (click) click(i);
    }
};

class FakeToolBarWindow : public IToolBarWindow {
public:
    // Holds a reference to the bar's state, so the FakeToolBar must outlive this wrapper.
    explicit FakeToolBarWindow(FakeToolBar& bar) : bar_(bar) { bar_.adopted = true; }
    ~FakeToolBarWindow() override { bar_.forgotten = true; }
    QToolBar* Widget() const override { return bar_.Handle(); }
    // Turns false once Destroy was called, although the state object is still there to be
    // examined.
    bool Exists() const override { return !bar_.destroyed; }
    std::string Text() const override { return bar_.text; }
    void SetText(const std::string& t) override { bar_.text = t; }
    int ButtonCount() const override { return static_cast<int>(bar_.buttons.size()); }
    tToolButton Button(int i) const override { return {B(i).id, B(i).set}; }
    void SetButtonTip(int i, const std::string& tip) override { B(i).tip = tip; }
    bool IsButtonChecked(int i) const override { return B(i).checked; }
    void SetButtonChecked(int i, bool c) override { B(i).checked = c; }
    bool ButtonContains(int i, POINT p) const override {
        const RECT& r = B(i).rect;
        // Left and top belong to the button, right and bottom don't. With left 10 and right 20, x
        // = 19 hits and x = 20 misses, so two adjoining buttons never both match. The default
        // empty rectangle contains no point.
        return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    }
    void SetClickHandler(std::function<void(int)> h) override { bar_.click = std::move(h); }
    void Show(bool s) override { bar_.shown = s; }
    bool IsShown() const override { return bar_.shown; }
    void Destroy() override { bar_.destroyed = true; }

private:
    // Const and still giving write access: the reference member leads to state outside this
    // object, so getters and setters can share it. The index is not checked.
    FakeToolBar::Button& B(int i) const { return bar_.buttons[static_cast<size_t>(i)]; }
    FakeToolBar& bar_;
};

// A float bar's state; its address stands in for the QWidget*.
struct FakeFloatBar : ITranslatableWindow {
    std::string text;
    std::string caption;  // set by translation
    std::string tip;
    bool shown = false;
    bool destroyed = false;
    bool forgotten = false;

    // Like the toolbar's handle, this may only be cast back to FakeFloatBar, never used as a
    // widget.
    QWidget* Handle() { return reinterpret_cast<QWidget*>(this); }
    void SetCaption(const std::string& c) override { caption = c; }
    // With no controls to offer, translating the bar can change nothing but its caption.
    std::vector<ITranslatableControl*> Controls() override { return {}; }
};

class FakeFloatBarWindow : public IFloatBarWindow {
public:
    explicit FakeFloatBarWindow(FakeFloatBar& bar) : bar_(bar) {}
    // Runs when the registry drops the wrapper, whether or not the bar was destroyed before.
    ~FakeFloatBarWindow() override { bar_.forgotten = true; }
    QWidget* Widget() const override { return bar_.Handle(); }
    // The fake has no frame of its own, so widget and container are the same object.
    QWidget* Container() const override { return bar_.Handle(); }
    std::string Text() const override { return bar_.text; }
    void SetToolTip(const std::string& tip) override { bar_.tip = tip; }
    ITranslatableWindow* Translatable() override { return &bar_; }
    void Show(bool s) override { bar_.shown = s; }
    bool IsShown() const override { return bar_.shown; }
    void Destroy() override { bar_.destroyed = true; }

private:
    FakeFloatBar& bar_;
};

// Every QToolBar* / QWidget* it gets must be a FakeToolBar / FakeFloatBar.
class FakeBarHost : public IBarHost {
public:
    // The caller owns the wrapper returned here but not the bar behind it.
    std::unique_ptr<IToolBarWindow> AdoptToolBar(QToolBar* bar) override {
        return std::make_unique<FakeToolBarWindow>(*reinterpret_cast<FakeToolBar*>(bar));
    }
    std::unique_ptr<IFloatBarWindow> AdoptFloatBar(QWidget* bar) override {
        // The cast is unchecked; a real widget passed in here would be read as a FakeFloatBar.
        return std::make_unique<FakeFloatBarWindow>(*reinterpret_cast<FakeFloatBar*>(bar));
    }
};

}  // namespace qltest
