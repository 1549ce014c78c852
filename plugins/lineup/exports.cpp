// The exports of lineup.qlp: the answers to the host's probing and loading
// calls, and the handlers of the four alignment procedures emitted from their
// rows in the table.
#include "common/tool_exports.h"
#include "lineup/logic/click_tools.h"
#include "lineup/logic/pick_tools.h"
#include "lineup/logic/procedures.h"

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return lineup::kCapabilities; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_TOOL_TABLE_EXPORTS(lineup)
QL_EXPORT DWORD PlaceType(DWORD) { return PT_TOOLBOX; }

// ---- the procedures ----
LINEUP_PROCS(QL_TOOL_EXPORTS, lineup)
