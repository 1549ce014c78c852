/*
 * Builds new splines from mouse input. Line and Linestrip spread one spline over several clicks:
 * CurrentState holds the step in between, the spline being built has to stay the last of the set,
 * and the right button ends the step. Point and N-Gon finish theirs in a single call. The move
 * handlers draw a rubber shape and add no vertices. Line and N-Gon take their own snapshots, while
 * the Point and Linestrip clicks run as edit handlers with an undo step of their own.
 */
#include "curvework/logic/create_tools.h"

#include <cmath>
#include <cstdlib>

#include "curvework/logic/rules.h"
#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "fennick/splinedraw.h"
#include "sdk/levels.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace curvework {

namespace {

constexpr const char* kLineName = "Create Line spline";
constexpr const char* kNGonName = "Create N-Gon spline";
constexpr const char* kCantCreate = "Internal Error: Can't create empty spline. Save and exit!";
constexpr const char* kCantFind = "Internal Error: Can't find spline for adding vertices. Save and exit!";

// A new spline that the next clicks build; NULL (with the message) on failure.
tVertReference* StartSpline(tProcParams* p) {
    tVertReference* s = p->splines->CreateNewSpline();
    if (!s) {
        Message(kCantCreate);
        return nullptr;
    }
    RememberBuiltSpline(p);
    return s;
}

// The click's point: a snapped spline vertex, or a new vertex at the cursor.
DWORD AddClickedPoint(tProcParams* p) {
    // Works on whatever spline is last, so callers first start one or check that theirs is still
    // there.
    tVertReference* s = p->splines->GetLastSpline();
    if (!s) {
        Message(kCantFind);
        return 0;
    }
    if (!SnapToSplineVertex(p, s)) s->AddVertex(*p->cursorPoint);
    return PR_REDRAW;
}

// The rubber line of Line and Linestrip: from the last click to the cursor.
DWORD RubberToCursor(tProcParams* p) {
    if (!HasEvent(p) || !AtSplineLevel() || CurrentState.IsState(ST_IDLE) || !InPlaneView(p)) return 0;
    if (p->dc) DrawRubberLine(*p->dc, PixelOf(p, *p->pressPoint), PixelOf(p, *p->cursorPoint));
    p->splines->redraw = 1;
    return PR_OVERLAY;
}

// The right-button guards of Line (the 3D view is allowed) and Linestrip.
bool CancelAllowed(const tProcParams* p, bool allow3D) {
    if (!p || !p->splines || !p->view || !AtSplineLevel() || CurrentState.IsState(ST_IDLE)) return false;
    const int mode = p->view->viewMode;
    return mode != VM_UVMAPPER && (allow3D || mode != VM_3D);
}

// Connect reads these same two fields as its first pick, so a cancelled step must not leave old
// pointers in them.
void ForgetHits(tSplines& s) {
    s.clickedVertex = nullptr;
    s.clickedSpline = nullptr;
}

// Removes the spline being built when it holds no more than its first point,
// with the snapshot its first click took.
void RemoveUnfinished(tProcParams* p, const char* name) {
    tVertReference* s = p->splines->GetLastSpline();
    // A strip of three points survives the right button, which then only ends the step; with one
    // point, the spline and its undo step both go.
    if (!s || !StillBuilding(p) || s->Count() > 1) return;
    p->splines->DeleteLastSpline();
    DropSnapshot(p, name);
}

}  // namespace

DWORD CommonPreMode(tProcParams*) {
    // Comes before the level check, so that a step left pending by another tool ends even when the
    // level is already right and 0 is returned.
    CurrentState.SetState(ST_IDLE);
    if (CurrentState.IsLevel(LV_SPLINE_VERTICES)) return 0;
    CurrentState.toolLevel = LV_SPLINE_VERTICES;
    CurrentState.SetLevel(LV_SPLINE_VERTICES);
    return PR_LEVEL_CHANGED;
}

DWORD NGonPreMode(tProcParams* p) {
    if (p && p->systemRequest) {
        // A local whose address is handed over, so it is valid only during the request. Without
        // systemRequest the bar is left alone and the level still changes.
        int points = 8;
        p->systemRequest(SR_SET_BAR, 0, reinterpret_cast<uintptr_t>(" Points"), reinterpret_cast<uintptr_t>(&points),
                         0);
    }
    return CommonPreMode(p);
}

toolcommon::tEditResult PointClick(const toolcommon::tToolEvent& ev) {
    tProcParams* p = ev.params;
    NoteSnapshot(p);
    tVertReference* s = p->splines->CreateNewSpline();
    if (!s) {
        Message(kCantCreate);
        return {};
    }
    s->AddVertex(*p->cursorPoint);
    return {PR_REDRAW};
}

// Takes the snapshot itself because two clicks make one undo step. The first click records it,
// starts a spline and opens the line; the second finds that spline with one point, goes idle and
// adds the end. A third click starts a new line. If the one-point spline has gone in between, the
// click counts as a first one.
DWORD LineClick(tProcParams* p) {
    if (!ButtonAllowed(p)) return 0;
    // The line's second click needs its one-point spline still at the end.
    const bool open =
        CurrentState.IsState(ST_LINE_OPEN) && StillBuilding(p) && p->splines->GetLastSpline()->Count() == 1;
    if (open) {
        CurrentState.SetState(ST_IDLE);
    } else {
        TakeSnapshot(p, kLineName);
        if (!StartSpline(p)) return 0;
        CurrentState.SetState(ST_LINE_OPEN);
    }
    return AddClickedPoint(p);
}

DWORD LineMove(tProcParams* p) { return RubberToCursor(p); }

DWORD LineCancel(tProcParams* p) {
    if (!CancelAllowed(p, true)) return 0;
    if (CurrentState.IsState(ST_LINE_OPEN)) {
        RemoveUnfinished(p, kLineName);
        CurrentState.SetState(ST_IDLE);
    }
    ForgetHits(*p->splines);
    return kCancelResult;
}

toolcommon::tEditResult LinestripClick(const toolcommon::tToolEvent& ev) {
    tProcParams* p = ev.params;
    NoteSnapshot(p);
    // A closed strip takes no more points: the next click starts a new spline instead.
    const bool pending =
        CurrentState.IsState(ST_PENDING) && StillBuilding(p) && !p->splines->GetLastSpline()->IsClosed();
    if (CurrentState.IsState(ST_LINE_OPEN)) {
        CurrentState.SetState(ST_IDLE);
    } else if (!pending) {
        if (!StartSpline(p)) return {};
        CurrentState.SetState(ST_PENDING);
    }
    return {AddClickedPoint(p)};
}

DWORD LinestripMove(tProcParams* p) { return RubberToCursor(p); }

DWORD LinestripCancel(tProcParams* p) {
    if (!CancelAllowed(p, false)) return 0;
    if (CurrentState.IsState(ST_PENDING)) {
        RemoveUnfinished(p, kStripUndo.name);
        CurrentState.SetState(ST_IDLE);
    }
    ForgetHits(*p->splines);
    return kCancelResult;
}

DWORD NGonDrag(tProcParams* p) {
    if (!HasEvent(p) || !AtSplineLevel() || !InPlaneView(p)) return 0;
    const POINT c = PixelOf(p, *p->pressPoint);
    // The distances are in pixels from the press point, which is the centre, and absolute, so
    // dragging in any direction gives the same ellipse.
    const POINT m = *p->mousePoint;
    if (p->dc) DrawRubberEllipse(*p->dc, c, std::abs(m.x - c.x), std::abs(m.y - c.y));
    if (p->previousPoint) *p->previousPoint = ConvertFromScreen(m.x, m.y, p->view);
    return PR_OVERLAY;
}

// Turns the drag into a closed polygon on an ellipse around the press point. Pressing at pixel
// (100, 100) and releasing at (140, 80) with scale 2 gives radii 20 and 10 in view units.
DWORD NGonRelease(tProcParams* p) {
    if (!ButtonAllowed(p)) return 0;
    // Without systemRequest the count is 0, which the check for fewer than three points then
    // refuses.
    const int n =
        p->systemRequest ? static_cast<int>(static_cast<DWORD>(p->systemRequest(SR_GET_BAR_VALUE, 0, 0, 0, 0))) : 0;
    const POINT c = PixelOf(p, *p->pressPoint);
    const POINT m = *p->mousePoint;
    // The test below is written as !(scale > 0) so that NaN is refused along with zero and
    // negative values; infinity needs the separate isfinite test.
    const float scale = p->view->scale;
    // Fewer than three points, a click without a drag or a view without a
    // scale make no N-Gon, and then no snapshot either.
    if (n < 3 || (c.x == m.x && c.y == m.y) || !(scale > 0) || !std::isfinite(scale)) return PR_REDRAW;
    const int count = n > kMaxNGonPoints ? kMaxNGonPoints : n;
    // The points are computed in the view's own two axes and turned back into 3D one by one, so
    // the same arithmetic serves each plane view.
    const tPOINT2D centre = Make2D(ConvertFromScreen(c.x, c.y, p->view), p->view);
    const float rx = static_cast<float>(std::abs(c.x - m.x)) / scale;
    const float ry = static_cast<float>(std::abs(c.y - m.y)) / scale;
    TakeSnapshot(p, kNGonName);
    tVertReference* s = p->splines->CreateNewSpline();
    if (!s) {
        Message(kCantCreate);
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        // The angle stops one step short of the full turn: 4 points lie at 0, 90, 180 and 270
        // degrees, and no vertex repeats the first. The closing edge comes from `closed` below.
        const double a = 2.0 * M_PI * i / count;
        const tPOINT2D q = {centre.x + rx * static_cast<float>(std::cos(a)),
                            centre.y + ry * static_cast<float>(std::sin(a))};
        s->AddVertex(Make3D(q, p->view));
    }
    s->closed = 1;
    return PR_REDRAW;
}

}  // namespace curvework
