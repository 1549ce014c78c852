// SR_INVOKE_PROC: a plug-in's procedure is run as if its control had been
// used: a toolbar button, a tool box row, a bar's show/hide command or the
// main-menu items of that name.
#include <QAction>
#include <QToolBar>
#include <string>

#include "core/language/language_table.h"
#include "core/loader/menu_host.h"
#include "core/plugins/plugin_manager.h"
#include "core/scene/scene.h"
#include "dravel/names.h"
#include "sdk/plugin.h"
#include "ui/frame/main_frame.h"
#include "ui/requests/request_handlers.h"
#include "ui/requests/system_request.h"
#include "ui/toolbox/side_menu_bar.h"
#include "ui/toolbox/toolbox_button.h"

using qlm::CPluginUse;

namespace {

// Answered for bad indices, but also after a tool box, float bar or main-menu procedure was run,
// so a 2 does not tell a caller that nothing happened.
constexpr uintptr_t kNotThere = 2;
constexpr int kMenuTextLimit = 256;

// Two texts match when they are equal or when GetNameString gives the same result for both. Only
// the menu's text is cut to the limit; `wanted` is compared at full length.
bool SameText(const std::string& item, const std::string& wanted) {
    const std::string text = item.substr(0, kMenuTextLimit);
    return text == wanted || GetNameString(text) == GetNameString(wanted);
}

// The submenu of a backslash-separated path below `menu`, without creating
// anything; NULL when a level is missing.
tMenuHandle FindBranch(IMenuHost& host, tMenuHandle menu, std::string path) {
    while (!path.empty() && path.back() == '\\') path.pop_back();
    // Each round takes one level. For "A\B" the first cut is at 1, so "A" is looked up and start
    // becomes 2; the second round finds no backslash, looks up "B" and returns it. A missing level
    // leaves `menu` NULL and ends the loop. An empty path still makes one round and looks for a
    // submenu with an empty text.
    size_t start = 0;
    while (menu && start <= path.size()) {
        const size_t cut = path.find('\\', start);
        const std::string head = path.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        tMenuHandle sub = nullptr;
        const int count = host.ItemCount(menu);
        // Stops at the first submenu that matches, so of two with the same name the upper one is
        // used.
        for (int i = 0; i < count && !sub; ++i)
            if (host.ItemId(menu, i) == MENU_ID_SUBMENU && SameText(host.ItemText(menu, i), head))
                sub = host.SubMenu(menu, i);
        if (cut == std::string::npos) return sub;
        menu = sub;
        start = cut + 1;
    }
    return nullptr;
}

// Presses a button of the bar whose record holds this QToolBar. An unknown toolbar, a window that
// no longer exists and a button out of range all answer 0, the same as success.
uintptr_t InvokeToolbarButton(CMainFrame& frame, QToolBar* toolbar, int button) {
    CToolBarSet& bars = frame.ToolBars();
    for (int k = 0; k < bars.Count(); ++k) {
        ToolBars* record = bars.Bar(k);
        if (!record || record->toolbar != toolbar || !record->window || !record->window->Exists()) continue;
        if (button < 0 || button >= record->window->ButtonCount()) return 0;
        CScene* scene = frame.Services().scene;
        // The order is that of changing tools: other tool buttons are released, this one is
        // checked, its command runs, then the release is repeated. The owners are asked for again
        // the second time because the command may have changed them.
        if (scene) bars.ReleaseOtherToolButtons(scene->Tools().Owners());
        record->window->SetButtonChecked(button, true);
        bars.ClickToolButton(k, button);
        if (scene) bars.ReleaseOtherToolButtons(scene->Tools().Owners());
        return 0;
    }
    return 0;
}

// Runs every item called `name` in the submenu `folder`, not just the first. It answers 0 when the
// submenu is missing, and kNotThere once it was found, whether or not an item matched.
uintptr_t InvokeMainMenu(const tRequestHost& host, CMainFrame& frame, const std::string& folder,
                         const std::string& name) {
    std::string path = GetValidFolderName(folder);
    // The menu is searched by the texts it shows, so the folder path has to go through the
    // language table first.
    if (host.language) path = host.language->TranslateMenuPath(path, path);
    IMenuHost* menus = frame.MenuHost();
    tMenuHandle branch = menus ? FindBranch(*menus, frame.MainMenu(), path) : nullptr;
    if (!branch) return 0;
    // Ids are collected before any command runs, since a command may change the menu and shift the
    // positions the loop counts by.
    std::vector<int> ids;
    const int count = menus->ItemCount(branch);
    for (int i = 0; i < count; ++i) {
        const int id = menus->ItemId(branch, i);
        if (id != MENU_ID_SEPARATOR && id != MENU_ID_SUBMENU && SameText(menus->ItemText(branch, i), name))
            ids.push_back(id);
    }
    // As a click: a check item changes its mark before its command runs.
    for (int id : ids) {
        // Triggering the action gives the click behaviour; the direct command is for ids that have
        // no action.
        if (QAction* action = frame.FindAction(id))
            action->trigger();
        else
            frame.OnCommand(id);
    }
    return kNotThere;
}

uintptr_t InvokeByPlace(const tRequestHost& host, CMainFrame* frame, DWORD place, const std::string& name,
                        const std::string& folder) {
    // The place types are compared whole: a place with further bits (a
    // resident procedure's mask) is none of them.
    switch (place) {
        case PT_TOOLBOX: {
            CSideMenuBar* toolbox = frame ? frame->SideMenuBar() : nullptr;
            if (!toolbox) return 0;
            // The result is the same whether or not the tool box has such a row.
            InvokeToolboxButton(toolbox->Controller(), folder, name);
            return kNotThere;
        }
        case PT_FLOATBAR:
            if (frame)
                for (int k = 0; k < frame->FloatBars().Count(); ++k)
                    if (const DialogBars* bar = frame->FloatBars().Bar(k); bar && name == bar->name) {
                        // The command is built from the record's menuIndex, not from its position
                        // k, as the two may differ. The search ends at the first bar of that name.
                        frame->OnCommand(FLOATBAR_COMMAND_FIRST + bar->menuIndex);
                        break;
                    }
            return kNotThere;
        case PT_TOOLBAR:
            if (frame)
                for (int k = 0; k < frame->ToolBars().Count(); ++k)
                    if (const ToolBars* bar = frame->ToolBars().Bar(k); bar && name == bar->name) {
                        frame->OnCommand(TOOLBAR_COMMAND_FIRST + bar->menuIndex);
                        // A toolbar that was found answers 0, unlike a float bar, which answers
                        // kNotThere even after its command ran.
                        return 0;
                    }
            return kNotThere;
        case PT_MAINMENU: return frame ? InvokeMainMenu(host, *frame, folder, name) : 0;
        default: return kNotThere;
    }
}

}  // namespace

// a4 points to the plug-in's index and a5 to the procedure's. With a toolbar in a3 the second is a
// button number instead, and the plug-in is not asked for anything, yet its index must still be
// valid. Otherwise the plug-in's exports tell name, folder and place, and InvokeByPlace acts on
// them.
uintptr_t InvokeProcRequest(const tRequestHost& host, const tRequestArgs& r) {
    const int* pluginIndex = Arg<const int>(r.a4);
    const int* procIndex = Arg<const int>(r.a5);
    if (!pluginIndex || !procIndex || !host.plugins || *pluginIndex < 0 || *pluginIndex >= host.plugins->Count())
        return kNotThere;
    sPlugin* record = host.plugins->Plugin(*pluginIndex);
    if (!record) return kNotThere;
    if (auto* toolbar = Arg<QToolBar>(r.a3))
        return host.frame ? InvokeToolbarButton(*host.frame, toolbar, *procIndex) : 0;

    // Names are copied before a dynamic plug-in is unloaded again.
    std::string name, folder;
    DWORD place = 0;
    {
        // Keeps the plug-in loaded for this block only. The export pointers and the texts they
        // return must not be used after the closing brace.
        CPluginUse use(*record);
        const auto getName = use.Proc<tIndexTextProc>(ql_export::GetProcName);
        const auto getFolder = use.Proc<tIndexTextProc>(ql_export::GetMenuFolder);
        const auto placeType = use.Proc<tIndexWordProc>(ql_export::PlaceType);
        // Name and place are required; the folder export is optional and an absent one counts as
        // an empty folder.
        if (!getName || !placeType) return 0;
        const DWORD j = static_cast<DWORD>(*procIndex);
        const char* text = getName(j);
        // Copied before the folder is asked for, so a plug-in may return both texts from the same
        // buffer.
        name = text ? text : "";
        const char* path = getFolder ? getFolder(j) : nullptr;
        folder = path ? path : "";
        place = placeType(j);
    }
    return InvokeByPlace(host, host.frame, place, name, folder);
}
