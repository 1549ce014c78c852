// The exports of picker.qlp: the answers to the host's probing calls and the
// handlers of each procedure (validated name + suffix).
#include "common/tool_module.h"
#include "picker/logic/procedures.h"
#include "picker/logic/tools.h"
#include "sdk/plugin.h"

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return picker::kCapabilities; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_EXPORT DWORD GetProcsAmount(DWORD) {
    toolcommon::RecordToolModule(picker::CursorResources(), picker::CursorResourceCount());
    return picker::kProcCount;
}
QL_EXPORT DWORD PlaceType(DWORD) { return PT_TOOLBOX; }
QL_EXPORT DWORD ButtonPressType(DWORD i) { return picker::ButtonPressType(i); }
QL_EXPORT const char* GetMenuFolder(DWORD i) { return picker::ProcFolder(i); }
QL_EXPORT const char* GetProcName(DWORD i) { return picker::ProcName(i); }
QL_EXPORT const char* GetProcComment(DWORD i) { return picker::ProcComment(i); }

// ---- the tools ----
QL_EXPORT DWORD SingleOnRButtonDown(tProcParams* p) { return picker::SingleOnRButtonDown(p); }
QL_EXPORT DWORD SingleCustomCursors(qlmProcsSet* s) { return picker::FillProcCursors("Single", s); }
QL_EXPORT DWORD SingleOnHelp(tProcParams*) { return picker::ShowHelp("Single"); }

QL_EXPORT DWORD QuadrOnMouseMoveRBD(tProcParams* p) { return picker::QuadrOnMouseMoveRBD(p); }
QL_EXPORT DWORD QuadrOnRButtonUp(tProcParams* p) { return picker::QuadrOnRButtonUp(p); }
QL_EXPORT DWORD QuadrCustomCursors(qlmProcsSet* s) { return picker::FillProcCursors("Quadr", s); }
QL_EXPORT DWORD QuadrOnHelp(tProcParams*) { return picker::ShowHelp("Quadr"); }

QL_EXPORT DWORD CircleOnMouseMoveRBD(tProcParams* p) { return picker::CircleOnMouseMoveRBD(p); }
QL_EXPORT DWORD CircleOnRButtonUp(tProcParams* p) { return picker::CircleOnRButtonUp(p); }
QL_EXPORT DWORD CircleCustomCursors(qlmProcsSet* s) { return picker::FillProcCursors("Circle", s); }
QL_EXPORT DWORD CircleOnHelp(tProcParams*) { return picker::ShowHelp("Circle"); }

QL_EXPORT DWORD SeparatedOnRButtonDown(tProcParams* p) { return picker::SeparatedOnRButtonDown(p); }
QL_EXPORT DWORD SeparatedCustomCursors(qlmProcsSet* s) { return picker::FillProcCursors("Separated", s); }
QL_EXPORT DWORD SeparatedOnHelp(tProcParams*) { return picker::ShowHelp("Separated"); }

QL_EXPORT DWORD AllOnRButtonDown(tProcParams* p) { return picker::AllOnRButtonDown(p); }
QL_EXPORT DWORD AllCustomCursors(qlmProcsSet* s) { return picker::FillProcCursors("All", s); }
QL_EXPORT DWORD AllOnHelp(tProcParams*) { return picker::ShowHelp("All"); }

QL_EXPORT DWORD NoneOnRButtonDown(tProcParams* p) { return picker::NoneOnRButtonDown(p); }
QL_EXPORT DWORD NoneCustomCursors(qlmProcsSet* s) { return picker::FillProcCursors("None", s); }
QL_EXPORT DWORD NoneOnHelp(tProcParams*) { return picker::ShowHelp("None"); }

QL_EXPORT DWORD InvertOnRButtonDown(tProcParams* p) { return picker::InvertOnRButtonDown(p); }
QL_EXPORT DWORD InvertCustomCursors(qlmProcsSet* s) { return picker::FillProcCursors("Invert", s); }
QL_EXPORT DWORD InvertOnHelp(tProcParams*) { return picker::ShowHelp("Invert"); }

QL_EXPORT DWORD ByMaterialPreMode(tProcParams* p) { return picker::ByMaterialPreMode(p); }
QL_EXPORT DWORD ByMaterialOnHelp(tProcParams*) { return picker::ShowHelp("ByMaterial"); }

QL_EXPORT DWORD UVMappedOnRButtonDown(tProcParams* p) { return picker::UVMappedOnRButtonDown(p); }
QL_EXPORT DWORD UVMappedCustomCursors(qlmProcsSet* s) { return picker::FillProcCursors("UVMapped", s); }
QL_EXPORT DWORD UVMappedOnHelp(tProcParams*) { return picker::ShowHelp("UVMapped"); }
