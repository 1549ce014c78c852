// The exports of reshaper.qlp: the answers to the host's probing and loading
// calls, and each procedure's handlers emitted from its row in the table.
#include "common/tool_exports.h"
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

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return reshaper::kCapabilities; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_TOOL_TABLE_EXPORTS(reshaper)
QL_EXPORT DWORD PlaceType(DWORD) { return PT_TOOLBOX; }
QL_EXPORT DWORD ButtonPressType(DWORD) { return BP_MODE; }

// ---- the procedures ----
RESHAPER_PROCS(QL_TOOL_EXPORTS, reshaper)
