/*
 * Turns clicks and drags into calls of the surface builders. The spline tools check the event,
 * find the spline under the mouse, and keep their progress between clicks in CurrentState, with
 * the picks held in the shared tSplines as the last hit and the operand slots. The click that
 * completes the picks runs the builder between taking an undo snapshot and, if nothing was built,
 * dropping it. The flat tool works at the objects level instead: button down switches the level,
 * dragging draws the rectangle, and the release builds the grid.
 */
#include "shapeforge/logic/surface_tools.h"

#include "dravel/global.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "fennick/dc.h"
#include "fennick/splinedraw.h"
#include "sdk/results.h"
#include "shapeforge/logic/surfaces.h"
#include "shapeforge/logic/tool_common.h"

namespace shapeforge {

namespace {

constexpr const char* kClickAnySpline = "Click on an edge of any spline";

// The spline handlers act only with splines at the splines level.
bool SplineEvent(const tEvent& ev) {
    return ev.splines && ev.set && ev.view && ev.params->mousePoint && CurrentState.IsLevel(LV_SPLINES);
}

// The spline under the mouse becomes the last hit; NULL when nothing is near.
tVertReference* HitSpline(const tEvent& ev) {
    tSplines& s = *ev.splines;
    s.clickedVertex = s.EdgeClick(s.clickedSpline, ev.params->mousePoint, ev.view);
    // A miss clears the last hit too, so that an earlier pick is not returned as if it had just
    // been clicked.
    if (!s.clickedVertex) s.clickedSpline = nullptr;
    return s.clickedSpline;
}

// Snapshot, builder, and the snapshot dropped again when nothing was built.
template <class F>
int BuildWithUndo(tProcParams* p, const char* name, F build) {
    // The snapshot must come before the build, because builders add to the set and may reverse the
    // user's splines.
    const bool taken = TakeSnapshot(BT_CREATE, name, p);
    const int index = build();
    // Releases only a snapshot taken by this call; when none was taken, there is nothing of its
    // own to drop.
    if (index < 0 && taken) ReleaseSnapshot(p);
    return index;
}

// The messages that differ between the two-click tools: no spline at the first click, none at the
// second, and the same spline twice.
struct tPairTexts {
    const char* firstMiss;
    const char* secondMiss;
    const char* same;
};

// Ruled and Tabulated: the first click picks slot 0, the second slot 1 and
// builds.
template <class F>
DWORD PairClick(tProcParams* p, const tPairTexts& texts, const char* undoName, F build) {
    const tEvent ev = ReadEvent(p);
    if (!SplineEvent(ev)) return 0;
    tSplines& s = *ev.splines;
    if (CurrentState.IsState(ST_IDLE)) {
        if (HitSpline(ev))
            CurrentState.SetState(ST_STEP1);
        else
            ShowMessage(texts.firstMiss);
        return 0;
    }
    if (!CurrentState.IsState(ST_STEP1)) return PR_REDRAW;
    // The first pick must be stored before HitSpline runs, since that overwrites clickedSpline
    // with the second one.
    s.SetOperands(0, s.clickedSpline);
    tVertReference* second = HitSpline(ev);
    if (!second) {
        ShowMessage(texts.secondMiss);
    } else if (second == s.operands[0]) {
        ShowMessage(texts.same);
    } else if (!s.operands[0] || s.IndexOf(s.operands[0]) < 0) {
        ShowMessage(texts.firstMiss);  // the first pick is gone
    } else {
        s.SetOperands(1, second);
        BuildWithUndo(p, undoName, [&] { return build(ev, s.operands[0], s.operands[1]); });
    }
    // The second click ends the sequence whatever came of it, so after a miss the user starts
    // again with the first spline.
    CurrentState.SetState(ST_IDLE);
    return PR_REDRAW;
}

}  // namespace

DWORD FillSplineClick(tProcParams* p) {
    const tEvent ev = ReadEvent(p);
    if (!SplineEvent(ev)) return 0;
    tVertReference* spline = HitSpline(ev);
    if (!spline) {
        ShowMessage(kClickAnySpline);
        return 0;
    }
    if (!spline->IsClosed()) {
        ShowMessage("Closed spline required for this operation.Close the spline and try again.");
        // A refused spline is dropped as the last hit, so it does not stay behind as a pick.
        ev.splines->clickedSpline = nullptr;
        return 0;
    }
    if (spline->Count() < 3) {
        ShowMessage("Too few vertices in spline. Three vertex is minimum.");
        ev.splines->clickedSpline = nullptr;
        return 0;
    }
    BuildWithUndo(p, "Fill Spline", [&] {
        // The fill needs a counter-clockwise spline. The direction is settled inside the build,
        // after the snapshot, so an undo also covers the reversal.
        const bool reversed = tSplines::UnClockWiseSpline(spline, ev.view) != 0;
        const int index = BuildFillSurface(ev.set, spline, ev.view, p->systemRequest);
        if (index < 0 && reversed) spline->Reorient();  // nothing built: the spline runs as the user drew it
        return index;
    });
    return PR_REDRAW;
}

DWORD RuledClick(tProcParams* p) {
    return PairClick(p, {kClickAnySpline, kClickAnySpline, "Click on different splines."}, "Ruled Surface",
                     [p](const tEvent& ev, tVertReference* a, tVertReference* b) {
                         return BuildRuledSurface(ev.set, a, b, p->systemRequest);
                     });
}

DWORD TabulatedClick(tProcParams* p) {
    return PairClick(p,
                     {"Click on an edge of the source spline", "Click on an edge of the destination spline",
                      "Click on different splines!"},
                     "Tabulated surface", [p](const tEvent& ev, tVertReference* a, tVertReference* b) {
                         // The first spline picked is the profile and the second the path. Holding
                         // Ctrl turns the rotation off, so the profile is only shifted along the
                         // path.
                         return BuildTabulatedSurface(ev.set, a, b, ev.view, ev.Ctrl() ? 0 : 1, p->systemRequest);
                     });
}

DWORD RevolutionClick(tProcParams* p) {
    const tEvent ev = ReadEvent(p);
    if (!SplineEvent(ev)) return 0;
    tSplines& s = *ev.splines;
    if (CurrentState.IsState(ST_IDLE)) {
        if (HitSpline(ev))
            CurrentState.SetState(ST_STEP1);
        else
            ShowMessage("Click on an edge of the source spline");
        return 0;
    }
    if (!CurrentState.IsState(ST_STEP1)) return PR_REDRAW | PR_LEVEL_CHANGED;
    // The spline may have been removed between the two clicks, so it is looked up in the list
    // before it is used.
    if (!s.clickedSpline || s.IndexOf(s.clickedSpline) < 0) {
        ShowMessage("You haven't defined properly the source spline");
        return PR_REDRAW | PR_LEVEL_CHANGED;
    }
    // The state goes back to idle before the build, so a cancelled prompt also leaves the tool
    // ready for a new source spline.
    CurrentState.SetState(ST_IDLE);
    s.SetOperands(0, s.clickedSpline);
    // The second click need not hit a spline: its position becomes the centre of the turn.
    const tPOINT centre = ConvertFromScreen(p->mousePoint->x, p->mousePoint->y, ev.view);
    BuildWithUndo(p, "Revolution Surface",
                  [&] { return BuildRevolutionSurface(ev.set, s.operands[0], centre, ev.view, p->systemRequest); });
    return PR_REDRAW | PR_LEVEL_CHANGED;
}

DWORD EdgeDefinedClick(tProcParams* p) {
    const tEvent ev = ReadEvent(p);
    if (!SplineEvent(ev)) return 0;
    tSplines& s = *ev.splines;
    tVertReference* spline = HitSpline(ev);
    // A miss changes neither the step nor the operands stored so far, so the user can simply click
    // again.
    if (!spline) return 0;
    int step = CurrentState.GetState();
    // A state outside the four steps, such as one left by another tool, starts the picking over.
    if (step < ST_IDLE || step > ST_STEP3) step = ST_IDLE;
    if (step == ST_IDLE) s.ResetOperands();
    // The state value doubles as the operand slot, so ST_IDLE to ST_STEP3 must stay the
    // consecutive numbers 0 to 3. The fourth click fills the last slot and goes on to the build.
    s.SetOperands(step, spline);
    if (step < ST_STEP3) {
        CurrentState.SetState(step + 1);
        return PR_REDRAW;
    }
    CurrentState.SetState(ST_IDLE);
    if (!s.IsValidOperands(4)) {
        ShowMessage("Invalid Operands Amount");
        return 0;
    }
    BuildWithUndo(p, "Edge-defined surface",
                  [&] { return BuildEdgeDefinedSurface(ev.set, s.operands, p->systemRequest); });
    return PR_REDRAW;
}

// Returns 0 when both the level and the tool level are already set, so a level change is reported
// only when there was one.
DWORD FlatButtonDown(tProcParams*) {
    if (CurrentState.IsLevel(LV_OBJECTS) && CurrentState.toolLevel == LV_OBJECTS) return 0;
    CurrentState.SetLevel(LV_OBJECTS);
    CurrentState.toolLevel = LV_OBJECTS;
    return PR_LEVEL_CHANGED;
}

DWORD FlatDrag(tProcParams* p) {
    if (!CurrentState.IsLevel(LV_OBJECTS) || !p || !p->view || !p->mousePoint) return 0;
    if (p->dc && p->pressPoint) {
        // The press point is kept in world coordinates and has to be projected, while the mouse
        // point is already in screen coordinates.
        const POINT a = ConvertToScreen(p->pressPoint->x, p->pressPoint->y, p->pressPoint->z, p->view);
        DrawRubberRectangle(*p->dc, a.x, a.y, p->mousePoint->x, p->mousePoint->y);
    }
    if (p->previousPoint) *p->previousPoint = ConvertFromScreen(p->mousePoint->x, p->mousePoint->y, p->view);
    return PR_OVERLAY;
}

// FlatRelease reads both points without a test of its own, so this must hold before it is called.
bool FlatEventReady(const toolcommon::tToolEvent& ev) {
    return ev.params->view && ev.params->pressPoint && ev.params->cursorPoint;
}

toolcommon::tEditResult FlatRelease(const toolcommon::tToolEvent& ev) {
    const tProcParams& p = *ev.params;
    const tPOINT p0 = *p.pressPoint, p1 = *p.cursorPoint;
    const int index = BuildFlatSurface(ev.set, p0, p1, ev.view, p.systemRequest);
    // The second value is true only when a surface was added; a cancelled or refused build gives
    // false.
    return {PR_REDRAW, index >= 0};
}

}  // namespace shapeforge
