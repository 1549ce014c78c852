// The exports of camdeck.qlp: probing answers, the toolbar "View Tools" and
// the handlers of its five tools emitted from their rows.
#include "camdeck/logic/toolbar.h"
#include "camdeck/logic/tools.h"
#include "sdk/version.h"

QL_EXPORT DWORD Capabilities(DWORD) { return QL_VERSION; }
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

// ---- the tools ----
CAMDECK_TOOLS(QL_TOOL_EXPORTS, camdeck)

// ---- the auto scroller's timer (handed over by address) ----
QL_EXPORT DWORD ScrollEvent(tProcParams* p) { return camdeck::ScrollEvent(p); }
