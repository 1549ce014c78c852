// The exports of primitives.qlp: probing answers, the menu command
// "Geometry Bar...", the toolbar "Geometry" and the handlers of its six
// creation tools, handing over to the logic library.
#include <QWidget>

#include "platform/prompt.h"
#include "primitives/logic/settings.h"
#include "primitives/logic/toolbar.h"
#include "primitives/logic/tools.h"
#include "sdk/results.h"

namespace pr = primitives;

QL_EXPORT DWORD Capabilities(DWORD) { return 0x106E107A; }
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

QL_EXPORT DWORD CubePreMode(tProcParams* p) { return pr::CubePreMode(p); }
QL_EXPORT DWORD CubeOnLButtonDown(tProcParams* p) { return pr::CubeOnLButtonDown(p); }
QL_EXPORT DWORD CubeOnMouseMove(tProcParams* p) { return pr::CubeOnMouseMove(p); }
QL_EXPORT DWORD CubeOnRButtonDown(tProcParams* p) { return pr::CubePreMode(p); }
QL_EXPORT DWORD SpherePreMode(tProcParams* p) { return pr::SpherePreMode(p); }
QL_EXPORT DWORD SphereOnLButtonDown(tProcParams* p) { return pr::SphereOnLButtonDown(p); }
QL_EXPORT DWORD SphereOnMouseMove(tProcParams* p) { return pr::RoundOnMouseMove(p); }
QL_EXPORT DWORD SphereOnRButtonDown(tProcParams* p) { return pr::CubePreMode(p); }
QL_EXPORT DWORD CylinderPreMode(tProcParams* p) { return pr::CylinderPreMode(p); }
QL_EXPORT DWORD CylinderOnLButtonDown(tProcParams* p) { return pr::CylinderOnLButtonDown(p); }
QL_EXPORT DWORD CylinderOnMouseMove(tProcParams* p) { return pr::RoundOnMouseMove(p); }
QL_EXPORT DWORD CylinderOnRButtonDown(tProcParams* p) { return pr::CubePreMode(p); }
QL_EXPORT DWORD ConePreMode(tProcParams* p) { return pr::ConePreMode(p); }
QL_EXPORT DWORD ConeOnLButtonDown(tProcParams* p) { return pr::ConeOnLButtonDown(p); }
QL_EXPORT DWORD ConeOnMouseMove(tProcParams* p) { return pr::RoundOnMouseMove(p); }
QL_EXPORT DWORD ConeOnRButtonDown(tProcParams* p) { return pr::CubePreMode(p); }
QL_EXPORT DWORD TorusPreMode(tProcParams* p) { return pr::TorusPreMode(p); }
QL_EXPORT DWORD TorusOnLButtonDown(tProcParams* p) { return pr::TorusOnLButtonDown(p); }
QL_EXPORT DWORD TorusOnMouseMove(tProcParams* p) { return pr::TorusOnMouseMove(p); }
QL_EXPORT DWORD TorusOnRButtonDown(tProcParams* p) { return pr::CancelWithRedraw(p); }
QL_EXPORT DWORD TubePreMode(tProcParams* p) { return pr::TubePreMode(p); }
QL_EXPORT DWORD TubeOnLButtonDown(tProcParams* p) { return pr::TubeOnLButtonDown(p); }
QL_EXPORT DWORD TubeOnMouseMove(tProcParams* p) { return pr::TubeOnMouseMove(p); }
QL_EXPORT DWORD TubeOnRButtonDown(tProcParams* p) { return pr::CancelWithRedraw(p); }
