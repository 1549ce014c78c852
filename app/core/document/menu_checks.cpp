/*
 * Passes menu work to the loader's helpers, reducing a toggle's outcome to 1 or 0 and looking up
 * an item's holder before setting its mark.
 */
#include "core/document/menu_checks.h"

tMenuHandle FindMenuWithItem(IMenuHost& host, tMenuHandle menu, int id) { return FindMenuOfItem(host, menu, id); }

int ToggleMenuItemCheck(IMenuHost& host, tMenuHandle menu, int id) {
    return ToggleMenuCheck(host, menu, id) == 1 ? 1 : 0;
}

bool SetMenuItemCheck(IMenuHost& host, tMenuHandle menu, int id, bool checked) {
    tMenuHandle holder = FindMenuWithItem(host, menu, id);
    if (!holder) return false;
    host.CheckItem(holder, id, checked);
    return true;
}
