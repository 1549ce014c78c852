// The exports of announcer.qlp: probing answers and the "Selection
// Notificator" check item of "&Tools", handing over to the logic library.
#include "announcer/logic/selection_status.h"
#include "sdk/plugin.h"
#include "sdk/version.h"

QL_EXPORT DWORD Capabilities(DWORD) { return QL_VERSION; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }
QL_EXPORT DWORD GetProcsAmount(DWORD) { return 1; }
QL_EXPORT DWORD PlaceType(DWORD) { return PT_MAINMENU; }
// Only index 0 exists, in step with GetProcsAmount; other indexes get null here and in
// GetMenuFolder.
QL_EXPORT const char* GetProcName(DWORD i) { return i == 0 ? "Selection Notificator" : nullptr; }
QL_EXPORT const char* GetMenuFolder(DWORD i) { return i == 0 ? "&Tools" : nullptr; }
QL_EXPORT DWORD MenuItemType(DWORD) { return MI_CHECK; }
// These handler names are the item's name without its space plus the event. The host test looks
// them up by exactly these strings, so renaming one breaks the lookup.
QL_EXPORT DWORD SelectionNotificatorOnLoad(tProcParams* p) { return announcer::OnLoad(p); }
QL_EXPORT DWORD SelectionNotificatorActivate(tProcParams* p) { return announcer::Activate(p); }
QL_EXPORT DWORD SelectionNotificatorDeactivate(tProcParams* p) { return announcer::Deactivate(p); }
QL_EXPORT DWORD SelectionNotificatorUnload(tProcParams* p) { return announcer::Unload(p); }
// Activate registers the logic library's own function, so selection changes do not pass through
// this export.
QL_EXPORT DWORD Notificator(tProcParams* p) { return announcer::Notificator(p); }
