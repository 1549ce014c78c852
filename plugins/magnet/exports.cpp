// The exports of magnet.qlp: probing answers, the toolbar "Snapping Tools",
// the switches of its buttons and the resident hooks they register.
#include "magnet/logic/hooks.h"
#include "magnet/logic/switches.h"
#include "magnet/logic/toolbar.h"

using magnet::tSnapFlags;

QL_EXPORT DWORD Capabilities(DWORD) { return 0x106E107A; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }
QL_EXPORT DWORD GetProcsAmount(DWORD) { return 1; }
QL_EXPORT DWORD PlaceType(DWORD) { return PT_TOOLBAR; }
QL_EXPORT const char* GetProcName(DWORD i) { return i == 0 ? magnet::kToolbarTitle : nullptr; }
QL_EXPORT const char* GetProcComment(DWORD) { return magnet::ButtonComment(); }
QL_EXPORT DWORD OnLoadToolBar(DWORD index, QToolBar** out, QWidget* frame, QLModule, QLModule module) {
    return magnet::LoadToolBar(index, out, frame, module);
}

QL_EXPORT DWORD SplineSnapOnPreMode(tProcParams* p) { return magnet::VertexKindOn(p, &tSnapFlags::spline); }
QL_EXPORT DWORD SplineSnapOnPostMode(tProcParams* p) { return magnet::VertexKindOff(p, &tSnapFlags::spline); }
QL_EXPORT DWORD VertSnapOnPreMode(tProcParams* p) { return magnet::VertexKindOn(p, &tSnapFlags::vertex); }
QL_EXPORT DWORD VertSnapOnPostMode(tProcParams* p) { return magnet::VertexKindOff(p, &tSnapFlags::vertex); }
QL_EXPORT DWORD EdgeSnapOnPreMode(tProcParams* p) { return magnet::VertexKindOn(p, &tSnapFlags::edge); }
QL_EXPORT DWORD EdgeSnapOnPostMode(tProcParams* p) { return magnet::VertexKindOff(p, &tSnapFlags::edge); }
QL_EXPORT DWORD GridSnapOnPreMode(tProcParams* p) { return magnet::GridOn(p); }
QL_EXPORT DWORD GridSnapOnPostMode(tProcParams* p) { return magnet::GridOff(p); }
QL_EXPORT DWORD Toggle3DOnPreMode(tProcParams*) { return magnet::SetDepthFlag(&tSnapFlags::threeD, true); }
QL_EXPORT DWORD Toggle3DOnPostMode(tProcParams*) { return magnet::SetDepthFlag(&tSnapFlags::threeD, false); }
QL_EXPORT DWORD ToggleNoZOnPreMode(tProcParams*) { return magnet::SetDepthFlag(&tSnapFlags::noDepth, true); }
QL_EXPORT DWORD ToggleNoZOnPostMode(tProcParams*) { return magnet::SetDepthFlag(&tSnapFlags::noDepth, false); }

QL_EXPORT DWORD VertSnapLBD(tProcParams* p) { return magnet::VertSnapButtonDown(p); }
QL_EXPORT DWORD VertSnapMMLBD(tProcParams* p) { return magnet::VertSnapMove(p); }
QL_EXPORT DWORD VertSnapLBU(tProcParams*) { return 0; }
QL_EXPORT DWORD GridSnap(tProcParams* p) { return magnet::GridSnapMove(p); }
QL_EXPORT DWORD GridSnapBD(tProcParams* p) { return magnet::GridSnapButtonDown(p); }
