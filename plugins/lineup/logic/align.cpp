/*
 * Moves vertices onto an axis value, a line, a plane or the plane of view. The four Align
 * functions share one loop, ForEachQualifying, and differ in two callbacks: one brings the target
 * into each object's frame, the other computes a vertex's new position there. The callbacks share
 * their values through variables captured by reference, so the frame step has to run before the
 * object's first vertex. AxisCoords, PickCoords and ViewDirections turn the edit mode and the view
 * into arguments for these functions.
 */
#include "lineup/logic/align.h"

#include <cmath>
#include <functional>

#include "dravel/math.h"
#include "dravel/projection.h"
#include "dravel/view.h"
#include "sdk/levels.h"

namespace lineup {

namespace {

// The per-object frame: scene -> frame and back; identity outside local mode.
struct tFrame {
    // While this is false the matrices are not filled in, so each method has to test it before
    // using them.
    bool local = false;
    tMATRIX toLocal;
    tMATRIX toScene;

    tPOINT In(const tPOINT& p) const {
        if (!local) return p;
        tPOINT out;
        TransformPoint(out, p, toLocal);
        return out;
    }
    tPOINT Out(const tPOINT& p) const {
        if (!local) return p;
        tPOINT out;
        TransformPoint(out, p, toScene);
        return out;
    }
    // A direction has no position, so it goes through TransformVector and not TransformPoint.
    // There is no way back for directions because the results written to the scene are positions.
    tPOINT InDirection(const tPOINT& d) const {
        if (!local) return d;
        tPOINT out;
        TransformVector(out, d, toLocal);
        return out;
    }
};

// False when the object's frame cannot be inverted (nothing is aligned in it).
bool MakeFrame(const tObject& o, bool local, tFrame& f) {
    f.local = local;
    if (!local) return true;
    f.toScene = o.matrix;
    // On false the caller skips the object, so a matrix without an inverse leaves its vertices as
    // they are.
    return MatrixInvert(f.toLocal, o.matrix) != 0;
}

// Takes the flagged coordinates from `to` and the rest from `from`: with x alone flagged, (2, 4,
// 1) and (1, 1, 1.5) give (1, 4, 1).
tPOINT Choose(const tPOINT& from, const tPOINT& to, tCoords c) {
    return {c.x ? to.x : from.x, c.y ? to.y : from.y, c.z ? to.z : from.z};
}

// Runs `target` over every qualifying vertex of every object worked on (in
// the object's frame); `target` gives the vertex's new position in that frame
// or false to leave it.  `prepare` sees each object's frame first.
using tTarget = std::function<bool(const tPOINT& v, tPOINT& out)>;
using tPrepare = std::function<bool(const tObject& o, const tFrame& f)>;

int ForEachQualifying(tObjectSet& set, tAlignScope scope, const tPrepare& prepare, const tTarget& target) {
    int changed = 0;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!IsWorkedOn(o)) continue;
        tFrame f;
        if (!MakeFrame(o, scope.local, f)) continue;
        // Runs once per object before its first vertex moves, so a centre computed here comes from
        // the original positions and stays fixed during the loop.
        if (prepare && !prepare(o, f)) continue;
        bool any = false;
        for (int k = 0; k < o.vertices.count; ++k) {
            tNormalVertex& v = o.vertices.items[k];
            if (!Qualifies(v, scope.selectedMode)) continue;
            // Set before the target answers, so an object is flagged and counted for having a
            // qualifying vertex, even if each of them stays in place.
            any = true;
            tPOINT moved;
            // `moved` has a meaning after a true answer and is not read otherwise. A refused
            // vertex also skips the trip through the frame and so picks up no rounding.
            if (target(f.In(v.position), moved)) v.position = f.Out(moved);
        }
        if (any) {
            o.requireFlags = RQ_UPDATE | RQ_REFRESH;
            ++changed;
        }
    }
    return changed;
}

constexpr float kTiny = 1e-12f;

// Guards against a projection that reports success but yields infinity or NaN, which would
// otherwise be written into the mesh.
bool Finite(const tPOINT& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

bool IsWorkedOn(const tObject& o) { return o.Marked() && o.AllowLowLevelEdit(); }

bool Qualifies(const tNormalVertex& v, bool selectedMode) { return selectedMode ? v.Selected() : v.Marked(); }

// Applies the same object and vertex tests as the alignment loop, so callers can turn down a click
// before they take an undo snapshot. It does not look at the objects' matrices.
bool AnythingToAlign(const tObjectSet& set, bool selectedMode) {
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if (!IsWorkedOn(o)) continue;
        for (int k = 0; k < o.vertices.count; ++k)
            if (Qualifies(o.vertices.items[k], selectedMode)) return true;
    }
    return false;
}

// The centre of the extent, not the average: (0, 0, 0), (2, 4, 1) and (1, -2, 3) give (1, 1, 1.5).
// The matrix leads from the scene into the frame, and the result is in that frame.
tPOINT BoxCentre(const tObject& o, bool selectedMode, const tMATRIX* inverseFrame) {
    // The box starts inside out, so the first qualifying vertex replaces both corners.
    tPOINT lo = {MAXFLOAT, MAXFLOAT, MAXFLOAT};
    tPOINT hi = {-MAXFLOAT, -MAXFLOAT, -MAXFLOAT};
    bool any = false;
    for (int k = 0; k < o.vertices.count; ++k) {
        const tNormalVertex& v = o.vertices.items[k];
        if (!Qualifies(v, selectedMode)) continue;
        tPOINT p = v.position;
        if (inverseFrame) TransformPoint(p, v.position, *inverseFrame);
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
        any = true;
    }
    if (!any) return (o.boxMin + o.boxMax) * 0.5f;
    return (lo + hi) * 0.5f;
}

// Horizontal, vertical and depth are screen directions, so the view type decides which scene axis
// they mean: vertical is y in a front view but z in a top view. The local modes name their axis
// whatever the view. A view of none of the three kinds yields no coordinate in the other modes,
// and callers test Any().
tCoords AxisCoords(int editMode, int viewMode) {
    tCoords c;
    const bool frontal = IsFrontal(viewMode) != 0;
    const bool top = IsTop(viewMode) != 0;
    const bool side = IsSide(viewMode) != 0;
    const bool horizontal = editMode == EM_HORIZONTAL || editMode == EM_VIEW_PLANE;
    const bool vertical = editMode == EM_VERTICAL || editMode == EM_VIEW_PLANE;
    const bool depth = editMode == EM_DEPTH;
    c.x = editMode == EM_LOCAL_X || (horizontal && (frontal || top)) || (depth && side);
    c.y = editMode == EM_LOCAL_Y || (vertical && (frontal || side)) || (depth && top);
    c.z = editMode == EM_LOCAL_Z || (vertical && top) || (horizontal && side) || (depth && frontal);
    return c;
}

tCoords PickCoords(int editMode) {
    if (editMode == EM_LOCAL_X) return {true, false, false};
    if (editMode == EM_LOCAL_Y) return {false, true, false};
    if (editMode == EM_LOCAL_Z) return {false, false, true};
    return {true, true, true};
}

int AlignToAxis(tObjectSet& set, tCoords coords, tAlignScope scope) {
    if (!coords.Any()) return 0;
    tPOINT centre = {0, 0, 0};
    auto prepare = [&](const tObject& o, const tFrame& f) {
        centre = BoxCentre(o, scope.selectedMode, f.local ? &f.toLocal : nullptr);
        return true;
    };
    return ForEachQualifying(set, scope, prepare, [&](const tPOINT& v, tPOINT& out) {
        out = Choose(v, centre, coords);
        return true;
    });
}

int AlignToLine(tObjectSet& set, const tPOINT& a, const tPOINT& b, tCoords coords, tAlignScope scope) {
    // Each object's points are derived again from the untouched a and b, so one object's frame
    // does not carry over into the next.
    tPOINT la = a, lb = b;
    auto prepare = [&](const tObject&, const tFrame& f) {
        la = f.In(a);
        lb = f.In(b);
        return true;
    };
    return ForEachQualifying(set, scope, prepare, [&](const tPOINT& v, tPOINT& out) {
        tPOINT on;
        if (!ProjectPointToEdge(on, la, lb, v) || !Finite(on)) return false;
        // With one coordinate chosen the vertex need not end on the line: (2, 0, 0) against the
        // line x = y projects to (1, 1, 0), and setting y alone gives (2, 1, 0).
        out = Choose(v, on, coords);
        return true;
    });
}

int AlignToPlane(tObjectSet& set, const tPOINT& p0, const tPOINT& p1, const tPOINT& p2, const tPOINT& direction,
                 tCoords coords, tAlignScope scope) {
    tPOINT q0 = p0, q1 = p1, q2 = p2, d = direction;
    auto prepare = [&](const tObject&, const tFrame& f) {
        q0 = f.In(p0);
        q1 = f.In(p1);
        q2 = f.In(p2);
        d = f.InDirection(direction);
        return true;
    };
    return ForEachQualifying(set, scope, prepare, [&](const tPOINT& v, tPOINT& out) {
        tPOINT on;
        // v and v + d are two points of the line through the vertex along the direction. For the
        // plane z = x + y and direction z, (1, 1, -2) lands on (1, 1, 2).
        if (!ProjectLineToPlane(v, v + d, q0, q1, q2, &on) || !Finite(on)) return false;
        out = Choose(v, on, coords);
        return true;
    });
}

int AlignToView(tObjectSet& set, const tPOINT& depth, const tPOINT& up, tAlignScope scope) {
    tPOINT c = {0, 0, 0}, d = depth, u = up, s = {0, 0, 0};
    auto prepare = [&](const tObject& o, const tFrame& f) {
        c = BoxCentre(o, scope.selectedMode, f.local ? &f.toLocal : nullptr);
        d = f.InDirection(depth);
        u = f.InDirection(up);
        // The plane needs a second direction besides up; c, c + u and c + s are then three points
        // that fix it. Each object has its own centre and so its own plane.
        s = CrossProduct(d, u);
        NormalizeVector(s);
        return true;
    };
    const tCoords all = {true, true, true};
    return ForEachQualifying(set, scope, prepare, [&](const tPOINT& v, tPOINT& out) {
        tPOINT on;
        if (!ProjectLineToPlane(v, v + d, c, c + u, c + s, &on) || !Finite(on)) return false;
        out = Choose(v, on, all);
        return true;
    });
}

bool ViewDirections(const qlmViewDescriptor& view, tPOINT* depth, tPOINT* up) {
    tPOINT d, u;
    if (view.viewMode == VM_3D || view.viewMode == VM_USER) {
        const qlmEngineState& e = view.engineState;
        d = e.cameraFrom - e.cameraAt;
        u = e.cameraUp;
        // The mirroring of x has to hit both vectors before they are combined below, or the up
        // part would be measured against a direction from other axes.
        d.x = -d.x;
        u.x = -u.x;
        // The test also brings d to unit length, which the projection of u below relies on.
        // Written as a negated comparison, it turns down NaN as well as a camera that sits on its
        // target.
        if (!Finite(d) || !Finite(u) || !(NormalizeVector(d) > kTiny)) return false;
        // Only the part of the up vector across the viewing direction spans
        // the plane of view.
        u = u - d * DotProduct(u, d);
        // An up vector along the viewing direction leaves nothing after the subtraction and ends
        // here.
        if (!(NormalizeVector(u) > kTiny)) return false;
    } else {
        d = ViewDepth(view.viewMode);
        u = -ViewDown(view.viewMode);
    }
    // Either result may be declined with a null pointer. On failure neither is written, so the
    // caller's variables keep their values.
    if (depth) *depth = d;
    if (up) *up = u;
    return true;
}

}  // namespace lineup
