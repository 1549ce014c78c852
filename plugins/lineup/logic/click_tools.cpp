/*
 * Connects the one-click tools to the alignment functions. The Ready functions are the conditions
 * attached to the edit levels and the Click functions do the work, deriving their arguments from
 * the same event, so a click can rely on what its condition has established.
 */
#include "lineup/logic/click_tools.h"

#include "dravel/objectset.h"
#include "lineup/logic/align.h"
#include "sdk/results.h"

namespace lineup {

namespace {

// Edit modes below EM_HORIZONTAL are taken as the local axis modes and work in each object's own
// frame.
tAlignScope Scope(const toolcommon::tToolEvent& ev) { return {ev.selectedMode, ev.editMode < EM_HORIZONTAL}; }

tCoords Coords(const toolcommon::tToolEvent& ev) { return AxisCoords(ev.editMode, ev.viewMode); }

}  // namespace

bool AxisReady(const toolcommon::tToolEvent& ev) {
    return ev.view && Coords(ev).Any() && AnythingToAlign(*ev.set, ev.selectedMode);
}

bool ViewReady(const toolcommon::tToolEvent& ev) {
    tPOINT depth, up;
    return ev.view && ViewDirections(*ev.view, &depth, &up) && AnythingToAlign(*ev.set, ev.selectedMode);
}

toolcommon::tEditResult AxisClick(const toolcommon::tToolEvent& ev) {
    AlignToAxis(*ev.set, Coords(ev), Scope(ev));
    return {PR_REDRAW};
}

toolcommon::tEditResult ViewClick(const toolcommon::tToolEvent& ev) {
    tPOINT depth, up;
    // The result is not tested, because ViewReady has asked the same question of the same view.
    ViewDirections(*ev.view, &depth, &up);
    AlignToView(*ev.set, depth, up, Scope(ev));
    return {PR_REDRAW};
}

}  // namespace lineup
