/*
 * Finds and extends menu trees through the host, working with positions, titles and ids. Path
 * lookup goes down one title per level and creates what is missing. Command lookup searches by id
 * and yields the menu holding the item, because the host checks an item only directly in the menu
 * it is given.
 */
#include "core/loader/menu_host.h"

namespace {

// Position of the item titled `head` (separators do not count), or -1.
int FindItem(IMenuHost& host, tMenuHandle menu, std::string_view head) {
    const int count = host.ItemCount(menu);
    for (int i = 0; i < count; ++i)
        if (host.ItemId(menu, i) != MENU_ID_SEPARATOR && host.ItemText(menu, i) == head) return i;
    return -1;
}

}  // namespace

tMenuHandle GetMenuBranch(IMenuHost& host, tMenuHandle menu, std::string_view path, std::string_view helpTitle) {
    // One level per pass; every pass takes at least one character off the path.
    while (menu) {
        const size_t cut = path.find('\\');
        // A leading backslash does not split, so it stays part of one title. A trailing one leaves
        // an empty rest, so "Tools\" gives the Tools submenu.
        const bool split = cut != std::string_view::npos && cut > 0;
        const std::string_view head = split ? path.substr(0, cut) : path;
        const std::string_view rest = split ? path.substr(cut + 1) : std::string_view();

        int position = FindItem(host, menu, head);
        tMenuHandle sub = nullptr;
        if (position >= 0) {
            sub = host.SubMenu(menu, position);
        } else {
            const int count = host.ItemCount(menu);
            // With File, Edit and Help the count is 3, so the new submenu goes to position 2 and
            // Help moves to 3. The count test keeps an empty menu from being asked for item -1.
            position = (count > 0 && host.ItemText(menu, count - 1) == helpTitle) ? count - 1 : count;
            sub = host.InsertSubMenu(menu, position, std::string(head));
        }
        if (rest.empty()) return sub;
        menu = sub;
        path = rest;
    }
    return nullptr;
}

tMenuHandle FindMenuOfItem(IMenuHost& host, tMenuHandle menu, int id) {
    if (!menu) return nullptr;
    const int count = host.ItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const int itemId = host.ItemId(menu, i);
        // Separators share id 0 and submenus share -1, so neither value can name a command.
        if (itemId == id && id != MENU_ID_SEPARATOR && id != MENU_ID_SUBMENU) return menu;
        if (itemId == MENU_ID_SUBMENU)
            if (tMenuHandle found = FindMenuOfItem(host, host.SubMenu(menu, i), id)) return found;
    }
    return nullptr;
}

int ToggleMenuCheck(IMenuHost& host, tMenuHandle menu, int id) {
    tMenuHandle holder = FindMenuOfItem(host, menu, id);
    if (!holder) return -1;
    const bool checked = !host.IsItemChecked(holder, id);
    host.CheckItem(holder, id, checked);
    return checked ? 1 : 0;
}
