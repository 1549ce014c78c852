// The exports of curvework.qlp: the answers to the host's probing and loading
// calls, and the handlers of the seven spline procedures emitted from their
// rows in the table.
#include "common/tool_exports.h"
#include "curvework/logic/create_tools.h"
#include "curvework/logic/edit_tools.h"
#include "curvework/logic/procedures.h"

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return curvework::kCapabilities; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_TOOL_TABLE_EXPORTS(curvework)
QL_EXPORT DWORD PlaceType(DWORD) { return PT_TOOLBOX; }
QL_EXPORT DWORD ButtonPressType(DWORD) { return BP_MODE; }

// ---- the procedures ----
CURVEWORK_PROCS(QL_TOOL_EXPORTS, curvework)
