/*
 * Scales, moves, mirrors and turns geometry for the transform tools. Without a local frame,
 * scaling and mirroring go straight to the library's calls; with one, each vertex is taken into
 * the frame, scaled there and brought back. Mirroring in a frame is scaling by -1, so it shares
 * that path. The centre is not converted, so with a local frame it must be given in the frame's
 * own coordinates.
 */
#include "reshaper/logic/mesh_ops.h"

#include "dravel/math.h"

namespace reshaper {

namespace {

// n scaled back to `length`, unless it vanished.
tPOINT KeepLength(const tPOINT& n, float length) {
    // A vector of length 2 that should have length 1 is multiplied by 0.5; one shorter than
    // MINFLOAT is returned as it is, to avoid dividing by almost nothing.
    const float now = VectLen(n);
    return now >= MINFLOAT ? n * (length / now) : n;
}

bool NoZeroFactor(const tPOINT& f) { return f.x != 0.0f && f.y != 0.0f && f.z != 0.0f; }

}  // namespace

tFrame::tFrame(const tMATRIX& local) {
    // A matrix that cannot be inverted ends the set-up before local_ is switched on.
    if (!MatrixInvert(toLocal_, local)) return;
    toScene_ = local;
    local_ = true;
}

tPOINT tFrame::PointIn(const tPOINT& p) const {
    if (!local_) return p;
    tPOINT out;
    TransformPoint(out, p, toLocal_);
    return out;
}

tPOINT tFrame::PointOut(const tPOINT& p) const {
    if (!local_) return p;
    tPOINT out;
    TransformPoint(out, p, toScene_);
    return out;
}

// Directions use TransformVector, so that the frame's position does not shift them as it does
// points.
tPOINT tFrame::VectorIn(const tPOINT& v) const {
    if (!local_) return v;
    tPOINT out;
    TransformVector(out, v, toLocal_);
    return out;
}

tPOINT tFrame::VectorOut(const tPOINT& v) const {
    if (!local_) return v;
    tPOINT out;
    TransformVector(out, v, toScene_);
    return out;
}

void ScaleVertex(tNormalVertex& v, const tPOINT& f, const tPOINT& centre, bool positions, bool normals,
                 const tFrame& frame) {
    if (!frame.Local()) {
        v.Scale(f.x, f.y, f.z, positions, normals, &centre);
        return;
    }
    tNormalVertex in;
    in.position = frame.PointIn(v.position);
    in.normal = frame.VectorIn(v.normal);
    // A zero factor would flatten the normal and a vanished one has no direction, so in both cases
    // the old normal stays.
    const bool turnNormal = normals && NoZeroFactor(f) && VectLen(v.normal) >= MINFLOAT;
    in.Scale(f.x, f.y, f.z, positions, turnNormal, &centre);
    if (positions) v.position = frame.PointOut(in.position);
    if (turnNormal) v.normal = KeepLength(frame.VectorOut(in.normal), VectLen(v.normal));
}

void ScaleObject(tObject& o, const tPOINT& f, const tPOINT& centre, tPick pick, const tFrame& frame) {
    if (!frame.Local()) {
        o.Scale(f.x, f.y, f.z, pick.marked, pick.selected, &centre);
        return;
    }
    for (int i = 0; i < o.vertices.count; ++i) {
        tNormalVertex& v = o.vertices.items[i];
        if (v.Chosen(pick.marked, pick.selected)) ScaleVertex(v, f, centre, true, true, frame);
    }
}

// Moves and measures in one pass, so the box covers moved and unmoved vertices alike. With x at 0
// and 5, only the second chosen and d.x = 2, it spans 0 to 7. An object without vertices gets a
// zero box.
void MoveObject(tObject& o, const tPOINT& d, tPick pick) {
    const DWORD chosen = (pick.marked ? EF_MARKED : 0) | (pick.selected ? EF_SELECTED : 0);
    const int n = o.vertices.count;
    tNormalVertex* items = o.vertices.items;
    tPOINT hi = {0, 0, 0}, lo = {0, 0, 0};
    if (n > 0) {
        if (items[0].flags & chosen) items[0].position += d;
        hi = lo = items[0].position;
    }
    for (int i = 1; i < n; ++i) {
        tPOINT& p = items[i].position;
        if (items[i].flags & chosen) p += d;
        // The comparisons of tObject::GetMaxMinPoints, so that NaN keeps the box as it is.
        hi.x = p.x > hi.x ? p.x : hi.x;
        hi.y = p.y > hi.y ? p.y : hi.y;
        hi.z = p.z > hi.z ? p.z : hi.z;
        lo.x = p.x < lo.x ? p.x : lo.x;
        lo.y = p.y < lo.y ? p.y : lo.y;
        lo.z = p.z < lo.z ? p.z : lo.z;
    }
    o.boxMax = hi;
    o.boxMin = lo;
}

void MirrorObject(tObject& o, tAxes axes, const tPOINT& centre, tPick pick, const tFrame& frame) {
    if (!axes.x && !axes.y && !axes.z) return;
    if (!frame.Local()) {
        o.Mirror(axes.x, axes.y, axes.z, pick.marked, pick.selected, &centre);
        return;
    }
    // Mirroring along x alone gives the factors (-1, 1, 1).
    ScaleObject(o, {axes.x ? -1.0f : 1.0f, axes.y ? -1.0f : 1.0f, axes.z ? -1.0f : 1.0f}, centre, pick, frame);
}

void TurnFrame(tMATRIX& m, const tPOINT& axis, float angle, const tPOINT* centre) {
    tPOINT x = GetMatrixXVector(m), y = GetMatrixYVector(m), z = GetMatrixZVector(m);
    tPOINT p = GetMatrixPosition(m);
    // The axis vectors are directions and turn without a centre; only the position turns around
    // the given one.
    RotateAround(x, axis, angle, nullptr);
    RotateAround(y, axis, angle, nullptr);
    RotateAround(z, axis, angle, nullptr);
    RotateAround(p, axis, angle, centre);
    SetMatrixXVector(m, x);
    SetMatrixYVector(m, y);
    SetMatrixZVector(m, z);
    SetMatrixPosition(m, p);
}

}  // namespace reshaper
