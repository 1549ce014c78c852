// The exports of scenelist.qlp: probing answers and the float bar "Objects"
// with its hooks, handing over to the logic library.
#include "scenelist/logic/plugin_state.h"
#include "sdk/plugin.h"
#include "sdk/version.h"

namespace {
const char* Name(DWORD i) { return i == 0 ? "Objects" : nullptr; }
}  // namespace

QL_EXPORT DWORD Capabilities(DWORD) { return QL_VERSION; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }
QL_EXPORT DWORD Restrictions(DWORD) { return 0; }
QL_EXPORT DWORD GetProcsAmount(DWORD) { return 1; }
QL_EXPORT DWORD PlaceType(DWORD) { return PT_FLOATBAR; }
QL_EXPORT const char* GetProcName(DWORD i) { return Name(i); }
QL_EXPORT const char* GetProgrammingProcName(DWORD i) { return Name(i); }
QL_EXPORT const char* GetProcComment(DWORD) { return "Objects controller: visibility, selection and name\n"; }
QL_EXPORT const char* GetMenuFolder(DWORD i) { return i == 0 ? "&View\\Float Bars" : nullptr; }
QL_EXPORT DWORD OnLoadFloatBar(DWORD index, QWidget** out, QWidget* frame, QLModule, QLModule module) {
    return scenelist::LoadBar(index, out, frame, module);
}
QL_EXPORT DWORD ObjectsOnSceneRebuild(tProcParams* p) { return scenelist::RefillBar(p); }
QL_EXPORT DWORD ObjectsActivate(tProcParams* p) { return scenelist::RefillBar(p); }
