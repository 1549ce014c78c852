// Menu helpers of the document and the main window: finding the menu that
// holds a command item and flipping an item's check mark.
#pragma once
#include "core/loader/menu_host.h"

// The menu or submenu (depth first, positions in order) that holds the
// command item `id`; NULL when there is none or menu is NULL.
tMenuHandle FindMenuWithItem(IMenuHost& host, tMenuHandle menu, int id);
// Flips the check mark of item `id`; 1 when it now carries the mark, 0 when
// it no longer does or was not found.
int ToggleMenuItemCheck(IMenuHost& host, tMenuHandle menu, int id);
// Sets the check mark of item `id` wherever it is; false when not found.
bool SetMenuItemCheck(IMenuHost& host, tMenuHandle menu, int id, bool checked);
