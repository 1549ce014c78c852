// The exports of batchout.qlp: probing answers and the "Export..." command
// of "&File\Multiple Files Export", handing over to the logic library.
#include "batchout/logic/export_dialog.h"
#include "sdk/plugin.h"
#include "sdk/version.h"

QL_EXPORT DWORD Capabilities(DWORD) { return QL_VERSION; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }
QL_EXPORT DWORD GetProcsAmount(DWORD) { return 1; }
QL_EXPORT DWORD PlaceType(DWORD) { return PT_MAINMENU; }
QL_EXPORT const char* GetProcName(DWORD i) { return i == 0 ? "Export..." : nullptr; }
QL_EXPORT const char* GetMenuFolder(DWORD i) { return i == 0 ? "&File\\Multiple Files Export" : nullptr; }
QL_EXPORT DWORD ExportActivate(tProcParams* p) { return batchout::RunExportCommand(p); }
