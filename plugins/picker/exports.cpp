// The exports of picker.qlp: the answers to the host's probing calls, and
// each procedure's handlers emitted from its row in the table.
#include "common/tool_exports.h"
#include "picker/logic/procedures.h"
#include "picker/logic/tools.h"

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return picker::kCapabilities; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_TOOL_TABLE_EXPORTS(picker)
QL_EXPORT DWORD PlaceType(DWORD) { return PT_TOOLBOX; }
QL_EXPORT DWORD ButtonPressType(DWORD i) { return picker::ButtonPressType(i); }

// ---- the tools ----
PICKER_PROCS(QL_TOOL_EXPORTS, picker)
