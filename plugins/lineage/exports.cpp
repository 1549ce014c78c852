// The exports of lineage.qlp: probing answers, the menu command that opens
// the Hierarchy Browser and the "Affect Editing" check item, the request
// map, the scene chunk and the start-up and unload calls, each handing over
// to the logic library.
#include "dravel/state.h"
#include "lineage/logic/affect_editing.h"
#include "lineage/logic/browser_dialog.h"
#include "lineage/logic/plugin_state.h"
#include "lineage/logic/requests.h"
#include "sdk/plugin.h"
#include "sdk/version.h"

namespace {

constexpr DWORD kProcsAvailable = 2;
constexpr const char* kMenuFolder = "&Tools\\Hierarchy";

const char* ProcName(DWORD i) {
    switch (i) {
        case 0: return "Browser...";
        case 1: return "Affect Editing";
        default: return nullptr;
    }
}

}  // namespace

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return QL_VERSION; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS | SUP_CHUNKS | SUP_SYSREQUESTS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }
QL_EXPORT DWORD Restrictions(DWORD) { return 0; }

// ---- the procedure table ----
QL_EXPORT DWORD GetProcsAmount(DWORD) { return kProcsAvailable; }
QL_EXPORT DWORD PlaceType(DWORD) { return PT_MAINMENU; }
QL_EXPORT const char* GetProcName(DWORD i) { return ProcName(i); }
QL_EXPORT const char* GetProgrammingProcName(DWORD i) { return ProcName(i); }
QL_EXPORT const char* GetMenuFolder(DWORD) { return kMenuFolder; }
QL_EXPORT DWORD MenuItemType(DWORD i) { return i == 1 ? MI_CHECK : MI_COMMAND; }
QL_EXPORT DWORD BrowserActivate(tProcParams*) {
    return lineage::RunBrowser(lineage::Store(), CurrentState.params.objectSet);
}

QL_EXPORT DWORD AffectEditingActivate(tProcParams* p) { return lineage::AffectEditingActivate(p); }
QL_EXPORT DWORD AffectEditingDeactivate(tProcParams* p) { return lineage::AffectEditingDeactivate(p); }

// ---- requests, chunks, start and close ----
QL_EXPORT tSystemRequest SystemRequestMap(DWORD* code) { return lineage::NextRequest(code); }
QL_EXPORT DWORD ReadChunk(tProcParams* p) { return lineage::ReadChunk(p); }
QL_EXPORT DWORD WriteChunks(tProcParams* p) { return lineage::WriteChunks(p); }
QL_EXPORT DWORD PluginSafeLoad(tProcParams* p) { return lineage::SafeLoad(p); }
QL_EXPORT DWORD PluginUnload(tProcParams* p) { return lineage::Unload(p); }
