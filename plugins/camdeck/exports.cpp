// The exports of camdeck.qlp: probing answers, the toolbar "View Tools" and
// the handlers of its five tools, handing over to the logic library.
#include "camdeck/logic/toolbar.h"
#include "camdeck/logic/tools.h"

QL_EXPORT DWORD Capabilities(DWORD) { return 0x106E107A; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }
QL_EXPORT DWORD GetProcsAmount(DWORD) {
    camdeck::RecordModule();
    return 1;
}
QL_EXPORT DWORD PlaceType(DWORD) { return PT_TOOLBAR; }
QL_EXPORT const char* GetProcName(DWORD i) { return i == 0 ? camdeck::kToolbarTitle : nullptr; }
QL_EXPORT const char* GetProcComment(DWORD) { return camdeck::ToolComment(); }
QL_EXPORT DWORD OnLoadToolBar(DWORD index, QToolBar** out, QWidget* frame, QLModule, QLModule module) {
    return camdeck::LoadToolBar(index, out, frame, module);
}

QL_EXPORT DWORD ZoomOnLButtonUp(tProcParams* p) { return camdeck::ZoomOnLButtonUp(p); }
QL_EXPORT DWORD ZoomOnMouseMoveLBD(tProcParams* p) { return camdeck::ZoomOnMouseMoveLBD(p); }
QL_EXPORT DWORD ZoomOnRButtonDown(tProcParams* p) { return camdeck::ZoomOnRButtonDown(p); }
QL_EXPORT DWORD PanOnLButtonDown(tProcParams* p) { return camdeck::PanOnLButtonDown(p); }
QL_EXPORT DWORD PanOnMouseMoveLBD(tProcParams* p) { return camdeck::PanOnMouseMoveLBD(p); }
QL_EXPORT DWORD FitOnLButtonDown(tProcParams* p) { return camdeck::FitOnLButtonDown(p); }
QL_EXPORT DWORD FitOnRButtonDown(tProcParams* p) { return camdeck::FitOnRButtonDown(p); }
QL_EXPORT DWORD ScrollOnMouseMove(tProcParams* p) { return camdeck::ScrollOnMouseMove(p); }
QL_EXPORT DWORD ScrollOnPreMode(tProcParams* p) { return camdeck::ScrollOnPreMode(p); }
QL_EXPORT DWORD ScrollOnPostMode(tProcParams* p) { return camdeck::ScrollOnPostMode(p); }
QL_EXPORT DWORD ScrollEvent(tProcParams* p) { return camdeck::ScrollEvent(p); }
QL_EXPORT DWORD BackImageOnLButtonDown(tProcParams* p) { return camdeck::BackImageOnButtonDown(p); }
QL_EXPORT DWORD BackImageOnRButtonDown(tProcParams* p) { return camdeck::BackImageOnButtonDown(p); }
QL_EXPORT DWORD BackImageOnMouseMoveLBD(tProcParams* p) { return camdeck::BackImageOnMouseMoveLBD(p); }
QL_EXPORT DWORD BackImageOnMouseMoveRBD(tProcParams* p) { return camdeck::BackImageOnMouseMoveRBD(p); }
