// The exports of reshaper.qlp: the answers to the host's probing and loading
// calls and the handlers of each procedure (validated name + suffix).
#include "common/help_box.h"
#include "common/tool_module.h"
#include "reshaper/logic/break_tool.h"
#include "reshaper/logic/delete_tool.h"
#include "reshaper/logic/mapping_tools.h"
#include "reshaper/logic/move_tool.h"
#include "reshaper/logic/normal_drag_tools.h"
#include "reshaper/logic/normals_tools.h"
#include "reshaper/logic/procedures.h"
#include "reshaper/logic/reorient_tool.h"
#include "reshaper/logic/rotate_tool.h"
#include "reshaper/logic/scale_tool.h"
#include "sdk/plugin.h"

namespace {

DWORD Help(const char* proc) {
    return toolcommon::ShowHelpText(reshaper::FindHelpText(proc));
}

}  // namespace

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return reshaper::kCapabilities; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_EXPORT DWORD GetProcsAmount(DWORD) {
    toolcommon::RecordToolModule(reshaper::CursorResources(), reshaper::CursorResourceCount());
    return reshaper::kProcsAvailable;
}
QL_EXPORT DWORD PlaceType(DWORD) { return PT_TOOLBOX; }
QL_EXPORT DWORD ButtonPressType(DWORD) { return BP_MODE; }
QL_EXPORT const char* GetMenuFolder(DWORD i) { return reshaper::ProcFolder(i); }
QL_EXPORT const char* GetProcName(DWORD i) { return reshaper::ProcName(i); }
QL_EXPORT const char* GetProcComment(DWORD i) { return reshaper::ProcComment(i); }

// ---- Move ----
QL_EXPORT DWORD MoveOnLButtonDown(tProcParams* p) { return reshaper::MoveButtonDown(p); }
QL_EXPORT DWORD MoveOnMouseMoveLBD(tProcParams* p) { return reshaper::MoveDrag(p); }
QL_EXPORT DWORD MoveOnLButtonUp(tProcParams* p) { return reshaper::MoveButtonUp(p); }
QL_EXPORT DWORD MovePostMode(tProcParams* p) { return reshaper::MoveLeave(p); }
QL_EXPORT DWORD MoveCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("Move", set); }
QL_EXPORT DWORD MoveOnHelp(tProcParams*) { return Help("Move"); }

// ---- Rotate ----
QL_EXPORT DWORD RotatePreMode(tProcParams* p) { return reshaper::RotateStart(p); }
QL_EXPORT DWORD RotateOnLButtonDown(tProcParams* p) { return reshaper::RotateButtonDown(p); }
QL_EXPORT DWORD RotateOnMouseMoveLBD(tProcParams* p) { return reshaper::RotateDrag(p); }
QL_EXPORT DWORD RotateOnLButtonUp(tProcParams* p) { return reshaper::RotateButtonUp(p); }
QL_EXPORT DWORD RotateCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("Rotate", set); }
QL_EXPORT DWORD RotateOnHelp(tProcParams*) { return Help("Rotate"); }

// ---- Scale ----
QL_EXPORT DWORD ScalePreMode(tProcParams* p) { return reshaper::ScaleStart(p); }
QL_EXPORT DWORD ScaleOnLButtonDown(tProcParams* p) { return reshaper::ScaleButtonDown(p); }
QL_EXPORT DWORD ScaleOnMouseMoveLBD(tProcParams* p) { return reshaper::ScaleDrag(p); }
QL_EXPORT DWORD ScaleOnLButtonUp(tProcParams* p) { return reshaper::ScaleButtonUp(p); }
QL_EXPORT DWORD ScaleCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("Scale", set); }
QL_EXPORT DWORD ScaleOnHelp(tProcParams*) { return Help("Scale"); }

// ---- Mirror ----
QL_EXPORT DWORD MirrorOnLButtonDown(tProcParams* p) { return reshaper::MirrorClick(p); }
QL_EXPORT DWORD MirrorCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("Mirror", set); }
QL_EXPORT DWORD MirrorOnHelp(tProcParams*) { return Help("Mirror"); }

// ---- Break ----
QL_EXPORT DWORD BreakPreMode(tProcParams* p) { return reshaper::BreakStart(p); }
QL_EXPORT DWORD BreakOnLButtonDown(tProcParams* p) { return reshaper::BreakClick(p); }
QL_EXPORT DWORD BreakCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("Break", set); }
QL_EXPORT DWORD BreakOnHelp(tProcParams*) { return Help("Break"); }

// ---- Reorient ----
QL_EXPORT DWORD ReorientOnLButtonDown(tProcParams* p) { return reshaper::ReorientClick(p); }
QL_EXPORT DWORD ReorientCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("Reorient", set); }
QL_EXPORT DWORD ReorientOnHelp(tProcParams*) { return Help("Reorient"); }

// ---- Delete ----
QL_EXPORT DWORD DeleteOnLButtonDown(tProcParams* p) { return reshaper::DeleteClick(p); }
QL_EXPORT DWORD DeleteCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("Delete", set); }
QL_EXPORT DWORD DeleteOnHelp(tProcParams*) { return Help("Delete"); }

// ---- the normals tools ----
QL_EXPORT DWORD NormalizeOnLButtonDown(tProcParams* p) { return reshaper::NormalizeClick(p); }
QL_EXPORT DWORD NormalizeCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("Normalize", set); }
QL_EXPORT DWORD NormalizeOnHelp(tProcParams*) { return Help("Normalize"); }

QL_EXPORT DWORD FlipOnLButtonDown(tProcParams* p) { return reshaper::FlipClick(p); }
QL_EXPORT DWORD FlipCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("Flip", set); }
QL_EXPORT DWORD FlipOnHelp(tProcParams*) { return Help("Flip"); }

QL_EXPORT DWORD CalculateOnLButtonDown(tProcParams* p) { return reshaper::CalculateClick(p); }
QL_EXPORT DWORD CalculateCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("Calculate", set); }
QL_EXPORT DWORD CalculateOnHelp(tProcParams*) { return Help("Calculate"); }

QL_EXPORT DWORD ProjectionPreMode(tProcParams* p) { return reshaper::ProjectionStart(p); }
QL_EXPORT DWORD ProjectionOnLButtonDown(tProcParams* p) { return reshaper::ProjectionClick(p); }
QL_EXPORT DWORD ProjectionCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("Projection", set); }
QL_EXPORT DWORD ProjectionOnHelp(tProcParams*) { return Help("Projection"); }

QL_EXPORT DWORD ByGismoPreMode(tProcParams* p) { return reshaper::ByGismoStart(p); }
QL_EXPORT DWORD ByGismoPostMode(tProcParams* p) { return reshaper::ByGismoLeave(p); }
QL_EXPORT DWORD ByGismoOnLButtonDown(tProcParams* p) { return reshaper::ByGismoClick(p); }
QL_EXPORT DWORD ByGismoCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("ByGismo", set); }
QL_EXPORT DWORD ByGismoOnHelp(tProcParams*) { return Help("ByGismo"); }

// ---- Rotation and Scaleing of normals ----
QL_EXPORT DWORD RotationPreMode(tProcParams* p) { return reshaper::RotateStart(p); }
QL_EXPORT DWORD RotationOnLButtonDown(tProcParams* p) { return reshaper::RotationButtonDown(p); }
QL_EXPORT DWORD RotationOnMouseMoveLBD(tProcParams* p) { return reshaper::RotationDrag(p); }
QL_EXPORT DWORD RotationOnLButtonUp(tProcParams* p) { return reshaper::RotationButtonUp(p); }
QL_EXPORT DWORD RotationCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("Rotation", set); }
QL_EXPORT DWORD RotationOnHelp(tProcParams*) { return Help("Rotation"); }

QL_EXPORT DWORD ScaleingOnLButtonDown(tProcParams* p) { return reshaper::ScaleingButtonDown(p); }
QL_EXPORT DWORD ScaleingOnMouseMoveLBD(tProcParams* p) { return reshaper::ScaleingDrag(p); }
QL_EXPORT DWORD ScaleingOnLButtonUp(tProcParams* p) { return reshaper::ScaleingButtonUp(p); }
QL_EXPORT DWORD ScaleingCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("Scaleing", set); }
QL_EXPORT DWORD ScaleingOnHelp(tProcParams*) { return Help("Scaleing"); }

// ---- the texture-mapping tools ----
QL_EXPORT DWORD AssignUVPreMode(tProcParams* p) { return reshaper::MappingStart(p); }
QL_EXPORT DWORD AssignUVOnLButtonDown(tProcParams* p) { return reshaper::AssignUVClick(p); }
QL_EXPORT DWORD AssignUVCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("AssignUV", set); }
QL_EXPORT DWORD AssignUVOnHelp(tProcParams*) { return Help("AssignUV"); }

QL_EXPORT DWORD ResetUVPreMode(tProcParams* p) { return reshaper::MappingStart(p); }
QL_EXPORT DWORD ResetUVOnLButtonDown(tProcParams* p) { return reshaper::ResetUVClick(p); }
QL_EXPORT DWORD ResetUVCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("ResetUV", set); }
QL_EXPORT DWORD ResetUVOnHelp(tProcParams*) { return Help("ResetUV"); }

QL_EXPORT DWORD FlipUVOnLButtonDown(tProcParams* p) { return reshaper::FlipUVClick(p); }
QL_EXPORT DWORD FlipUVCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("FlipUV", set); }
QL_EXPORT DWORD FlipUVOnHelp(tProcParams*) { return Help("FlipUV"); }

QL_EXPORT DWORD RotateUVOnLButtonDown(tProcParams* p) { return reshaper::RotateUVClick(p); }
QL_EXPORT DWORD RotateUVCustomCursors(qlmProcsSet* set) { return reshaper::FillProcCursors("RotateUV", set); }
QL_EXPORT DWORD RotateUVOnHelp(tProcParams*) { return Help("RotateUV"); }
