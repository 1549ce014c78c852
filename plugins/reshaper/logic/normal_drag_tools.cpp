/*
 * Turns or rescales vertex normals while the mouse is dragged. A press sets the drag phase, marks
 * the chosen objects' vertices at object level and stores the extended switch with its soft
 * weights; the drag handlers work only in the Dragging phase and take the rigid or the weighted
 * path by that switch. The button-up releases the held state and takes the object-level marks off
 * again. Rotation also keeps its running angle in the event's two drag values between events, and
 * a Ctrl press does its whole work at once.
 */
#include "reshaper/logic/normal_drag_tools.h"

#include <cmath>
#include <cstdlib>

#include "dravel/global.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel/view.h"
#include "reshaper/logic/axes.h"
#include "reshaper/logic/context.h"
#include "reshaper/logic/drag_state.h"
#include "reshaper/logic/host_requests.h"
#include "reshaper/logic/rotate_tool.h"
#include "reshaper/logic/soft_weights.h"
#include "sdk/results.h"

namespace reshaper {

namespace {

constexpr tRequire kNormalsRequire = RQ_UPDATE | RQ_REFRESH;

// With both parts of the pick set, either state is enough; with neither set, no vertex qualifies.
bool Chosen(const tNormalVertex& v, tPick pick) {
    return (v.Marked() && pick.marked == 1) || (v.Selected() && pick.selected == 1);
}

void MarkUpChosenObjects(const tToolEvent& ev, tRequire require) {
    const tPick pick = ModePick(ev.selectedMode);
    for (int i = 0; i < ev.set->count; ++i) {
        tObject& o = ev.set->objects[i];
        if (ObjectChosen(o, ev.selectedMode)) {
            o.MarkUpAllVertices(pick.marked, pick.selected);
            // The flags are replaced here, not added to, so requests already pending on a chosen
            // object are dropped.
            o.requireFlags = require;
        }
    }
}

// Step 4 of both button-downs: the extended switch and, at a mesh level, the
// held weights.
DWORD HoldSoftWeights(const tToolEvent& ev, tProcParams* params) {
    // The switch is read once per press and then held, so changing the mode in the middle of a
    // drag does not change the path taken.
    const bool extended = CurrentState.IsExtendedMode() != 0;
    SetExtendedSwitch(ev.set, extended);
    if (!extended || !IsMeshEditLevel(ev.level)) return 0;
    // The weights belong to the mesh as it is at the press; each drag event reuses them and does
    // not compute them again.
    HoldWeights(ev.set, ComputeSoftWeights(params));
    return PR_REDRAW;
}

DWORD FinishDrag(const tToolEvent& ev, bool unmark) {
    if (!ev.ok) return 0;
    ReleaseDragState(ev.set);
    // Only object level had its vertices marked by the press, so only there are marks removed. At
    // lower levels the marks are the user's own selection and stay.
    if (ev.level != LV_OBJECTS || !unmark) return 0;
    const tPick pick = ModePick(ev.selectedMode);
    for (int i = 0; i < ev.set->count; ++i) {
        tObject& o = ev.set->objects[i];
        if (!ObjectChosen(o, ev.selectedMode)) continue;
        o.UnMarkUpAllVertices(pick.marked, pick.selected);
        o.requireFlags = RQ_UPDATE;
    }
    return PR_REDRAW;
}

bool MapperRule(const tObject& o, int viewMode) { return PassesMapperTest(o, viewMode); }

// At object level only the qualifying objects turn: another object's
// vertices may still hold marks from an edit at a lower level.
bool TurnsAtLevel(const tToolEvent& ev, const tObject& o) {
    return ev.level != LV_OBJECTS || ObjectChosen(o, ev.selectedMode);
}

void RotateNormalsRigid(const tToolEvent& ev, float angle) {
    const tPick pick = ModePick(ev.selectedMode);
    for (int i = 0; i < ev.set->count; ++i) {
        tObject& o = ev.set->objects[i];
        if (o.IsMapperObject() || !TurnsAtLevel(ev, o)) continue;
        // Axis and centre are asked for again for each object, as the object is one of the inputs.
        tPOINT axis, centre;
        GetRotationAxis(ev.view, &o, &axis, &centre);
        o.RotateNormal(ev.view, angle, pick.marked, pick.selected, &axis, &centre);
        o.requireFlags = kNormalsRequire;
    }
}

void RotateNormalsSoft(const tToolEvent& ev, float angle, const tSoftWeights& w) {
    int k = 0;
    for (int i = 0; i < ev.set->count; ++i) {
        tObject& o = ev.set->objects[i];
        if (!ObjectTakesWeights(o, w.ViewMode())) continue;
        tPOINT axis, centre;
        GetRotationAxis(ev.view, &o, &axis, &centre);
        for (int j = 0; j < o.vertices.count; ++j) {
            tNormalVertex& v = o.vertices.items[j];
            if (!VertexTakesWeight(v)) continue;
            // The weight scales the angle: a turn of 40 degrees at weight 0.25 turns this normal
            // by 10. k runs on across objects and counts only vertices that pass the test above.
            v.RotateNormal(angle * w.At(k++), 1, 0, axis);
        }
        o.requireFlags = kNormalsRequire;
    }
}

// The normal is not brought back to unit length, because its length is what the tool edits.
// Unequal factors also change its direction.
void ScaleNormal(tNormalVertex& v, const tPOINT& f) {
    v.normal.x *= f.x;
    v.normal.y *= f.y;
    v.normal.z *= f.z;
}

}  // namespace

toolcommon::tEditResult RotationPress(const tToolEvent& ev) {
    tProcParams* params = ev.params;
    SetDragPhase(ev.set, tDragPhase::Dragging);
    // The bar value becomes the snap step in degrees; RotationDrag reads it back from chunkSize,
    // where 0 means a free turn.
    params->chunkSize = FirstBarValue(params);
    // The two values hold the angle applied so far and the motion still waiting for a snap step.
    // Both must start at zero, or the previous drag would leak into this one.
    if (params->dragValue1) *params->dragValue1 = 0;
    if (params->dragValue2) *params->dragValue2 = 0;
    if (ev.level == LV_OBJECTS) {
        MarkUpChosenObjects(ev, RQ_NONE);
        // This overrides the empty request just given to the chosen objects, and covers the others
        // too.
        for (int i = 0; i < ev.set->count; ++i) ev.set->objects[i].requireFlags = RQ_UPDATE;
    }
    if (!ev.Ctrl()) return {HoldSoftWeights(ev, params)};
    // A typed angle is applied here, once; the drag that follows moves nothing.
    SetDragPhase(ev.set, tDragPhase::Typed);
    // The phase is already Typed at this point, so a missing host or a cancelled prompt still
    // leaves the following drag without effect.
    if (!HasHost(params)) return {0};
    int degrees = 90;
    if (!AskInteger(params, kRotatePrompt, &degrees)) return {0};
    const float angle = DegreesToRadians(degrees);
    const tPick pick = ModePick(ev.selectedMode);
    for (int i = 0; i < ev.set->count; ++i) {
        tObject& o = ev.set->objects[i];
        if (!MapperRule(o, ev.viewMode) || !o.AllowLowLevelEdit() || !TurnsAtLevel(ev, o)) continue;
        tPOINT axis, centre;
        GetRotationAxis(ev.view, &o, &axis, &centre);
        if (!o.IsMapperObject()) o.RotateNormal(ev.view, angle, pick.marked, pick.selected, &axis, &centre);
        // The button-up skips unmarking while Ctrl is held, so the marks of a typed turn are
        // removed here.
        if (ev.level == LV_OBJECTS && ObjectChosen(o, ev.selectedMode))
            o.UnMarkUpAllVertices(pick.marked, pick.selected);
    }
    return {PR_UPDATE_BLOCKS | PR_REFRESH_BLOCKS};
}

DWORD RotationDrag(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    if (!ev.ok || ev.level == LV_NONE || ev.level == LV_FACES || IsSplineLevel(ev.level) || ev.Ctrl()) return 0;
    if (DragPhase(ev.set) != tDragPhase::Dragging) return 0;
    if (!params->dragValue1 || !params->dragValue2 || !params->mousePoint || !params->previousPoint || !ev.view)
        return 0;
    float& applied = *params->dragValue1;
    float& pending = *params->dragValue2;
    const POINT p =
        ConvertToScreen(params->previousPoint->x, params->previousPoint->y, params->previousPoint->z, ev.view);
    // Screen y grows downwards, so the difference is positive when the mouse is above the previous
    // point; dividing by pi turns the distance into the angle.
    const float d = ScreenToDist(static_cast<float>(p.y - params->mousePoint->y), ev.view) / static_cast<float>(M_PI);
    const int snap = std::abs(params->chunkSize);
    DWORD r = 0;
    float delta = d;
    if (snap == 0) {
        applied += d;
    } else {
        pending += d;
        const float step = DegreesToRadians(snap);
        const float snapped = SnapAngle(applied + d + pending, step);
        SetRotatedMessage(snapped, step, snap);
        // Only the difference from the angle already applied is turned. If 30 degrees are applied
        // and the snapped total is 45, the normals turn by 15 and 45 becomes the new total.
        delta = snapped - applied;
        applied = snapped;
        // Motion too small to reach another step stays in pending, so a slow drag still arrives at
        // the next step.
        if (delta != 0.0f) pending = 0;
        r = PR_STATUS_TEXT;
    }
    // With snapping on, the status text is still reported when nothing turns.
    if (delta == 0.0f) return r;
    const tPOINT saved = Axis;
    if (!ExtendedSwitch(ev.set)) {
        RotateNormalsRigid(ev, delta);
        Axis = saved;
        return PR_REDRAW;
    }
    const tSoftWeights* w = HeldWeights(ev.set);
    // Weights that no longer fit the object set would be read against the wrong vertices, so
    // nothing is turned.
    if (!w || !w->Fits(ev.set)) return r;
    RotateNormalsSoft(ev, delta, *w);
    Axis = saved;
    return PR_REDRAW;
}

DWORD RotationButtonUp(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    return FinishDrag(ev, !ev.Ctrl());
}

toolcommon::tEditResult ScaleingPress(const tToolEvent& ev) {
    SetDragPhase(ev.set, tDragPhase::Dragging);
    if (ev.level == LV_OBJECTS) MarkUpChosenObjects(ev, kNormalsRequire);
    return {HoldSoftWeights(ev, ev.params)};
}

// Gives one factor per axis for a single event. ScaleingDrag multiplies the current normals by it,
// so factors compound over a drag: ten events of 1.01 give about 1.105. The three points must be
// present, as they are not tested here.
tPOINT ScaleingFactors(const tProcParams* params, const qlmViewDescriptor* view, int editMode, int viewMode,
                       bool shift) {
    tPOINT d = *params->cursorPoint - *params->previousPoint;
    const POINT p = ConvertToScreen(params->previousPoint->x, params->previousPoint->y, params->previousPoint->z, view);
    const float v = ScreenToDist(static_cast<float>(p.y - params->mousePoint->y), view);
    // In a flat view both axes of the plane take the same upward travel, so the normal scales
    // evenly in that plane.
    if (editMode == EM_VIEW_PLANE && viewMode != VM_USER) {
        if (viewMode == VM_FRONT || viewMode == VM_BACK) d.x = d.y = v;
        if (viewMode == VM_LEFT || viewMode == VM_RIGHT) d.y = d.z = v;
        if (viewMode == VM_TOP || viewMode == VM_BOTTOM) d.x = d.z = v;
    } else {
        // As Scale: right and up grow in every view, as the views draw.
        d = ScreenSense(d, viewMode);
    }
    if (IsLocalMode(editMode) || editMode == EM_DEPTH) {
        if (d.x == 0) d.x = static_cast<float>(sgn(d.x)) * v;
        if (d.y == 0) d.y = static_cast<float>(sgn(d.y)) * v;
        if (d.z == 0) d.z = static_cast<float>(sgn(d.z)) * v;
    }
    // Distances go back to whole pixels, so the zoom of the view does not alter the rate: 25
    // pixels give 1.025 and -40 give 0.96.
    tPOINT f = {1 + 0.001f * std::round(DistToScreen(d.x, view)), 1 + 0.001f * std::round(DistToScreen(d.y, view)),
                1 + 0.001f * std::round(DistToScreen(d.z, view))};
    f = MaskFactors(f, MirrorAxes(editMode, viewMode));
    if (shift) {
        // Shift averages after the mask, so an axis left at 1 dampens the result: 1.03, 1 and 1
        // become 1.01 on each axis.
        const float m = (f.x + f.y + f.z) * 0.33333334f;
        f = {m, m, m};
    }
    return f;
}

DWORD ScaleingDrag(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    if (!ev.ok || ev.level == LV_NONE || ev.level == LV_FACES || !IsMeshEditLevel(ev.level)) return 0;
    if (DragPhase(ev.set) != tDragPhase::Dragging) return 0;
    if (!params->cursorPoint || !params->previousPoint || !params->mousePoint || !ev.view) return 0;
    const tPOINT f = ScaleingFactors(params, ev.view, ev.editMode, ev.viewMode, ev.Shift());
    tObjectSet& set = *ev.set;
    const tPick pick = ModePick(ev.selectedMode);
    if (!ExtendedSwitch(ev.set)) {
        for (int i = 0; i < set.count; ++i) {
            tObject& o = set.objects[i];
            const bool treat = ev.level == LV_OBJECTS ? ObjectChosen(o, ev.selectedMode) : o.Marked() != 0;
            if (!treat || !MapperRule(o, ev.viewMode)) continue;
            for (int j = 0; j < o.vertices.count; ++j) {
                tNormalVertex& v = o.vertices.items[j];
                if (!VertexTakesWeight(v)) continue;
                // At object level the object itself was chosen, so the vertex marks are not asked
                // for; below it the pick decides.
                if (ev.level != LV_OBJECTS && !Chosen(v, pick)) continue;
                ScaleNormal(v, f);
            }
            o.requireFlags = kNormalsRequire;
            if (o.IsMapperObject()) set.UpdateMapping(i);
        }
        return PR_REDRAW;
    }
    const tSoftWeights* w = HeldWeights(ev.set);
    if (w && w->Fits(ev.set)) {
        int k = 0;
        for (int i = 0; i < set.count; ++i) {
            tObject& o = set.objects[i];
            if (!ObjectTakesWeights(o, w->ViewMode())) continue;
            for (int j = 0; j < o.vertices.count; ++j) {
                tNormalVertex& v = o.vertices.items[j];
                if (!VertexTakesWeight(v)) continue;
                const float wk = w->At(k++);
                // The weight pulls each factor towards 1: a factor of 1.04 at weight 0.25 becomes
                // 1.01, and weight 0 leaves the normal as it was.
                ScaleNormal(v, {1 + (f.x - 1) * wk, 1 + (f.y - 1) * wk, 1 + (f.z - 1) * wk});
            }
            o.requireFlags = kNormalsRequire;
            if (o.IsMapperObject()) set.UpdateMapping(i);
        }
    }
    return PR_REDRAW;
}

DWORD ScaleingButtonUp(tProcParams* params) { return FinishDrag(ReadEvent(params), true); }

}  // namespace reshaper
