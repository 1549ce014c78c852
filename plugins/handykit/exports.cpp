// The exports of handykit.qlp: probing answers, the toolbar "View Easy
// Tools", its two buttons and the easy selector's hooks.
#include "handykit/logic/selector.h"
#include "handykit/logic/toolbar.h"
#include "sdk/version.h"

QL_EXPORT DWORD Capabilities(DWORD) { return QL_VERSION; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }
QL_EXPORT DWORD GetProcsAmount(DWORD) {
    handykit::RecordModule();
    return 1;
}
QL_EXPORT DWORD PlaceType(DWORD) { return PT_TOOLBAR; }
QL_EXPORT const char* GetProcName(DWORD i) { return i == 0 ? handykit::kToolbarTitle : nullptr; }
QL_EXPORT const char* GetProcComment(DWORD) { return handykit::ToolComment(); }
QL_EXPORT DWORD OnLoadToolBar(DWORD index, QToolBar** out, QWidget* frame, QLModule, QLModule module) {
    return handykit::LoadToolBar(index, out, frame, module);
}

// ---- the toolbar's buttons ----
HANDYKIT_TOOLS(QL_TOOL_EXPORTS, handykit)

// ---- the easy selector's hooks (registered by address) ----
QL_EXPORT DWORD EasySelectOnMouseMove(tProcParams* p) { return handykit::EasySelectOnMouseMove(p); }
QL_EXPORT DWORD EasySelectOnLButtonDown(tProcParams* p) { return handykit::EasySelectOnLButtonDown(p); }
QL_EXPORT DWORD EasySelectOnMouseMoveLBD(tProcParams* p) { return handykit::EasySelectOnMouseMoveLBD(p); }
QL_EXPORT DWORD EasySelectOnLButtonUp(tProcParams* p) { return handykit::EasySelectOnLButtonUp(p); }
