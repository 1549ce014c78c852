// The exports of shapeforge.qlp: the answers to the host's probing and
// loading calls and the handlers of each procedure (validated name + suffix).
#include "common/tool_module.h"
#include "sdk/plugin.h"
#include "shapeforge/logic/face_tools.h"
#include "shapeforge/logic/material_tools.h"
#include "shapeforge/logic/object_tools.h"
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

// ---- the object tools ----
QL_EXPORT DWORD CopyPreMode(tProcParams* p) { return CopyStart(p); }
QL_EXPORT DWORD CopyOnLButtonDown(tProcParams* p) { return CopyButtonDown(p); }
QL_EXPORT DWORD CopyOnMouseMoveLBD(tProcParams* p) { return ObjectDrag(p); }
QL_EXPORT DWORD CopyOnLButtonUp(tProcParams* p) { return CopyButtonUp(p); }
QL_EXPORT DWORD CopyCustomCursors(qlmProcsSet* set) { return FillProcCursors("Copy", set); }
QL_EXPORT DWORD CopyOnHelp(tProcParams*) { return ShowProcHelp("Copy"); }

QL_EXPORT DWORD DetachPreMode(tProcParams* p) { return DetachStart(p); }
QL_EXPORT DWORD DetachOnLButtonDown(tProcParams* p) { return DetachButtonDown(p); }
QL_EXPORT DWORD DetachOnMouseMoveLBD(tProcParams* p) { return ObjectDrag(p); }
QL_EXPORT DWORD DetachOnLButtonUp(tProcParams* p) { return DetachButtonUp(p); }
QL_EXPORT DWORD DetachCustomCursors(qlmProcsSet* set) { return FillProcCursors("Detach", set); }
QL_EXPORT DWORD DetachOnHelp(tProcParams*) { return ShowProcHelp("Detach"); }

QL_EXPORT DWORD UniteSelectOnLButtonDown(tProcParams* p) { return UniteSelectClick(p); }
QL_EXPORT DWORD UniteSelectCustomCursors(qlmProcsSet* set) { return FillProcCursors("UniteSelect", set); }
QL_EXPORT DWORD UniteSelectOnHelp(tProcParams*) { return ShowProcHelp("UniteSelect"); }

// ---- by material ----
QL_EXPORT DWORD SplitOnLButtonDown(tProcParams* p) { return SplitClick(p); }
QL_EXPORT DWORD SplitPreMode(tProcParams* p) { return ObjectsPreMode(p); }
QL_EXPORT DWORD SplitCustomCursors(qlmProcsSet* set) { return FillProcCursors("Split", set); }

QL_EXPORT DWORD MergePreMode(tProcParams* p) { return MergeStart(p); }

QL_EXPORT DWORD ExtractOnLButtonDown(tProcParams* p) { return ExtractClick(p); }
QL_EXPORT DWORD ExtractPreMode(tProcParams* p) { return ObjectsPreMode(p); }

// ---- the face tools ----
QL_EXPORT DWORD SingleOnLButtonDown(tProcParams* p) { return FaceToolClick(p, tFaceChain::Single); }
QL_EXPORT DWORD SingleOnMouseMove(tProcParams* p) { return FaceToolMove(p); }
QL_EXPORT DWORD SinglePreMode(tProcParams* p) { return FaceToolStart(p); }
QL_EXPORT DWORD SinglePostMode(tProcParams* p) { return FaceToolLeave(p); }
QL_EXPORT DWORD SingleCustomCursors(qlmProcsSet* set) { return FillProcCursors("Single", set); }
QL_EXPORT DWORD SingleOnHelp(tProcParams*) { return ShowProcHelp("Single"); }

QL_EXPORT DWORD StripOnLButtonDown(tProcParams* p) { return FaceToolClick(p, tFaceChain::Strip); }
QL_EXPORT DWORD StripOnMouseMove(tProcParams* p) { return FaceToolMove(p); }
QL_EXPORT DWORD StripPreMode(tProcParams* p) { return FaceToolStart(p); }
QL_EXPORT DWORD StripPostMode(tProcParams* p) { return FaceToolLeave(p); }
QL_EXPORT DWORD StripCustomCursors(qlmProcsSet* set) { return FillProcCursors("Strip", set); }
QL_EXPORT DWORD StripOnHelp(tProcParams*) { return ShowProcHelp("Strip"); }

QL_EXPORT DWORD FanOnLButtonDown(tProcParams* p) { return FaceToolClick(p, tFaceChain::Fan); }
QL_EXPORT DWORD FanOnMouseMove(tProcParams* p) { return FaceToolMove(p); }
QL_EXPORT DWORD FanPreMode(tProcParams* p) { return FaceToolStart(p); }
QL_EXPORT DWORD FanPostMode(tProcParams* p) { return FaceToolLeave(p); }
QL_EXPORT DWORD FanCustomCursors(qlmProcsSet* set) { return FillProcCursors("Fan", set); }
QL_EXPORT DWORD FanOnHelp(tProcParams*) { return ShowProcHelp("Fan"); }

// ---- the face tools' undo entry (called through the undo stack only) ----
QL_EXPORT tDefaultUndoBlock* CreateFacesCreateRedo(tProcParams* p) { return shapeforge::CreateFacesCreateRedo(p); }
QL_EXPORT DWORD CreateFacesUndo(tDefaultUndoBlock* block, tProcParams* p) {
    return shapeforge::CreateFacesUndo(block, p);
}
QL_EXPORT DWORD CreateFacesUndoRelease(tDefaultUndoBlock* block) { return shapeforge::CreateFacesUndoRelease(block); }
