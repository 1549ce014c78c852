// The exports of shapeforge.qlp: the answers to the host's probing and
// loading calls and the handlers of each procedure (validated name + suffix).
#include "common/tool_module.h"
#include "sdk/plugin.h"
#include "shapeforge/logic/procedures.h"
#include "shapeforge/logic/surface_tools.h"
#include "shapeforge/logic/tool_common.h"

using namespace shapeforge;

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return kCapabilities; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_EXPORT DWORD GetProcsAmount(DWORD) {
    toolcommon::RecordToolModule(CursorResources(), CursorResourceCount());
    return kProcCount;
}
QL_EXPORT DWORD PlaceType(DWORD) { return PT_TOOLBOX; }
QL_EXPORT DWORD ButtonPressType(DWORD i) { return ProcButtonType(i); }
QL_EXPORT const char* GetMenuFolder(DWORD i) { return ProcFolder(i); }
QL_EXPORT const char* GetProcName(DWORD i) { return ProcName(i); }
QL_EXPORT const char* GetProcComment(DWORD i) { return ProcComment(i); }

// ---- the surfaces ----
QL_EXPORT DWORD FillSplineOnLButtonDown(tProcParams* p) { return FillSplineClick(p); }
QL_EXPORT DWORD FillSplinePreMode(tProcParams* p) { return SplinesPreMode(p); }
QL_EXPORT DWORD FillSplineCustomCursors(qlmProcsSet* set) { return FillProcCursors("FillSpline", set); }
QL_EXPORT DWORD FillSplineOnHelp(tProcParams*) { return ShowProcHelp("FillSpline"); }

QL_EXPORT DWORD RuledOnLButtonDown(tProcParams* p) { return RuledClick(p); }
QL_EXPORT DWORD RuledPreMode(tProcParams* p) { return SplinesPreMode(p); }
QL_EXPORT DWORD RuledCustomCursors(qlmProcsSet* set) { return FillProcCursors("Ruled", set); }
QL_EXPORT DWORD RuledOnHelp(tProcParams*) { return ShowProcHelp("Ruled"); }

QL_EXPORT DWORD TabulatedOnLButtonDown(tProcParams* p) { return TabulatedClick(p); }
QL_EXPORT DWORD TabulatedPreMode(tProcParams* p) { return SplinesPreMode(p); }
QL_EXPORT DWORD TabulatedCustomCursors(qlmProcsSet* set) { return FillProcCursors("Tabulated", set); }
QL_EXPORT DWORD TabulatedOnHelp(tProcParams*) { return ShowProcHelp("Tabulated"); }

QL_EXPORT DWORD RevolutionOnLButtonDown(tProcParams* p) { return RevolutionClick(p); }
QL_EXPORT DWORD RevolutionPreMode(tProcParams* p) { return SplinesPreMode(p); }
QL_EXPORT DWORD RevolutionCustomCursors(qlmProcsSet* set) { return FillProcCursors("Revolution", set); }
QL_EXPORT DWORD RevolutionOnHelp(tProcParams*) { return ShowProcHelp("Revolution"); }

QL_EXPORT DWORD EdgeDefinedOnLButtonDown(tProcParams* p) { return EdgeDefinedClick(p); }
QL_EXPORT DWORD EdgeDefinedPreMode(tProcParams* p) { return SplinesPreMode(p); }
QL_EXPORT DWORD EdgeDefinedCustomCursors(qlmProcsSet* set) { return FillProcCursors("EdgeDefined", set); }
QL_EXPORT DWORD EdgeDefinedOnHelp(tProcParams*) { return ShowProcHelp("EdgeDefined"); }

QL_EXPORT DWORD FlatOnLButtonDown(tProcParams* p) { return FlatButtonDown(p); }
QL_EXPORT DWORD FlatOnMouseMoveLBD(tProcParams* p) { return FlatDrag(p); }
QL_EXPORT DWORD FlatOnLButtonUp(tProcParams* p) { return FlatButtonUp(p); }
QL_EXPORT DWORD FlatPreMode(tProcParams* p) { return ObjectsPreMode(p); }
QL_EXPORT DWORD FlatCustomCursors(qlmProcsSet* set) { return FillProcCursors("Flat", set); }
QL_EXPORT DWORD FlatOnHelp(tProcParams*) { return ShowProcHelp("Flat"); }
