/*
 * Turns the mouse events of the view tools into changes of the event's view, and returns flags
 * that say what has to be redrawn, or 0 when nothing was done. What must last from one event to
 * the next sits in gState. The auto scroller is a loop of its own: ScrollOnPreMode registers
 * AutoScrollerPre, which derives a direction and step from the mouse position and starts or stops
 * a timer through SetScrollState; ScrollEvent, handed to that timer, then moves the view.
 * ScrollOnPostMode takes both down again.
 */
#include "camdeck/logic/tools.h"

#include <QCursor>
#include <QImage>
#include <QWidget>
#include "camdeck/logic/view_ops.h"
#include "dravel/global.h"
#include "dravel/objectset.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "fennick/dc.h"
#include "fennick/direct3d.h"
#include "fennick/splinedraw.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace camdeck {

namespace {

constexpr DWORD kViewChanged = PR_VIEW_ONLY | PR_REDRAW;

// What the module keeps between events.
struct tModuleState {
    tPOINT panAnchor = {0, 0, 0};
    POINT backImageLast = {0, 0};
    tScrollState scroll;
};
// One state for the whole module, not one per view, so a drag or a running scroll in one view
// shares it with the others.
tModuleState gState;

bool HasView(const tProcParams* p) { return p && p->view && p->mousePoint; }

// The drawing area of the event's view: its overlay when there is one,
// else the view's rectangle.
void DrawingArea(const tProcParams* p, int& width, int& height) {
    if (p->dc && p->dc->Image()) {
        width = p->dc->Image()->width();
        height = p->dc->Image()->height();
        return;
    }
    width = p->view->rect.right - p->view->rect.left;
    height = p->view->rect.bottom - p->view->rect.top;
}

uintptr_t Post(DWORD code, uintptr_t a4, uintptr_t a5) {
    tSystemRequest request = CurrentState.params.systemRequest;
    return request ? request(code, 0, 0, a4, a5) : 0;
}

// Whether the cursor is off the event's view.  The view's rectangle is
// kept in the coordinates of the engine's window, so the cursor's place on
// the screen is taken into those: once the pointer has left the view (over
// a bar, or out of the window) the view gets no more mouse moves, and the
// last one it had still lies inside it.  Without that window the last mouse
// point is all there is.
bool CursorOutsideView(const tProcParams* p) {
    if (p->engine && p->engine->window) {
        const QPoint c = p->engine->window->mapFromGlobal(QCursor::pos());
        const RECT& r = p->view->rect;
        // Right and bottom are exclusive: with a rectangle from 0 to 640, x 639 is inside and 640
        // is outside.
        return c.x() < r.left || c.y() < r.top || c.x() >= r.right || c.y() >= r.bottom;
    }
    int width = 0, height = 0;
    DrawingArea(p, width, height);
    // This point is relative to the view, so it is tested against 0 and the size, not against the
    // rectangle's corners.
    const POINT m = *p->mousePoint;
    return m.x < 0 || m.y < 0 || m.x >= width || m.y >= height;
}

DWORD Fit(tProcParams* p, bool all) {
    if (!p || !p->view || !p->objectSet || p->objectSet->count == 0) return 0;
    tPOINT min, max;
    // Without a box min and max hold nothing usable, so the view is left as it is.
    if (!TakenBox(p->objectSet, all, CurrentState.IsSelectedMode(), min, max)) return 0;
    FitBox(*p->view, min, max);
    return kViewChanged;
}

}  // namespace

DWORD ZoomOnMouseMoveLBD(tProcParams* p) {
    if (!HasView(p) || p->view->viewMode == VM_USER) return 0;
    if (p->dc && p->pressPoint) {
        // The press point is kept in view space and projected anew on each move; only the overlay
        // changes here, and the zoom itself waits for ZoomOnLButtonUp.
        const POINT a = ConvertToScreen(p->pressPoint->x, p->pressPoint->y, p->pressPoint->z, p->view);
        DrawRubberRectangle(*p->dc, a.x, a.y, p->mousePoint->x, p->mousePoint->y);
    }
    if (p->previousPoint) *p->previousPoint = ConvertFromScreen(p->mousePoint->x, p->mousePoint->y, p->view);
    return PR_OVERLAY | PR_NO_HOVER;
}

DWORD ZoomOnLButtonUp(tProcParams* p) {
    if (!HasView(p) || !p->pressPoint || p->view->viewMode == VM_USER) return 0;
    // Projected just as in the move handler, so the rectangle zoomed to is the one that was drawn.
    // The result then overwrites the event's own mouse point.
    const POINT a = ConvertToScreen(p->pressPoint->x, p->pressPoint->y, p->pressPoint->z, p->view);
    *p->mousePoint = ZoomRectangle(*p->view, a, *p->mousePoint);
    return kViewChanged;
}

DWORD ZoomOnRButtonDown(tProcParams* p) {
    if (!HasView(p) || p->view->viewMode == VM_USER) return 0;
    int width = 0, height = 0;
    DrawingArea(p, width, height);
    ZoomOut(*p->view, *p->mousePoint, width, height);
    return kViewChanged;
}

DWORD PanOnLButtonDown(tProcParams* p) {
    if (HasView(p)) gState.panAnchor = ConvertFromScreen(p->mousePoint->x, p->mousePoint->y, p->view);
    return 0;
}

DWORD PanOnMouseMoveLBD(tProcParams* p) {
    if (!HasView(p)) return 0;
    if (p->view->viewMode == VM_USER) {
        if (p->previousPoint && p->cursorPoint) PanCamera(*p->view, *p->previousPoint, *p->cursorPoint);
    } else {
        PanTo(*p->view, gState.panAnchor, *p->mousePoint);
    }
    // Must come after the pan: the conversion depends on the view just moved, and the next move
    // has to start from the point now under the mouse.
    gState.panAnchor = ConvertFromScreen(p->mousePoint->x, p->mousePoint->y, p->view);
    if (p->cursorPoint) *p->cursorPoint = gState.panAnchor;
    return kViewChanged;
}

DWORD FitOnLButtonDown(tProcParams* p) { return Fit(p, false); }
DWORD FitOnRButtonDown(tProcParams* p) { return Fit(p, true); }

const tScrollState& ScrollState() { return gState.scroll; }

// Direction and step are stored on each call, but the timer is touched only on a change between
// resting and scrolling. Going from one nonzero direction to another keeps the running timer, and
// 0 with no timer does nothing.
void SetScrollState(int direction, int distance) {
    tScrollState& s = gState.scroll;
    s.direction = direction;
    s.step = ScrollStep(distance);
    if (s.timer >= 0) {
        if (direction == 0) {
            int slot = s.timer;
            Post(SR_KILL_TIMER, reinterpret_cast<uintptr_t>(&slot), 0);
            s.timer = -1;
        }
    } else if (direction != 0) {
        int period = kScrollPeriod;
        const intptr_t slot = static_cast<intptr_t>(
            Post(SR_ADD_TIMER, reinterpret_cast<uintptr_t>(&ScrollEvent), reinterpret_cast<uintptr_t>(&period)));
        // Only slots 0 to 15 count as a timer; for other answers -1 stays, and the next nonzero
        // direction asks again.
        s.timer = slot >= 0 && slot < 16 ? static_cast<int>(slot) : -1;
    }
}

DWORD ScrollOnMouseMove(tProcParams*) { return 0; }

DWORD ScrollOnPreMode(tProcParams* p) {
    gState.scroll.direction = 0;
    if (p && p->procLists)
        p->procLists->AddProc(kScrollerMask, kScrollerName, &AutoScrollerPre, nullptr, nullptr, nullptr, p,
                              p->pluginInstance);
    return 0;
}

DWORD ScrollOnPostMode(tProcParams* p) {
    gState.scroll.direction = 0;
    // Direction 0 kills a running timer, and this happens even when p is null, since the timer
    // does not hang on the event.
    SetScrollState(0, 0);
    if (p && p->procLists) p->procLists->RemoveProc(kScrollerMask, kScrollerName, p);
    return 0;
}

DWORD AutoScrollerPre(tProcParams* p) {
    if (!HasView(p)) return 0;
    int right = 0, bottom = 0, distance = 0;
    DrawingArea(p, right, bottom);
    const int direction = ScrollDirection(*p->mousePoint, right, bottom, distance);
    SetScrollState(direction, distance);
    return 0;
}

DWORD ScrollEvent(tProcParams* p) {
    if (!HasView(p) || p->view->viewMode == VM_USER) return 0;
    // Stops the timer rather than just skipping a step; AutoScrollerPre starts it again once it
    // finds a direction.
    if (CursorOutsideView(p)) {
        SetScrollState(0, 0);
        return 0;
    }
    if (gState.scroll.direction == 0) return 0;
    ScrollView(*p->view, gState.scroll.direction, gState.scroll.step);
    return kViewChanged;
}

DWORD BackImageOnButtonDown(tProcParams* p) {
    if (!HasView(p)) return 0;
    gState.backImageLast = *p->mousePoint;
    p->view->engineState.background |= BG_IMAGE_PLACED;
    return 0;
}

DWORD BackImageOnMouseMoveLBD(tProcParams* p) {
    if (!HasView(p)) return 0;
    MoveBackImage(*p->view, gState.backImageLast, *p->mousePoint);
    // Moving the last point along makes each event apply only its own part: a drag from x 100 to
    // 110 to 115 passes 100 and 110, then 110 and 115.
    gState.backImageLast = *p->mousePoint;
    return kViewChanged;
}

DWORD BackImageOnMouseMoveRBD(tProcParams* p) {
    if (!HasView(p)) return 0;
    ScaleBackImage(*p->view, gState.backImageLast, *p->mousePoint);
    gState.backImageLast = *p->mousePoint;
    return kViewChanged;
}

}  // namespace camdeck
