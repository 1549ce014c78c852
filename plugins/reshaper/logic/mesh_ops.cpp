#include "reshaper/logic/mesh_ops.h"

#include "dravel/math.h"

namespace reshaper {

namespace {

// n scaled back to `length`, unless it vanished.
tPOINT KeepLength(const tPOINT& n, float length) {
    const float now = VectLen(n);
    return now >= MINFLOAT ? n * (length / now) : n;
}

tPOINT ScaleAbout(const tPOINT& p, const tPOINT& f, const tPOINT& c) {
    return {c.x + (p.x - c.x) * f.x, c.y + (p.y - c.y) * f.y, c.z + (p.z - c.z) * f.z};
}

bool NoZeroFactor(const tPOINT& f) { return f.x != 0.0f && f.y != 0.0f && f.z != 0.0f; }

}  // namespace

tFrame::tFrame(const tMATRIX& local) {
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

bool VertexPicked(const tNormalVertex& v, tPick pick) {
    return (pick.marked && v.Marked()) || (pick.selected && v.Selected());
}

void ScaleVertex(tNormalVertex& v, const tPOINT& f, const tPOINT& centre, bool positions, bool normals,
                 const tFrame& frame) {
    if (positions) v.position = frame.PointOut(ScaleAbout(frame.PointIn(v.position), f, centre));
    if (normals && NoZeroFactor(f)) {
        const float length = VectLen(v.normal);
        if (length < MINFLOAT) return;
        const tPOINT n = frame.VectorIn(v.normal);
        v.normal = KeepLength(frame.VectorOut({n.x / f.x, n.y / f.y, n.z / f.z}), length);
    }
}

void ScaleObject(tObject& o, const tPOINT& f, const tPOINT& centre, tPick pick, const tFrame& frame) {
    for (int i = 0; i < o.vertices.count; ++i) {
        tNormalVertex& v = o.vertices.items[i];
        if (VertexPicked(v, pick)) ScaleVertex(v, f, centre, true, true, frame);
    }
}

void MirrorObject(tObject& o, tAxes axes, const tPOINT& centre, tPick pick, const tFrame& frame) {
    if (!axes.x && !axes.y && !axes.z) return;
    const tPOINT f = {axes.x ? -1.0f : 1.0f, axes.y ? -1.0f : 1.0f, axes.z ? -1.0f : 1.0f};
    for (int i = 0; i < o.vertices.count; ++i) {
        tNormalVertex& v = o.vertices.items[i];
        if (VertexPicked(v, pick)) ScaleVertex(v, f, centre, true, true, frame);
    }
}

void RotateVertex(tNormalVertex& v, float angle, bool positions, bool normals, const tPOINT& axis,
                  const tPOINT& centre) {
    if (angle == 0.0f) return;
    tMATRIX r;
    SetRotationMatrix(r, axis, angle);
    if (positions) {
        tPOINT p = v.position - centre;
        TransformVector(p, p, r);
        v.position = p + centre;
    }
    if (normals) TransformVector(v.normal, v.normal, r);
}

void RotateObject(tObject& o, float angle, tPick pick, const tPOINT& axis, const tPOINT& centre) {
    if (angle == 0.0f) return;
    tMATRIX r;
    SetRotationMatrix(r, axis, angle);
    for (int i = 0; i < o.vertices.count; ++i) {
        tNormalVertex& v = o.vertices.items[i];
        if (!VertexPicked(v, pick)) continue;
        tPOINT p = v.position - centre;
        TransformVector(p, p, r);
        v.position = p + centre;
        TransformVector(v.normal, v.normal, r);
    }
}

void TurnFrame(tMATRIX& m, const tPOINT& axis, float angle, const tPOINT* centre) {
    tPOINT x = GetMatrixXVector(m), y = GetMatrixYVector(m), z = GetMatrixZVector(m);
    tPOINT p = GetMatrixPosition(m);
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
