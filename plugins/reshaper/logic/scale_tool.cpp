/*
 * Turns mouse travel, or one typed percentage, into scale factors per axis and applies them to the
 * picked mesh vertices or splines. For a drag event ScaleFactors computes the factors, ScaleDrag
 * masks them to the axes of the mode, evens them out for Shift and refuses zero, and ApplyScale
 * carries them out rigidly or by soft weights. Factors are relative to the current geometry, so
 * g_scaled holds the product applied so far. With a snap ScaleFactors updates that state itself;
 * without one ScaleDrag does so after applying.
 */
#include "reshaper/logic/scale_tool.h"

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

constexpr float kFactorPerPixel = 0.001f;
constexpr int kPixelsPerSnapStep = 20;

// The factor applied so far in this drag.
tPOINT g_scaled = {1, 1, 1};

bool HasZeroFactor(const tPOINT& f) { return f.x == 0.0f || f.y == 0.0f || f.z == 0.0f; }

// At object level: the objects whose vertices the mark-up picked.
bool ObjectPicked(const tObject& o, const tToolEvent& ev) {
    // Objects are judged here by the pick made at the press, whereas at the other levels
    // ScaleRigid goes by the object's mark.
    return o.AllowGenericEdit() && ObjectChosen(o, ev.selectedMode);
}

void ScaleRigid(const tToolEvent& ev, const tPOINT& f) {
    tObjectSet& set = *ev.set;
    const tPick pick = ModePick(ev.selectedMode);
    const bool local = IsLocalMode(ev.editMode);
    // Copied once before the loop so that all objects scale about the same point, even if the
    // global changes while they are processed.
    const tPOINT about = Axis;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!PassesMapperTest(o, ev.viewMode)) continue;
        if (ev.level == LV_OBJECTS ? !ObjectPicked(o, ev) : !o.Marked()) continue;
        const tFrame frame = local ? tFrame(o.matrix) : tFrame();
        // With a local frame the centre is that frame's own origin and the object's position stays
        // put. Otherwise the vertices scale about the shared point, and at object level the
        // position must follow them.
        if (frame.Local()) {
            ScaleObject(o, f, {0, 0, 0}, pick, frame);
        } else {
            ScaleObject(o, f, about, pick, frame);
            if (ev.level == LV_OBJECTS) {
                const tPOINT p = GetMatrixPosition(o.matrix);
                // Scales the distance from the centre to the position: with the centre at 10, the
                // position at 4 and a factor of 2, the distance of 6 becomes 12 and the position
                // moves to -2.
                SetMatrixPosition(o.matrix, {about.x - (about.x - p.x) * f.x, about.y - (about.y - p.y) * f.y,
                                             about.z - (about.z - p.z) * f.z});
            }
        }
        if (o.IsMapperObject()) set.UpdateMapping(i);
        o.requireFlags |= RQ_UPDATE | RQ_REFRESH;
    }
}

bool ScaleSoft(const tToolEvent& ev, const tPOINT& f, const tSoftWeights& weights) {
    tObjectSet& set = *ev.set;
    // Checked before the first vertex is touched, so weights that no longer fit change nothing at
    // all.
    if (!weights.Fits(&set)) return false;
    const bool local = IsLocalMode(ev.editMode);
    const tPOINT about = Axis;
    int k = 0;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!ObjectTakesWeights(o, weights.ViewMode())) continue;
        const tFrame frame = local ? tFrame(o.matrix) : tFrame();
        const tPOINT centre = frame.Local() ? tPOINT{0, 0, 0} : about;
        for (int j = 0; j < o.vertices.count; ++j) {
            tNormalVertex& v = o.vertices.items[j];
            if (!VertexTakesWeight(v)) continue;
            // The index must advance for every counted vertex, including those of weight 0, so the
            // read comes before the skip. Moving the skip ahead of it would shift all later
            // weights.
            const float w = weights.At(k++);
            if (w == 0.0f) continue;
            // Blends between no change and the full factor: a factor of 1.5 with a weight of 0.5
            // gives 1.25, and a weight of 1 gives the full 1.5.
            const tPOINT fw = {1 + (f.x - 1) * w, 1 + (f.y - 1) * w, 1 + (f.z - 1) * w};
            ScaleVertex(v, fw, centre, true, false, frame);
        }
        // In extended mode the frame position scales about the scene origin;
        // only objects the press picked move their frame.
        if (!frame.Local() && ev.level == LV_OBJECTS && ObjectPicked(o, ev) && PassesMapperTest(o, ev.viewMode)) {
            const tPOINT p = GetMatrixPosition(o.matrix);
            SetMatrixPosition(o.matrix, {p.x * f.x, p.y * f.y, p.z * f.z});
        }
        o.requireFlags |= RQ_UPDATE | RQ_REFRESH;
        if (o.IsMapperObject()) set.UpdateMapping(i);
    }
    return true;
}

void SetScaledMessage(float t) {
    // The nearest whole percent (a snap of 10 % makes 0.099999994 of 0.1).
    char text[64];
    // The conversion to unsigned relies on a positive factor. ScaleFactors ensures this by
    // replacing a value that falls to zero or below with one snap step.
    std::snprintf(text, sizeof text, "Scaled: %u%%", static_cast<unsigned>(std::lround(t * 100)));
    CurrentState.SetMessage(text);
}

}  // namespace

tPOINT ScaledSoFar() { return g_scaled; }

// With a snap set this call has a side effect: it moves g_scaled on to the new total. Call it once
// per drag event, because a second call with the same mouse position would return factors of 1 and
// the step would be lost.
tPOINT ScaleFactors(const tToolEvent& ev, DWORD* status) {
    const tProcParams* p = ev.params;
    if (status) *status = 0;
    // Without all three points there is no travel to measure, so the neutral factor is returned
    // and nothing changes size.
    if (!p || !p->cursorPoint || !p->previousPoint || !p->mousePoint) return {1, 1, 1};
    const int sy = ScreenY(p->previousPoint, ev.view);
    tPOINT d = *p->cursorPoint - *p->previousPoint;
    const int vm = ev.viewMode;
    // In this mode the vertical travel alone drives both axes of the view plane, so they get equal
    // factors.
    if (ev.editMode == EM_VIEW_PLANE && vm != VM_USER) {
        const float dist = ScreenToDist(static_cast<float>(sy - p->mousePoint->y), ev.view);
        if (IsFrontal(vm)) d.x = d.y = dist;
        if (IsSide(vm)) d.y = d.z = dist;
        if (IsTop(vm)) d.x = d.z = dist;
    } else {
        d = ScreenSense(d, vm);
    }
    if (IsLocalMode(ev.editMode) || ev.editMode == EM_DEPTH)
        d = FillZeroComponents(d, ScreenToDist(static_cast<float>(sy - p->mousePoint->y), ev.view));

    const int snap = std::abs(p->chunkSize);
    if (snap == 0) {
        // The scene distance is converted back to whole pixels, which makes the speed independent
        // of the zoom: 50 pixels give 1.05 whatever length they cover in the scene.
        auto pixels = [&](float c) { return static_cast<float>(std::lround(DistToScreen(c, ev.view))); };
        return {1 + pixels(d.x) * kFactorPerPixel, 1 + pixels(d.y) * kFactorPerPixel,
                1 + pixels(d.z) * kFactorPerPixel};
    }
    const int py = ScreenY(p->pressPoint, ev.view);
    const float sf = static_cast<float>(snap) * 0.01f;
    // Snapping measures from the press point and not from the previous event, so the total depends
    // only on where the mouse is now. Integer division truncates toward zero, leaving a dead zone
    // of 19 pixels on either side of the press.
    const int q = (py - p->mousePoint->y) / kPixelsPerSnapStep;
    float t = 1 + static_cast<float>(q) * sf;
    // Far below the press the total would reach zero or turn negative. With a snap of 10, 200
    // pixels down gives 1 - 10 * 0.1, and the total is held at 0.1 instead.
    if (t < MINFLOAT) t = sf;
    // Divides out what is already applied. With a snap of 10 and the mouse 45 pixels above the
    // press the total is 1.2; if 1.1 was applied before, this event contributes about 1.0909.
    const tPOINT f = {t / g_scaled.x, t / g_scaled.y, t / g_scaled.z};
    g_scaled = {t, t, t};
    SetScaledMessage(t);
    if (status) *status = PR_STATUS_TEXT;
    return f;
}

bool ApplyScale(const tToolEvent& ev, const tPOINT& f, const tSoftWeights* soft, bool extended) {
    bool processed = false;
    const tPOINT saved = Axis;
    if (IsMeshEditLevel(ev.level)) {
        if (!extended) {
            ScaleRigid(ev, f);
            processed = true;
        } else if (soft) {
            processed = ScaleSoft(ev, f, *soft);
        }
    }
    // Restored before the splines are handled, so ScaleSplines runs with the Axis the caller had
    // set.
    Axis = saved;
    // Splines carry no weights and scale rigidly whether or not the extended mode is on.
    if (IsSplineLevel(ev.level) && ev.splines) {
        ScaleSplines(*ev.splines, f, ev.level == LV_SPLINE_VERTICES, ev.level == LV_SPLINES);
        processed = true;
    }
    return processed;
}

DWORD ScaleStart(tProcParams* params) {
    if (HasHost(params)) SetFirstBar(params, kScaleBarLabel, 0);
    return 0;
}

toolcommon::tEditResult ScalePress(const tToolEvent& ev) {
    tProcParams* params = ev.params;
    MarkUpTransformEvent(ev);
    params->chunkSize = FirstBarValue(params);
    SetDragPhase(ev.set, tDragPhase::Dragging);
    if (ev.viewMode != VM_UVMAPPER && ev.viewMode != VM_3D && IsSplineLevel(ev.level)) {
        SplineHitTest(ev);
        return {0};
    }
    g_scaled = {1, 1, 1};
    if (ev.Ctrl()) {
        // A typed factor is applied here, once; the drag that follows scales nothing.
        SetDragPhase(ev.set, tDragPhase::Typed);
        if (!HasHost(params)) return {0};
        const int level = CurrentState.GetLevel();
        // The level is LV_NONE only while the prompt is open. It is restored before the answer is
        // tested, so cancelling cannot leave it changed.
        CurrentState.SetLevel(LV_NONE);
        int percent = 100;
        const bool ok = AskInteger(params, kScalePrompt, &percent);
        CurrentState.SetLevel(level);
        // A typed 0 is refused like a cancelled prompt, since flattened geometry could not be
        // scaled back.
        if (!ok || percent == 0) return {0};
        const float f = static_cast<float>(percent) * 0.01f;
        if (params->dragValue1) *params->dragValue1 = f;
        // At face level the typed factor scales nothing, but the boxes below are still updated and
        // a redraw is requested.
        if (ev.level != LV_FACES) ApplyScale(ev, {f, f, f}, nullptr, false);
        g_scaled = {1, 1, 1};
        for (int i = 0; i < ev.set->count; ++i) {
            tObject& o = ev.set->objects[i];
            if (ev.level == LV_OBJECTS) {
                // The typed scale is complete at this point, so at object level the marks set by
                // the press are cleared right away.
                o.UnMarkUpAllVertices(1, 1);
                o.requireFlags |= RQ_UPDATE | RQ_REFRESH;
            }
            o.UpdateBox();
        }
        return {PR_REDRAW};
    }
    return {BeginSoftDrag(ev, params)};
}

DWORD ScaleDrag(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    if (!ev.ok || ev.level == LV_NONE || ev.level == LV_FACES) return 0;
    if (DragPhase(ev.set) != tDragPhase::Dragging) return 0;
    DWORD r = 0;
    // ScaleFactors first resets r and then sets the status text flag if a snap is active. That
    // flag is returned even when the factors are refused below.
    tPOINT f = MaskFactors(ScaleFactors(ev, &r), MirrorAxes(ev.editMode, ev.viewMode));
    if (ev.Shift()) {
        // The mean is taken after masking, so axes the mode locks count as 1: factors of 1.3, 1
        // and 1 become 1.1 on all three axes.
        const float m = (f.z + f.y + f.x) * 0.33333334f;
        f = {m, m, m};
    }
    // Ctrl changes nothing here: a typed factor was applied at the press.
    // A factor of 0 would collapse the selection for good: refused.
    if (HasZeroFactor(f)) return r;
    if (ApplyScale(ev, f, HeldWeights(ev.set), ExtendedSwitch(ev.set))) r |= PR_REDRAW;
    // Only the free drag multiplies here. With a snap, ScaleFactors has already stored the new
    // total, and multiplying again would count the step twice.
    if (params->chunkSize == 0) g_scaled = {g_scaled.x * f.x, g_scaled.y * f.y, g_scaled.z * f.z};
    return r;
}

DWORD ScaleButtonUp(tProcParams* params) {
    // Ctrl at the release changes nothing: the drag state is released as always.
    return FinishTransform(ReadEvent(params), true);
}

}  // namespace reshaper
