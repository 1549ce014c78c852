// The exports of curvework.qlp: the answers to the host's probing and loading
// calls and the handlers of the seven spline procedures.
#include "common/help_box.h"
#include "common/tool_module.h"
#include "curvework/logic/create_tools.h"
#include "curvework/logic/edit_tools.h"
#include "curvework/logic/procedures.h"
#include "sdk/plugin.h"

namespace {

DWORD Help(const char* proc) {
    return toolcommon::ShowHelpText(curvework::FindHelpText(proc));
}

DWORD CreateCursors(qlmProcsSet* set) { return toolcommon::SetToolCursors(set, curvework::kCursorCreate); }

}  // namespace

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return curvework::kCapabilities; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_EXPORT DWORD GetProcsAmount(DWORD) {
    toolcommon::RecordToolModule(curvework::CursorResources(), curvework::CursorResourceCount());
    return curvework::kProcCount;
}
QL_EXPORT DWORD PlaceType(DWORD) { return PT_TOOLBOX; }
QL_EXPORT DWORD ButtonPressType(DWORD) { return BP_MODE; }
QL_EXPORT const char* GetMenuFolder(DWORD i) { return curvework::ProcFolder(i); }
QL_EXPORT const char* GetProcName(DWORD i) { return curvework::ProcName(i); }
QL_EXPORT const char* GetProcComment(DWORD i) { return curvework::ProcComment(i); }

// ---- Point ----
QL_EXPORT DWORD PointOnLButtonDown(tProcParams* p) { return curvework::PointClick(p); }
QL_EXPORT DWORD PointPreMode(tProcParams* p) { return curvework::CommonPreMode(p); }
QL_EXPORT DWORD PointCustomCursors(qlmProcsSet* set) { return CreateCursors(set); }
QL_EXPORT DWORD PointOnHelp(tProcParams*) { return Help("Point"); }

// ---- Line ----
QL_EXPORT DWORD LineOnLButtonDown(tProcParams* p) { return curvework::LineClick(p); }
QL_EXPORT DWORD LineOnMouseMove(tProcParams* p) { return curvework::LineMove(p); }
QL_EXPORT DWORD LineOnRButtonDown(tProcParams* p) { return curvework::LineCancel(p); }
QL_EXPORT DWORD LinePreMode(tProcParams* p) { return curvework::CommonPreMode(p); }
QL_EXPORT DWORD LineCustomCursors(qlmProcsSet* set) { return CreateCursors(set); }
QL_EXPORT DWORD LineOnHelp(tProcParams*) { return Help("Line"); }

// ---- Linestrip ----
QL_EXPORT DWORD LinestripOnLButtonDown(tProcParams* p) { return curvework::LinestripClick(p); }
QL_EXPORT DWORD LinestripOnMouseMove(tProcParams* p) { return curvework::LinestripMove(p); }
QL_EXPORT DWORD LinestripOnRButtonDown(tProcParams* p) { return curvework::LinestripCancel(p); }
QL_EXPORT DWORD LinestripPreMode(tProcParams* p) { return curvework::CommonPreMode(p); }
QL_EXPORT DWORD LinestripCustomCursors(qlmProcsSet* set) { return CreateCursors(set); }
QL_EXPORT DWORD LinestripOnHelp(tProcParams*) { return Help("Linestrip"); }

// ---- N-Gon ----
QL_EXPORT DWORD NGonOnMouseMoveLBD(tProcParams* p) { return curvework::NGonDrag(p); }
QL_EXPORT DWORD NGonOnLButtonUp(tProcParams* p) { return curvework::NGonRelease(p); }
QL_EXPORT DWORD NGonPreMode(tProcParams* p) { return curvework::NGonPreMode(p); }
QL_EXPORT DWORD NGonCustomCursors(qlmProcsSet* set) { return CreateCursors(set); }
QL_EXPORT DWORD NGonOnHelp(tProcParams*) { return Help("NGon"); }

// ---- Insert ----
QL_EXPORT DWORD InsertOnLButtonDown(tProcParams* p) { return curvework::InsertClick(p); }
QL_EXPORT DWORD InsertOnMouseMove(tProcParams* p) { return curvework::InsertMove(p); }
QL_EXPORT DWORD InsertOnRButtonDown(tProcParams* p) { return curvework::InsertCancel(p); }
QL_EXPORT DWORD InsertPreMode(tProcParams* p) { return curvework::CommonPreMode(p); }
QL_EXPORT DWORD InsertCustomCursors(qlmProcsSet* set) { return CreateCursors(set); }
QL_EXPORT DWORD InsertOnHelp(tProcParams*) { return Help("Insert"); }

// ---- Open ----
QL_EXPORT DWORD OpenOnLButtonDown(tProcParams* p) { return curvework::OpenClick(p); }
QL_EXPORT DWORD OpenPreMode(tProcParams* p) { return curvework::OpenPreMode(p); }
QL_EXPORT DWORD OpenCustomCursors(qlmProcsSet* set) { return toolcommon::SetToolCursors(set, curvework::kCursorOpen); }
QL_EXPORT DWORD OpenOnHelp(tProcParams*) { return Help("Open"); }

// ---- Connect ----
QL_EXPORT DWORD ConnectOnLButtonDown(tProcParams* p) { return curvework::ConnectClick(p); }
QL_EXPORT DWORD ConnectOnMouseMove(tProcParams* p) { return curvework::ConnectMove(p); }
QL_EXPORT DWORD ConnectOnRButtonDown(tProcParams* p) { return curvework::ConnectCancel(p); }
QL_EXPORT DWORD ConnectPreMode(tProcParams* p) { return curvework::CommonPreMode(p); }
QL_EXPORT DWORD ConnectCustomCursors(qlmProcsSet* set) { return CreateCursors(set); }
QL_EXPORT DWORD ConnectOnHelp(tProcParams*) { return Help("Connect"); }
