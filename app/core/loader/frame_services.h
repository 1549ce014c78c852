// What the procedure loader and the bar registries use of the main frame
// and the rest of the program.  The frame fills it once and keeps it for the
// run; any part may be missing (NULL), and then nothing is done with it.
#pragma once
#include <string>

#include "core/language/language_table.h"
#include "core/loader/bar_host.h"
#include "core/loader/menu_host.h"
#include "core/loader/toolbox_host.h"
#include "core/plugins/plugin_manager.h"
#include "sdk/procparams.h"

class CScene;

struct tFrameServices {
    CPluginManager* plugins = nullptr;   // records and the id counters
    CLanguageTable* language = nullptr;  // without one, nothing is translated
    IMenuHost* menus = nullptr;
    tMenuHandle mainMenu = nullptr;
    tMenuHandle popupMenu = nullptr;  // the editing views' pop-up menu
    ISideToolbox* toolbox = nullptr;
    IBarHost* bars = nullptr;
    CScene* scene = nullptr;          // lists, tool activation, result flags
    std::string helpTitle = "&Help";  // translated title of the Help menu
    tProcParams* params = nullptr;    // NULL: CurrentState.params

    tProcParams& Params();
    CLanguageTable& Language() { return language ? *language : noLanguage_; }
    tPluginCounters& Counts() { return plugins ? plugins->counts : noCounts_; }
    // The submenu for a menu path below the main menu (NULL without one).
    tMenuHandle MainMenuBranch(const std::string& path);

private:
    CLanguageTable noLanguage_;
    tPluginCounters noCounts_;
};

// Sets the check mark of main-menu command `id` (searched through every
// submenu); nothing without a menu or such an item.
void SetMenuCheck(tFrameServices& services, int id, bool checked);
