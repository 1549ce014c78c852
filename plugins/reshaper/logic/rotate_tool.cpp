/*
 * Turns vertical mouse travel, or one typed number of degrees, into a rotation of the picked mesh
 * vertices or splines. The press marks what will move, reads the snap and sets the drag phase; a
 * drag event then converts its travel to an angle and hands ApplyRotation the difference from what
 * is already applied. ApplyRotation chooses between a rigid turn and one weighted per vertex. The
 * angle applied so far and the travel waiting for a snap step live in the parameter block's two
 * drag values, which is why the press clears them before dragging starts.
 */
#include "reshaper/logic/rotate_tool.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "reshaper/logic/axes.h"
#include "reshaper/logic/drag_state.h"
#include "reshaper/logic/host_requests.h"
#include "reshaper/logic/mesh_ops.h"
#include "reshaper/logic/spline_ops.h"
#include "reshaper/logic/transform_common.h"
#include "sdk/results.h"

namespace reshaper {

namespace {

constexpr float kRadiansPerPixel = 0.01f;

// At object level in a screen-axis mode the frame of an object whose
// vertices the mark-up picked turns with it.
bool FrameTurns(const tObject& o, const tToolEvent& ev) {
    return ev.level == LV_OBJECTS && IsScreenMode(ev.editMode) && o.AllowGenericEdit() &&
           ObjectChosen(o, ev.selectedMode) && PassesMapperTest(o, ev.viewMode);
}

void RotateRigid(const tToolEvent& ev, float angle) {
    tObjectSet& set = *ev.set;
    const tPick pick = ModePick(ev.selectedMode);
    if (IsMeshEditLevel(ev.level)) {
        for (int i = 0; i < set.count; ++i) {
            tObject& o = set.objects[i];
            // Below object level an unmarked object is left alone. At object level the loop goes
            // on for unmarked objects too, and the pick flags passed to Rotate select the
            // vertices.
            if (ev.level != LV_OBJECTS && !o.Marked()) continue;
            tPOINT axis, centre;
            GetRotationAxis(ev.view, &o, &axis, &centre);
            o.Rotate(ev.view, angle, pick.marked, pick.selected, &axis, &centre);
            if (o.IsMapperObject()) set.UpdateMapping(i);
            o.requireFlags |= RQ_UPDATE | RQ_REFRESH;
            // The vertices are turned first, then the object's frame by the same angle and axis,
            // with the global Axis as the fixed point. Leaving the frame out would let it drift
            // from the vertices it belongs to.
            if (FrameTurns(o, ev)) {
                const tPOINT about = Axis;
                TurnFrame(o.matrix, axis, angle, &about);
            }
        }
    } else if (IsSplineLevel(ev.level) && ev.splines) {
        tPOINT axis, centre;
        SplineRotationAxis(ev.editMode, ev.view, &axis, &centre);
        RotateSplines(*ev.splines, angle, axis, centre, ev.level == LV_SPLINE_VERTICES, ev.level == LV_SPLINES);
    }
}

bool RotateSoft(const tToolEvent& ev, float angle, const tSoftWeights& weights) {
    tObjectSet& set = *ev.set;
    // Fits recounts the vertices now, before anything is turned, so a refusal leaves the whole set
    // as it was.
    if (!weights.Fits(&set)) return false;
    // Runs on across objects and is not reset per object, because the weights form one flat array
    // over the whole set. The two skip tests below must stay the same as those in
    // CountWeightedVertices, or later vertices would take their neighbours' weights.
    int k = 0;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!ObjectTakesWeights(o, weights.ViewMode())) continue;
        tPOINT axis, centre;
        GetRotationAxis(ev.view, &o, &axis, &centre);
        for (int j = 0; j < o.vertices.count; ++j) {
            tNormalVertex& v = o.vertices.items[j];
            if (!VertexTakesWeight(v)) continue;
            // A weight scales the angle and not the position: with an angle of 0.2 and a weight of
            // 0.5 the vertex turns by 0.1 radian and keeps to its arc.
            v.Rotate(angle * weights.At(k++), 1, 1, axis, &centre);
        }
        // In extended mode the frame position turns about the scene origin.
        if (FrameTurns(o, ev)) TurnFrame(o.matrix, axis, angle, nullptr);
        o.UpdateBox();
        o.requireFlags |= RQ_UPDATE | RQ_REFRESH;
        if (o.IsMapperObject()) set.UpdateMapping(i);
    }
    return true;
}

}  // namespace

// The last factor is 1/180 as a float, so 90 gives about 1.5708. Snap steps and typed angles both
// come through here and therefore agree.
float DegreesToRadians(int degrees) { return static_cast<float>(degrees) * static_cast<float>(M_PI) * 0.0055555557f; }

// Rounds to the nearest multiple by truncating and then correcting by one step. With a step of
// 0.1, a raw angle of 0.27 truncates to 2 steps, leaves 0.07, which is more than half a step, and
// becomes 0.3; 0.23 stays at 0.2. Negative angles mirror this. A step that is zero, negative or
// not a number returns the angle unsnapped.
float SnapAngle(float raw, float step) {
    if (!(step > 0.0f)) return raw;
    const double steps = std::trunc(static_cast<double>(raw) / step);
    // The count is clamped before the cast because converting a double that does not fit in a long
    // is undefined, and long has 32 bits on some platforms.
    long k = steps > 1e9 ? 1000000000L : steps < -1e9 ? -1000000000L : static_cast<long>(steps);
    const float rest = raw - static_cast<float>(k) * step;
    if (std::fabs(rest) > step / 2) k += rest > 0 ? 1 : -1;
    return static_cast<float>(k) * step;
}

void SetRotatedMessage(float total, float step, int snapDegrees) {
    // Adding half with the sign of the total makes the truncating cast round to the nearest step.
    // For a snap of 5 and a quotient of 2.9999998, the sum 3.4999998 becomes 3 and the text says
    // 15 degrees; plain truncation would say 10.
    const long n = static_cast<long>(total / step + 0.5f * static_cast<float>(sgn(total)));
    char text[64];
    std::snprintf(text, sizeof text, "Rotated: %li degrees", n * static_cast<long>(snapDegrees));
    CurrentState.SetMessage(text);
}

bool ApplyRotation(const tToolEvent& ev, float angle, const tSoftWeights* soft, bool extended) {
    // Splines have no weights: they turn rigidly in either mode.
    if (!extended || IsSplineLevel(ev.level)) {
        RotateRigid(ev, angle);
        return true;
    }
    // The extended mode does not fall back to a rigid turn when the weights are missing: it
    // returns false and nothing moves.
    return soft && IsMeshEditLevel(ev.level) && RotateSoft(ev, angle, *soft);
}

DWORD RotateStart(tProcParams* params) {
    if (HasHost(params)) SetFirstBar(params, kRotateBarLabel, 0);
    return 0;
}

toolcommon::tEditResult RotatePress(const tToolEvent& ev) {
    tProcParams* params = ev.params;
    MarkUpTransformEvent(ev);
    if (params->dragValue1) *params->dragValue1 = 0;
    if (params->dragValue2) *params->dragValue2 = 0;
    // The snap is read once here and kept in chunkSize, where RotateDrag finds it for the rest of
    // the drag.
    params->chunkSize = FirstBarValue(params);
    SetDragPhase(ev.set, tDragPhase::Dragging);
    // At spline level in the flat views the press ends with the hit test, ahead of both the Ctrl
    // branch and BeginSoftDrag.
    if (ev.viewMode != VM_UVMAPPER && ev.viewMode != VM_3D && IsSplineLevel(ev.level)) {
        SplineHitTest(ev);
        return {0};
    }
    if (ev.Ctrl()) {
        // A typed angle is applied here, once; the drag that follows moves nothing.
        SetDragPhase(ev.set, tDragPhase::Typed);
        if (!HasHost(params)) return {0};
        const int level = CurrentState.GetLevel();
        // The current level is set to LV_NONE while the question is open and restored before the
        // answer is examined, so a cancelled prompt restores it too. The code below works from
        // ev.level, which was captured earlier.
        CurrentState.SetLevel(LV_NONE);
        int degrees = 90;
        const bool ok = AskInteger(params, kRotatePrompt, &degrees);
        CurrentState.SetLevel(level);
        if (!ok) return {0};
        const float angle = DegreesToRadians(degrees);
        if (params->dragValue1) *params->dragValue1 = angle;
        ApplyRotation(ev, angle, nullptr, false);
        return {PR_REDRAW};
    }
    return {BeginSoftDrag(ev, params)};
}

DWORD RotateDrag(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    if (!ev.ok || ev.level == LV_NONE || ev.level == LV_FACES) return 0;
    // This test is what makes a typed angle final: the press left the phase at Typed, so later
    // mouse travel is ignored.
    if (DragPhase(ev.set) != tDragPhase::Dragging) return 0;
    if (!params->dragValue1 || !params->dragValue2 || !params->mousePoint) return 0;
    // Both references point into storage behind the parameter block, so assigning to them carries
    // the values over to the next drag event.
    float& applied = *params->dragValue1;
    float& pending = *params->dragValue2;

    // Upward travel turns counter-clockwise.  Ctrl changes nothing here: a
    // typed angle was applied at the press.
    const int dy = ScreenY(params->previousPoint, ev.view) - params->mousePoint->y;
    float total = applied + static_cast<float>(dy) * kRadiansPerPixel;
    // The absolute value makes a negative snap act like its positive size; 0 means free rotation.
    const int snap = std::abs(params->chunkSize);
    DWORD status = 0;
    float delta;
    if (snap == 0) {
        delta = total - applied;
        applied = total;
    } else {
        pending += total - applied;
        const float step = DegreesToRadians(snap);
        total = SnapAngle(pending + total, step);
        SetRotatedMessage(total, step, snap);
        delta = total - applied;
        applied = total;
        // The waiting travel is kept while no step is reached, so that slow movement can add up to
        // one, and is dropped as soon as a step is applied.
        if (delta != 0.0f) pending = 0;
        status = PR_STATUS_TEXT;
    }
    if (delta == 0.0f) return 0;

    const bool extended = ExtendedSwitch(ev.set);
    // Axis is global, so it is put back after the turn; a change made to it on the way would
    // otherwise shift the centre for the next event.
    const tPOINT saved = Axis;
    const bool turned = ApplyRotation(ev, delta, HeldWeights(ev.set), extended);
    Axis = saved;
    return (turned ? PR_REDRAW : 0) | status;
}

DWORD RotateButtonUp(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    return FinishTransform(ev, !ev.Ctrl());
}

}  // namespace reshaper
