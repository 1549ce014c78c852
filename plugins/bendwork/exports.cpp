// The exports of bendwork.qlp: the answers to the host's probing and loading
// calls and the handlers of each procedure (validated name + suffix).
#include "bendwork/logic/commands.h"
#include "bendwork/logic/deform_tools.h"
#include "bendwork/logic/procedures.h"
#include "bendwork/logic/uniter.h"
#include "common/help_box.h"
#include "common/tool_module.h"
#include "sdk/plugin.h"

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return bendwork::kCapabilities; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_EXPORT DWORD GetProcsAmount(DWORD) {
    toolcommon::RecordToolModule(bendwork::CursorResources(), bendwork::CursorResourceCount());
    return bendwork::kProcCount;
}
QL_EXPORT DWORD PlaceType(DWORD i) { return bendwork::ProcPlaceType(i); }
QL_EXPORT DWORD ButtonPressType(DWORD) { return BP_MODE; }
QL_EXPORT DWORD MenuItemType(DWORD) { return MI_COMMAND; }
QL_EXPORT const char* GetMenuFolder(DWORD i) { return bendwork::ProcFolder(i); }
QL_EXPORT const char* GetProcName(DWORD i) { return bendwork::ProcName(i); }
QL_EXPORT const char* GetProcComment(DWORD i) { return bendwork::ProcComment(i); }
QL_EXPORT DWORD Assign3DCustomCursors(qlmProcsSet* set) { return bendwork::FillGismoCursors(set); }

// ---- Perspective ----
QL_EXPORT DWORD PerspectivePreMode(tProcParams* p) { return bendwork::PerspectiveStart(p); }
QL_EXPORT DWORD PerspectiveOnLButtonDown(tProcParams* p) { return bendwork::PerspectiveButtonDown(p); }
QL_EXPORT DWORD PerspectiveOnMouseMoveLBD(tProcParams* p) { return bendwork::PerspectiveDrag(p); }
QL_EXPORT DWORD PerspectiveCustomCursors(qlmProcsSet* set) { return bendwork::FillProcCursors("Perspective", set); }
QL_EXPORT DWORD PerspectiveOnHelp(tProcParams*) {
    return static_cast<DWORD>(toolcommon::ShowHelpBox(bendwork::kPerspectiveHelpTitle, bendwork::kPerspectiveHelpText));
}

// ---- Bend ----
QL_EXPORT DWORD BendPreMode(tProcParams* p) { return bendwork::BendStart(p); }
QL_EXPORT DWORD BendOnLButtonDown(tProcParams* p) { return bendwork::BendButtonDown(p); }
QL_EXPORT DWORD BendOnMouseMoveLBD(tProcParams* p) { return bendwork::BendDrag(p); }
QL_EXPORT DWORD BendOnLButtonUp(tProcParams* p) { return bendwork::BendButtonUp(p); }
QL_EXPORT DWORD BendCustomCursors(qlmProcsSet* set) { return bendwork::FillProcCursors("Bend", set); }
QL_EXPORT DWORD BendOnHelp(tProcParams*) { return bendwork::ShowPluginHelp(bendwork::kBendTopic); }

// ---- Bound Gismo ----
QL_EXPORT DWORD BoundGismoPreMode(tProcParams* p) { return bendwork::BoundGismoStart(p); }
QL_EXPORT DWORD BoundGismoOnLButtonDown(tProcParams* p) { return bendwork::BoundGismoButtonDown(p); }
QL_EXPORT DWORD BoundGismoCustomCursors(qlmProcsSet* set) { return bendwork::FillProcCursors("BoundGismo", set); }
QL_EXPORT DWORD BoundGismoOnHelp(tProcParams*) { return bendwork::ShowPluginHelp(bendwork::kBoundGismoTopic); }

// ---- the main-menu commands ----
QL_EXPORT DWORD FacesReorderOnLoad(tProcParams* p) { return bendwork::MenuOnLoad(p); }
QL_EXPORT DWORD FacesReorderActivate(tProcParams* p) { return bendwork::FacesReorderActivate(p); }
QL_EXPORT DWORD NormalsTunerOnLoad(tProcParams* p) { return bendwork::MenuOnLoad(p); }
QL_EXPORT DWORD NormalsTunerActivate(tProcParams* p) { return bendwork::NormalsTunerActivate(p); }

// ---- Auto Vertex Uniter ----
QL_EXPORT DWORD AutoVertexUniterPerform(tProcParams* p) { return bendwork::UniterResident(p); }
QL_EXPORT DWORD AutoVertexUniterOnLoad(tProcParams* p) { return bendwork::UniterOnLoad(p, &AutoVertexUniterPerform); }
QL_EXPORT DWORD AutoVertexUniterUnload(tProcParams* p) { return bendwork::UniterUnload(p); }
QL_EXPORT DWORD AutoVertexUniterActivate(tProcParams* p) {
    return bendwork::UniterActivate(p, &AutoVertexUniterPerform);
}
