// The exports of texwrap.qlp: probing answers and the "Remapper..." command
// of "&Tools\&UV Mapping", its handlers emitted from its row.
#include "sdk/plugin.h"
#include "sdk/version.h"
#include "texwrap/logic/procedures.h"
#include "texwrap/logic/remapper_dlg.h"

QL_EXPORT DWORD Capabilities(DWORD) { return QL_VERSION; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }
QL_EXPORT DWORD GetProcsAmount(DWORD) { return 1; }
QL_EXPORT DWORD PlaceType(DWORD) { return PT_MAINMENU; }
QL_EXPORT DWORD MenuItemType(DWORD) { return MI_COMMAND; }
QL_EXPORT const char* GetMenuFolder(DWORD) { return TEXWRAP_FOLDER; }
QL_EXPORT const char* GetProcName(DWORD) { return TEXWRAP_NAME; }

TEXWRAP_PROCS(QL_TOOL_EXPORTS, texwrap)
