#include "lineup/logic/click_tools.h"

#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "lineup/logic/align.h"
#include "sdk/levels.h"
#include "sdk/results.h"
#include "sdk/undo.h"

namespace lineup {

namespace {

bool Refused(const tProcParams* p) {
    if (!p || !p->objectSet || !p->view) return true;
    return CurrentState.IsLevel(LV_OBJECTS) || CurrentState.IsLevel(LV_SPLINES) ||
           CurrentState.IsLevel(LV_SPLINE_VERTICES);
}

tAlignScope Scope() { return {CurrentState.IsSelectedMode() != 0, CurrentState.GetEditMode() < EM_HORIZONTAL}; }

}  // namespace

DWORD AxisClick(tProcParams* p) {
    if (Refused(p)) return 0;
    const tCoords coords = AxisCoords(CurrentState.GetEditMode(), p->view->viewMode);
    const tAlignScope scope = Scope();
    if (!coords.Any() || !AnythingToAlign(*p->objectSet, scope.selectedMode)) return 0;
    Backup(BT_ALIGN, "Axis align", 0, p);
    AlignToAxis(*p->objectSet, coords, scope);
    return PR_REDRAW;
}

DWORD ViewClick(tProcParams* p) {
    if (Refused(p)) return 0;
    tPOINT depth, up;
    const tAlignScope scope = Scope();
    if (!ViewDirections(*p->view, &depth, &up) || !AnythingToAlign(*p->objectSet, scope.selectedMode)) return 0;
    Backup(BT_ALIGN, "View align", 0, p);
    AlignToView(*p->objectSet, depth, up, scope);
    return PR_REDRAW;
}

}  // namespace lineup
