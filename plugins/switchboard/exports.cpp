// The exports of switchboard.qlp: probing answers, the "Hot Keys..." menu
// command, the start-up and close procedures and the key procedure, each
// handing over to the logic library.
#include <QApplication>
#include <QToolBar>
#include "dravel/plugin.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "platform/profile.h"
#include "sdk/eventlists.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "sdk/version.h"
#include "switchboard/logic/hotkeys.h"
#include "switchboard/logic/hotkeys_page.h"

namespace {

constexpr const char* kKeyProcName = "Hot Keys";

// The settings page's index in the sheet; -1 while it has none.
int gPageIndex = -1;
// Dynamic tool plug-ins stay loaded while the table holds their handlers.
std::vector<sPlugin*> gPreloaded;

uintptr_t W(const void* p) { return reinterpret_cast<uintptr_t>(p); }

std::vector<switchboard::tToolSource> Sources(tProcParams* p) {
    std::vector<switchboard::tToolSource> out;
    sPlugin* plugins = nullptr;
    int count = 0;
    if (!p || !p->systemRequest) return out;
    p->systemRequest(SR_GET_PLUGINS, 0, 0, W(&plugins), W(&count));
    for (int i = 0; plugins && i < count; ++i) {
        sPlugin* record = &plugins[i];
        if (!(record->supports & SUP_TOOLS)) continue;
        if (record->dynamic) {
            if (!record->Preload(0)) continue;
            gPreloaded.push_back(record);
        }
        out.push_back({i, record->supports, record->module, record->path ? record->path : "",
                       [record](const char* name) { return record->GetProc(name); }});
    }
    return out;
}

std::vector<switchboard::tToolBarRef> ToolBars(tProcParams* p) {
    std::vector<switchboard::tToolBarRef> out;
    uint8_t* records = nullptr;
    int count = 0;
    if (!p || !p->systemRequest) return out;
    p->systemRequest(SR_GET_TOOLBARS, 0, 0, W(&records), W(&count));
    for (int i = 0; records && i < count; ++i) {
        const auto* record = reinterpret_cast<const qlmToolBarRecord*>(records + size_t(i) * sizeof(qlmToolBarRecord));
        if (!record->toolbar) continue;
        const std::string title = record->toolbar->windowTitle().toStdString();
        out.push_back({title.empty() ? std::string(record->name) : title, record->toolbar});
    }
    return out;
}

void AddPage(tProcParams* p) {
    if (!p || !p->systemRequest || !QApplication::instance()) return;
    auto* page = new switchboard::CHotKeysPage(switchboard::Board(), &CurrentState.params);
    gPageIndex = int(p->systemRequest(SR_ADD_SETTINGS_PAGE, 0, 0, W(page), 0));
}

}  // namespace

QL_EXPORT DWORD HotKeysProcessor(tProcParams* p) { return switchboard::ProcessKey(switchboard::Board(), p); }

QL_EXPORT DWORD HotKeysON(tProcParams* p) {
    if (p && p->procLists)
        p->procLists->AddProc(HM_KEYDOWN, kKeyProcName, &HotKeysProcessor, nullptr, nullptr, nullptr, p,
                              p->pluginInstance);
    return 0;
}

QL_EXPORT DWORD HotKeysOFF(tProcParams* p) {
    if (p && p->procLists) p->procLists->RemoveProc(HM_KEYDOWN, kKeyProcName, p);
    return 0;
}

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return QL_VERSION; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_EXPORT DWORD GetProcsAmount(DWORD) { return 2; }
QL_EXPORT const char* GetProcName(DWORD i) { return i == 0 ? "Hot Keys..." : "HotKeysLoader"; }
QL_EXPORT DWORD PlaceType(DWORD i) { return i == 0 ? PT_MAINMENU : HM_STARTUP; }
QL_EXPORT const char* GetMenuFolder(DWORD) { return "&Plugins"; }
QL_EXPORT DWORD MenuItemType(DWORD) { return MI_COMMAND; }

// The key procedure stays off the key list while the settings sheet shows.
QL_EXPORT DWORD HotKeysActivate(tProcParams* p) {
    switchboard::tSwitchboard& board = switchboard::Board();
    if (board.active) HotKeysOFF(p);
    if (p && p->systemRequest && gPageIndex >= 0) {
        int page = gPageIndex;
        p->systemRequest(SR_SHOW_SETTINGS, 0, 0, W(&page), 0);
    }
    if (board.active) HotKeysON(p);
    // The page changes key bindings, never the scene: a result that asked
    // for more than nothing would mark an untouched scene modified.
    return PR_NONE;
}

QL_EXPORT DWORD HotKeysLoaderPre(tProcParams* p) {
    switchboard::tSwitchboard& board = switchboard::Board();
    board = {};
    switchboard::BuildCatalogue(board, Sources(p), ToolBars(p), p ? p->systemRequest : nullptr);
    platform::Profile profile;
    switchboard::ReadBindings(board, profile);
    AddPage(p);
    if (board.active) HotKeysON(p);
    return PR_MENU_ENABLED;
}

QL_EXPORT DWORD HotKeysLoaderPost(tProcParams* p) {
    switchboard::tSwitchboard& board = switchboard::Board();
    if (board.active) HotKeysOFF(p);
    platform::Profile profile;
    switchboard::WriteBindings(board, profile);
    board = {};
    for (sPlugin* record : gPreloaded) record->Release(0);
    gPreloaded.clear();
    gPageIndex = -1;
    return 0;
}
