// The exports of bendwork.qlp: the answers to the host's probing and loading
// calls, and each procedure's handlers emitted from its row in the table.
#include "bendwork/logic/commands.h"
#include "bendwork/logic/deform_tools.h"
#include "bendwork/logic/procedures.h"
#include "bendwork/logic/uniter.h"
#include "common/tool_exports.h"

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return bendwork::kCapabilities; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_TOOL_TABLE_EXPORTS(bendwork)
QL_EXPORT DWORD PlaceType(DWORD i) { return bendwork::ProcPlaceType(i); }
QL_EXPORT DWORD ButtonPressType(DWORD) { return BP_MODE; }
QL_EXPORT DWORD MenuItemType(DWORD) { return MI_COMMAND; }
QL_EXPORT DWORD Assign3DCustomCursors(qlmProcsSet* set) { return bendwork::FillGismoCursors(set); }

// ---- the procedures ----
BENDWORK_PROCS(QL_TOOL_EXPORTS, bendwork)

// ---- Auto Vertex Uniter: its resident procedure and the entries handing it over ----
QL_EXPORT DWORD AutoVertexUniterPerform(tProcParams* p) { return bendwork::UniterResident(p); }
QL_EXPORT DWORD AutoVertexUniterOnLoad(tProcParams* p) { return bendwork::UniterOnLoad(p, &AutoVertexUniterPerform); }
QL_EXPORT DWORD AutoVertexUniterActivate(tProcParams* p) {
    return bendwork::UniterActivate(p, &AutoVertexUniterPerform);
}
