// The menus that the procedure loader and the bar registries fill, as the
// core sees them: trees of items addressed through opaque menu handles (the
// main menu, its submenus, the editing views' pop-up menu).  The main frame
// implements the host over its widgets; tests use a recording one.
#pragma once
#include <string>
#include <string_view>

using tMenuHandle = void*;

// Item ids as ItemId reports them.
constexpr int MENU_ID_SEPARATOR = 0;
constexpr int MENU_ID_SUBMENU = -1;

class IMenuHost {
public:
    virtual ~IMenuHost() = default;

    virtual int ItemCount(tMenuHandle menu) = 0;
    // MENU_ID_SEPARATOR, MENU_ID_SUBMENU or the item's command id.
    virtual int ItemId(tMenuHandle menu, int position) = 0;
    virtual std::string ItemText(tMenuHandle menu, int position) = 0;
    // The submenu at the position; NULL for other items.
    virtual tMenuHandle SubMenu(tMenuHandle menu, int position) = 0;
    // Inserts an empty submenu titled `title` before the item at `position`
    // (at the end when position is the item count); returns it.
    virtual tMenuHandle InsertSubMenu(tMenuHandle menu, int position, const std::string& title) = 0;
    // Appends a command item; a checkable one shows a check mark when checked.
    virtual void AppendItem(tMenuHandle menu, int id, const std::string& text, bool checkable) = 0;
    virtual void AppendSeparator(tMenuHandle menu) = 0;
    // The command item `id` directly in `menu` (nothing when it is not there).
    virtual void EnableItem(tMenuHandle menu, int id, bool enabled) = 0;
    virtual void CheckItem(tMenuHandle menu, int id, bool checked) = 0;
    virtual bool IsItemChecked(tMenuHandle menu, int id) = 0;
};

// The submenu for a backslash-separated path below `menu`, creating the
// missing levels; a new level goes before the last item when that item's
// text is `helpTitle`, else at the end.  NULL when menu is NULL or a level of
// the path names a command item.
tMenuHandle GetMenuBranch(IMenuHost& host, tMenuHandle menu, std::string_view path, std::string_view helpTitle);

// The menu (menu itself or one of its submenus, depth first) that holds the
// command item `id`; NULL when there is none.
tMenuHandle FindMenuOfItem(IMenuHost& host, tMenuHandle menu, int id);

// Inverts the check mark of command `id`, searched through every submenu;
// returns the new state, or -1 when the item was not found.
int ToggleMenuCheck(IMenuHost& host, tMenuHandle menu, int id);
