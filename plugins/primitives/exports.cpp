// The exports of primitives.qlp: probing answers, the menu command
// "Geometry Bar...", the toolbar "Geometry" and the handlers of its six
// creation tools, emitted from the toolbar's rows.  The probing answers are
// not rows of a table: the toolbar has no name and every index answers the
// toolbar's tooltips as its comment.
#include <QWidget>

#include "platform/prompt.h"
#include "primitives/logic/settings.h"
#include "primitives/logic/toolbar.h"
#include "primitives/logic/tools.h"
#include "sdk/results.h"
#include "sdk/version.h"

namespace pr = primitives;

QL_EXPORT DWORD Capabilities(DWORD) { return QL_VERSION; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }
QL_EXPORT DWORD GetProcsAmount(DWORD) {
    pr::RecordModule();
    return 2;
}
QL_EXPORT DWORD PlaceType(DWORD i) { return i == 0 ? PT_MAINMENU : PT_TOOLBAR; }
QL_EXPORT const char* GetMenuFolder(DWORD i) { return i == 0 ? "&Tools\\Settings" : "&View\\Tool Bars"; }
QL_EXPORT const char* GetProcName(DWORD i) { return i == 0 ? "Geometry Bar..." : nullptr; }
QL_EXPORT const char* GetProcComment(DWORD) { return pr::ToolComment(); }
QL_EXPORT DWORD OnLoadToolBar(DWORD index, QToolBar** out, QWidget* frame, QLModule, QLModule module) {
    return pr::LoadToolBar(index, out, frame, module);
}

QL_EXPORT DWORD GeometryBarOnLoad(tProcParams*) {
    const platform::Profile profile;
    pr::LoadSettings(profile);
    return PR_MENU_ENABLED;
}
QL_EXPORT DWORD GeometryBarUnload(tProcParams*) {
    platform::Profile profile;
    pr::SaveSettings(profile);
    return 0;
}
QL_EXPORT DWORD GeometryBarActivate(tProcParams*) {
    pr::RunSettingsDialog(qobject_cast<QWidget*>(platform::mainWindow()), &pr::Settings().mask, pr::Settings().count);
    return 0;
}

// ---- the toolbar's tools ----
PRIMITIVES_TOOLS(QL_TOOL_EXPORTS, primitives)
