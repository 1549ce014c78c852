// Placing a procedure as an item of the main menu or of the editing views'
// pop-up menu.
#include "core/loader/proc_loader.h"
#include "core/startup/debug_log.h"
#include "dravel/names.h"
#include "sdk/results.h"

using qlm::CMenuProcTable;
using qlm::CProcedureLoader;

// Finds or creates the menu folder first, then adds the item and its table record as a pair, so
// that the item's command id leads back to the record. services_.menus is used unchecked because
// LoadPluginProcs stops when there is none. The pop-up menu may still be missing, and that ends in
// the log message below.
void CProcedureLoader::PlaceMenuItem(tPlacing& p, DWORD j, bool popup) {
    const tExports& e = p.exports;
    if (!e.menuFolder || !e.procName) return;
    CLanguageTable& language = services_.Language();
    const std::string folder = Text(e.menuFolder, j).value_or("");
    const std::string validFolder = GetValidFolderName(folder);
    const std::string rawName = Text(e.procName, j).value_or("");
    const std::string name = GetValidName(rawName);
    PluginLog("\n   Proc: " + name + (popup ? " is in PopUp Menu." : " is in Main Menu."));

    IMenuHost& menus = *services_.menus;
    const tMenuHandle root = popup ? services_.popupMenu : services_.mainMenu;
    const tMenuHandle menu =
        root ? GetMenuBranch(menus, root, language.TranslateMenuPath(validFolder, folder), services_.helpTitle)
             : nullptr;
    if (!menu) {
        PluginLog("\n### Error: Menu Branch (" + folder + ") for procedure " + name + " not found!");
        return;
    }
    // A separator takes no command id and no record, so it is handled before the capacity test and
    // can be added even when the table is full.
    if (name == kMenuSeparatorName) {
        menus.AppendSeparator(menu);
        return;
    }
    CMenuProcTable& table = popup ? popupProcs_ : mainMenuProcs_;
    // After 1000 main-menu records the next id would be 1024 + 1000 = 2024, the first pop-up
    // command.
    if (table.Full()) {
        // Its command would fall into the next range of ids.
        PluginLog("\n### Error: No menu command left for procedure " + name + "!");
        return;
    }

    const std::string prefix = GetValidProcName(rawName);
    tMenuProc proc;
    proc.plugin = p.index;
    proc.itemType = e.menuItemType ? e.menuItemType(j) : MI_COMMAND;
    proc.onLoad = Entry(p.record, prefix, ql_suffix::OnLoad);
    proc.unload = Entry(p.record, prefix, ql_suffix::Unload);
    proc.activate = Entry(p.record, prefix, ql_suffix::Activate);
    proc.deactivate = Entry(p.record, prefix, ql_suffix::Deactivate);
    proc.name = prefix;

    // Must be read before Add, which raises the count. With three main-menu records this is 1027,
    // and the new record gets index 3.
    const int command = table.NextCommand();
    menus.AppendItem(menu, command, language.Translate(validFolder, GetNameString(name), name),
                     proc.itemType == MI_CHECK);
    table.Add(proc);
    tPluginCounters& counts = services_.Counts();
    (popup ? counts.popupProcs : counts.mainMenuProcs) = table.Count();

    // Pop-up entries are not run here. For a main-menu item the result sets its state: without
    // PR_MENU_ENABLED it is disabled. An item with no OnLoad entry stays as AppendItem made it.
    if (!popup && proc.onLoad) {
        const DWORD r = proc.onLoad(&services_.Params());
        menus.EnableItem(menu, command, (r & PR_MENU_ENABLED) != 0);
        if (r & PR_MENU_CHECKED) menus.CheckItem(menu, command, true);
    }
}
