/*
 * Moves picked objects, vertices or splines while the mouse is dragged, and mirrors them on a
 * single click. The press marks up what is picked and sets the drag phase; MoveDrag ignores events
 * outside that phase, turns the others into an offset and passes it to the splines, to MoveRigid
 * or to MoveSoft. The extended switch held for the object set decides between the rigid and the
 * soft path. Mirroring needs no drag state and works about Axis, or about each object's own origin
 * in a local mode.
 */
#include "reshaper/logic/move_tool.h"

#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "reshaper/logic/axes.h"
#include "reshaper/logic/drag_state.h"
#include "reshaper/logic/mesh_ops.h"
#include "reshaper/logic/spline_ops.h"
#include "reshaper/logic/transform_common.h"
#include "sdk/results.h"

namespace reshaper {

namespace {

// d along the object's own axes in a local mode, else d.
tPOINT ObjectOffset(const tObject& o, const tPOINT& d, bool local) {
    if (!local) return d;
    tPOINT out;
    // The same result is added to the vertices and to the matrix position, so both stay in step.
    TransformVector(out, d, o.matrix);
    return out;
}

// At object level: the object's frame follows a move (its vertices were
// picked by the mark-up of the button-down).
bool FrameFollows(const tObject& o, const tToolEvent& ev) {
    return ev.level == LV_OBJECTS && o.AllowGenericEdit() && ObjectChosen(o, ev.selectedMode);
}

}  // namespace

tPOINT MoveOffset(const tToolEvent& ev) {
    const tProcParams* p = ev.params;
    // An event without both points gives a zero offset, not an error.
    if (!p || !p->cursorPoint || !p->previousPoint) return {0, 0, 0};
    tPOINT d = *p->cursorPoint - *p->previousPoint;
    const bool local = IsLocalMode(ev.editMode);
    if ((local && ev.viewMode != VM_USER) || ev.editMode == EM_DEPTH) {
        const float dist = UpwardTravel(ev, p->previousPoint);
        d = FillZeroComponents(d, dist);
        // Depth in the user view discards the filled offset and builds a new one from the
        // distances between camera and press point. With 10 units between them along y, a scale of
        // 2 and a travel of 3, y changes by 15. A scale of 0 counts as 1 to keep the division
        // defined.
        if (ev.viewMode == VM_USER && ev.editMode == EM_DEPTH && ev.view && p->pressPoint) {
            const tPOINT& from = ev.view->engineState.cameraFrom;
            const tPOINT& press = *p->pressPoint;
            const float scale = ev.view->scale != 0.0f ? ev.view->scale : 1.0f;
            d = {-(from.x - press.x) / scale * dist, (from.y - press.y) / scale * dist,
                 (from.z - press.z) / scale * dist};
        }
    }
    // The view-plane mode skips the mask and keeps all three components.
    if (ev.editMode != EM_VIEW_PLANE) d = MaskOffset(d, MoveAxes(ev.editMode, ev.viewMode));
    return d;
}

void MoveRigid(const tToolEvent& ev, const tPOINT& d) {
    tObjectSet& set = *ev.set;
    const tPick pick = ModePick(ev.selectedMode);
    const bool local = IsLocalMode(ev.editMode);
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!PassesMapperTest(o, ev.viewMode)) continue;
        const bool moved = ev.level == LV_OBJECTS ? FrameFollows(o, ev) : o.Marked() != 0;
        if (moved) {
            const tPOINT offset = ObjectOffset(o, d, local);
            MoveObject(o, offset, pick);
            // Only at object level does the matrix follow; at lower levels a part of the mesh
            // moves within an unchanged frame.
            if (ev.level == LV_OBJECTS) SetMatrixPosition(o.matrix, GetMatrixPosition(o.matrix) + offset);
            o.requireFlags |= RQ_UPDATE | RQ_REFRESH;
        }
        // This stands outside the test above: a mapper object is remapped even when it did not
        // move itself.
        if (o.IsMapperObject()) set.UpdateMapping(i);
    }
}

void MoveSoft(const tToolEvent& ev, const tPOINT& d, const tSoftWeights& weights) {
    tObjectSet& set = *ev.set;
    if (!weights.Fits(&set)) return;
    const bool local = IsLocalMode(ev.editMode);
    // The weights form one flat list over all objects, so k is not reset per object. If the first
    // object has 3 counted vertices, the second starts at weight 3. Both skip tests must match
    // those used when the weights were computed.
    int k = 0;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!ObjectTakesWeights(o, weights.ViewMode())) continue;
        const tPOINT offset = ObjectOffset(o, d, local);
        for (int j = 0; j < o.vertices.count; ++j) {
            tNormalVertex& v = o.vertices.items[j];
            if (!VertexTakesWeight(v)) continue;
            // k advances before the zero test, since a vertex of weight 0 still owns a place in
            // the list.
            const float w = weights.At(k++);
            if (w != 0.0f) v.position += offset * w;
        }
        // The frame takes the whole offset, not a weighted one.
        if (FrameFollows(o, ev)) SetMatrixPosition(o.matrix, GetMatrixPosition(o.matrix) + offset);
        if (o.IsMapperObject()) set.UpdateMapping(i);
        o.requireFlags |= RQ_UPDATE | RQ_REFRESH;
        // The vertices were written directly, so the box is refreshed here; MoveObject does this
        // itself on the rigid path.
        o.UpdateBox();
    }
}

toolcommon::tEditResult MovePress(const tToolEvent& ev) {
    MarkUpTransformEvent(ev);
    SetDragPhase(ev.set, tDragPhase::Dragging);
    // A spline press ends here and starts no soft drag.
    if (ev.viewMode != VM_UVMAPPER && ev.viewMode != VM_3D && IsSplineLevel(ev.level)) {
        SplineHitTest(ev);
        return {0};
    }
    return {BeginSoftDrag(ev, ev.params)};
}

DWORD MoveDrag(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    if (!ev.ok || ev.level == LV_NONE || DragPhase(ev.set) != tDragPhase::Dragging) return 0;
    const tPOINT d = MoveOffset(ev);
    if (IsSplineLevel(ev.level)) {
        if (ev.splines) ev.splines->MoveOffset(&d, ev.level == LV_SPLINE_VERTICES, ev.level == LV_SPLINES);
        return PR_REDRAW;
    }
    const tPOINT saved = Axis;
    if (!ExtendedSwitch(ev.set)) {
        if (IsMeshEditLevel(ev.level)) MoveRigid(ev, d);
    } else if (const tSoftWeights* weights = HeldWeights(ev.set); weights && IsMeshEditLevel(ev.level)) {
        MoveSoft(ev, d, *weights);
    }
    Axis = saved;
    return PR_REDRAW;
}

DWORD MoveButtonUp(tProcParams* params) { return FinishTransform(ReadEvent(params), true); }

DWORD MoveLeave(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    // IndexOf confirms that the clicked spline is still in the list before the pointer is
    // followed.
    if (ev.splines && IsSplineLevel(ev.level) && ev.splines->clickedSpline &&
        ev.splines->IndexOf(ev.splines->clickedSpline) >= 0)
        ev.splines->clickedSpline->UnMarkList();
    if (ev.ok) ReleaseDragState(ev.set);
    return 0;
}

toolcommon::tEditResult MirrorClick(const tToolEvent& ev) {
    MarkUpTransformEvent(ev);
    tObjectSet& set = *ev.set;
    const tAxes axes = MirrorAxes(ev.editMode, ev.viewMode);
    DWORD r = 0;
    if (IsMeshEditLevel(ev.level)) {
        const tPick pick = ModePick(ev.selectedMode);
        const bool local = IsLocalMode(ev.editMode);
        for (int i = 0; i < set.count; ++i) {
            tObject& o = set.objects[i];
            if (!PassesMapperTest(o, ev.viewMode)) continue;
            if (ev.level != LV_OBJECTS && !o.Marked()) continue;
            const tFrame frame = local ? tFrame(o.matrix) : tFrame();
            // A matrix that cannot be inverted gives a frame in scene axes even in a local mode,
            // so the centre is chosen by frame.Local() and not by the mode.
            MirrorObject(o, axes, frame.Local() ? tPOINT{0, 0, 0} : Axis, pick, frame);
            o.UpdateBox();
            // The mirrored mesh needs its blocks refilled to show.
            o.requireFlags |= RQ_UPDATE;
        }
        r = PR_REDRAW;
    }
    if (IsSplineLevel(ev.level) && ev.splines) {
        MirrorSplines(*ev.splines, axes, ev.level == LV_SPLINE_VERTICES, ev.level == LV_SPLINES);
        r = PR_REDRAW;
    }
    // Mapping is updated in a separate pass, after all objects have reached their mirrored
    // positions.
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if ((o.Marked() || ev.level == LV_OBJECTS) && o.IsMapperObject()) set.UpdateMapping(i);
    }
    return {r};
}

}  // namespace reshaper
