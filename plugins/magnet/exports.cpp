// The exports of magnet.qlp: probing answers, the toolbar "Snapping Tools",
// the switches of its buttons and the resident hooks they register.
#include "magnet/logic/hooks.h"
#include "magnet/logic/switches.h"
#include "magnet/logic/toolbar.h"
#include "sdk/version.h"

QL_EXPORT DWORD Capabilities(DWORD) { return QL_VERSION; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }
QL_EXPORT DWORD GetProcsAmount(DWORD) { return 1; }
QL_EXPORT DWORD PlaceType(DWORD) { return PT_TOOLBAR; }
QL_EXPORT const char* GetProcName(DWORD i) { return i == 0 ? magnet::kToolbarTitle : nullptr; }
QL_EXPORT const char* GetProcComment(DWORD) { return magnet::ButtonComment(); }
QL_EXPORT DWORD OnLoadToolBar(DWORD index, QToolBar** out, QWidget* frame, QLModule, QLModule module) {
    return magnet::LoadToolBar(index, out, frame, module);
}

// ---- the buttons ----
MAGNET_BUTTONS(QL_TOOL_EXPORTS, magnet)

// ---- the resident hooks: the switches look them up by these names ----
QL_EXPORT DWORD VertSnapLBD(tProcParams* p) { return magnet::VertSnapButtonDown(p); }
QL_EXPORT DWORD VertSnapMMLBD(tProcParams* p) { return magnet::VertSnapMove(p); }
QL_EXPORT DWORD VertSnapLBU(tProcParams*) { return 0; }
QL_EXPORT DWORD GridSnap(tProcParams* p) { return magnet::GridSnapMove(p); }
QL_EXPORT DWORD GridSnapBD(tProcParams* p) { return magnet::GridSnapButtonDown(p); }
