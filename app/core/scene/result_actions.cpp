/*
 * Answers what should follow a result word by testing its bits, with no state. Order matters:
 * TimerRedraw tests PR_VIEW_ONLY first, while ViewRedraw looks at it only once an update bit is
 * found.
 */
#include "core/scene/result_actions.h"

#include "sdk/results.h"

tRedraw ViewRedraw(DWORD word) {
    if (!(word & PR_UPDATE_MASK)) return tRedraw::None;
    return (word & PR_VIEW_ONLY) ? tRedraw::ThisView : tRedraw::AllViews;
}

tRedraw TimerRedraw(DWORD word) {
    if (word & PR_VIEW_ONLY) return tRedraw::ThisView;
    if (word & PR_UPDATE_MASK) return tRedraw::AllViews;
    if (word & PR_REDRAW_3D) return tRedraw::Views3D;
    return tRedraw::None;
}

bool RefreshesCursor(DWORD word) { return (word & PR_CURSOR) != 0; }

bool KeyConsumed(DWORD word) { return word != 0; }

bool RestoresOverlay(DWORD word) { return (word & (PR_OVERLAY | PR_NO_HOVER)) != 0; }
