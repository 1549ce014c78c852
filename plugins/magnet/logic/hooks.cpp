/*
 * Rewrites the points of a mouse event in place, so that the tool receiving it works from the
 * snapped position. The vertex hooks copy the event into a tSnapEvent, ask FindSnapTarget for a
 * point and store it through ApplyTarget; the grid hooks leave the work to SnapToGrid. Both pairs
 * share the switches in Flags() and do nothing to the points while EM_DEPTH is on. The screen
 * pointer itself is moved on a press, not on a move.
 */
#include "magnet/logic/hooks.h"

#include "dravel/global.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "magnet/logic/grid_snap.h"
#include "magnet/logic/snap_state.h"
#include "magnet/logic/snap_target.h"
#include "platform/keys.h"
#include "platform/prompt.h"
#include "sdk/results.h"

namespace magnet {

namespace {

// The object set and the splines are not tested here, as either may be null: the searches check
// them.
bool HasEvent(const tProcParams* p) { return p && p->view && p->mousePoint && p->cursorPoint && p->previousPoint; }

tSnapEvent EventOf(const tProcParams* p) {
    tSnapEvent e;
    e.objects = p->objectSet;
    e.splines = p->splines;
    e.view = p->view;
    e.mouse = *p->mousePoint;
    e.cursor = *p->cursorPoint;
    e.previous = *p->previousPoint;
    e.radius = CurrentState.GetMultyRadius();
    e.viewFlags = CurrentState.viewFlags;
    e.level = CurrentState.GetLevel();
    return e;
}

// Puts the target into the cursor point; without 3D snapping the coordinate
// the view looks along stays that of the previous point.
void ApplyTarget(tProcParams* p) {
    if (CurrentState.IsEditMode(EM_DEPTH)) return;
    tPOINT target;
    if (!FindSnapTarget(EventOf(p), Flags(), Cache(), &target)) return;
    const tPOINT previous = *p->previousPoint;
    tPOINT& cursor = *p->cursorPoint;
    cursor = target;
    // In a top view, for instance, x and z come from the target and y from the previous point. A
    // view of none of the three kinds takes the whole target.
    if (Flags().threeD) return;
    const int mode = p->view->viewMode;
    if (IsTop(mode))
        cursor.y = previous.y;
    else if (IsFrontal(mode))
        cursor.z = previous.z;
    else if (IsSide(mode))
        cursor.x = previous.x;
}

// The vertex's depth coordinate becomes that of the global centre point.
void SetAxisDepth(const tPOINT& v, int mode) {
    if (IsTop(mode))
        Axis.y = v.y;
    else if (IsFrontal(mode))
        Axis.z = v.z;
    else if (IsSide(mode))
        Axis.x = v.x;
    else if (mode == VM_USER)
        Axis = v;
}

float UnitFactor() { return Global.unitFactor; }

}  // namespace

// Both vertex hooks share it, so a press can reuse what the last move projected.
tProjectionCache& Cache() {
    static tProjectionCache cache;
    return cache;
}

DWORD VertSnapMove(tProcParams* p) {
    if (HasEvent(p)) ApplyTarget(p);
    return 0;
}

DWORD VertSnapButtonDown(tProcParams* p) {
    if (!HasEvent(p)) return PR_REDRAW;
    // Control leaves out the jump to the marked vertex; the target search below still runs.
    const bool ctrl = p->keyFlags && (*p->keyFlags & MK_CONTROL);
    tPOINT v;
    if (!CurrentState.IsEditMode(EM_DEPTH) && !ctrl && MarkedVertexUnderCursor(EventOf(p), Flags(), &v)) {
        const POINT pixel = PixelOf(v, *p->view);
        if (pixel.x != p->mousePoint->x || pixel.y != p->mousePoint->y)
            platform::moveCursorBy(pixel.x - p->mousePoint->x, pixel.y - p->mousePoint->y);
        *p->previousPoint = v;
        SetAxisDepth(v, p->view->viewMode);
        *p->cursorPoint = v;
    }
    // Runs after the jump, because the search and the kept depth coordinate both read the previous
    // point just set.
    ApplyTarget(p);
    return PR_REDRAW;
}

DWORD GridSnapMove(tProcParams* p) {
    if (!Flags().grid || !p || !p->view || CurrentState.IsEditMode(EM_DEPTH)) return 0;
    SnapToGrid(*p->view, UnitFactor(), p->mousePoint, p->cursorPoint);
    return 0;
}

DWORD GridSnapButtonDown(tProcParams* p) {
    if (!Flags().grid || !p || !p->view || !p->mousePoint || CurrentState.IsEditMode(EM_DEPTH)) return 0;
    // SnapToGrid overwrites the pixel, so the old one is kept to work out the pointer's shift:
    // from 103 to 100 is -3.
    const POINT before = *p->mousePoint;
    const bool snapped = SnapToGrid(*p->view, UnitFactor(), p->mousePoint, p->cursorPoint);
    if (snapped && (p->mousePoint->x != before.x || p->mousePoint->y != before.y))
        platform::moveCursorBy(p->mousePoint->x - before.x, p->mousePoint->y - before.y);
    return 0;
}

}  // namespace magnet
