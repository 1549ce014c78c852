// Selector rules and element operations.
#include "dravel/elements.h"

#include <utility>
#include <vector>

#include "dravel/global.h"

// One matching bit of has is enough, but a single bit of hasNot rules the element out. With has
// 011 and hasNot 100, flags 001 qualify and 101 do not. If has yields no bits, nothing qualifies.
int QualifiesFlags(DWORD flags, const tSelector& has, const tSelector& hasNot) {
    return (flags & has.Bits()) != 0 && (flags & hasNot.Bits()) == 0;
}

int ChangeFlagsBy(DWORD& flags, const tSelector& has, const tSelector& hasNot, const tSelector& e) {
    if (!QualifiesFlags(flags, has, hasNot)) return 0;
    // Toggles each bit of e separately: flags 01 with e 11 become 10.
    flags ^= e.Bits();
    return 1;
}

int SetFlagsBy(DWORD& flags, const tSelector& has, const tSelector& hasNot, const tSelector& e) {
    if (!QualifiesFlags(flags, has, hasNot)) return 0;
    // Replaces the whole EF_STATES part, so states absent from e are cleared while bits outside
    // the mask stay.
    flags = (flags & ~EF_STATES) | e.Bits();
    return 1;
}

int tAbstract::ToHasFlagChangeFlag(int hm, int hs, int hd, int hh, int nm, int ns, int nd, int nh, int em, int es,
                                   int ed, int eh) {
    // The twelve ints are taken four at a time: the first group must match, the second must not,
    // and the third is applied.
    return ChangeFlagsBy(flags, {hm, hs, hd, hh}, {nm, ns, nd, nh}, {em, es, ed, eh});
}

int tAbstract::ToHasFlagSetFlag(int hm, int hs, int hd, int hh, int nm, int ns, int nd, int nh, int em, int es, int ed,
                                int eh) {
    return SetFlagsBy(flags, {hm, hs, hd, hh}, {nm, ns, nd, nh}, {em, es, ed, eh});
}

int tAbstract::HasFlags(int hm, int hs, int hd, int hh, int nm, int ns, int nd, int nh) const {
    return QualifiesFlags(flags, {hm, hs, hd, hh}, {nm, ns, nd, nh});
}

void tFace::Reorient() {
    // Exchanging two corners reverses the winding. The u and v entries move along so that each
    // stays with its corner.
    std::swap(vertexIndex[1], vertexIndex[2]);
    std::swap(u[1], u[2]);
    std::swap(v[1], v[2]);
}

int tFaceTable::DeleteFaces(const tSelector& e) {
    DWORD bits = e.Bits();
    int kept = 0;
    // Kept faces close the gaps in their old order: deleting B from A B C D leaves A C D and
    // resets the fourth slot.
    for (int i = 0; i < count; ++i)
        if (!(items[i].flags & bits)) items[kept++] = items[i];
    int removed = count - kept;
    for (int i = kept; i < count; ++i) items[i] = tFace();
    count = kept;
    return removed;
}

int tFaceTable::ReorientFaces(const tSelector& e) {
    DWORD bits = e.Bits();
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (items[i].flags & bits) {
            items[i].Reorient();
            ++n;
        }
    return n;
}

// Run this before DeleteVertices with the same selector, because it counts flags on vertices still
// in their old places. If vertices 1 and 3 of 5 go, before is 0 0 1 1 2, so corner 4 becomes 2. A
// corner on a removed vertex is not dropped, so faces using one have to be deleted separately.
// Returns the number of corners changed, not faces.
int tFaceTable::SlideIndexes(const tVertexTable& vertices, const tSelector& e) {
    const DWORD bits = e.Bits();
    // before[i]: how many removed vertices precede vertex i.
    std::vector<int> before(vertices.count > 0 ? vertices.count : 0);
    int removed = 0;
    for (int i = 0; i < vertices.count; ++i) {
        before[i] = removed;
        if (vertices.items[i].flags & bits) ++removed;
    }
    int moved = 0;
    if (!removed) return 0;
    for (int f = 0; f < count; ++f)
        for (int& vi : items[f].vertexIndex)
            if (vi >= 0 && vi < vertices.count && before[vi]) {
                vi -= before[vi];
                ++moved;
            }
    return moved;
}

// Moves vertices down without touching any face, so face indexes must be adjusted by SlideIndexes
// beforehand.
int tVertexTable::DeleteVertices(const tSelector& e) {
    const DWORD bits = e.Bits();
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (!(items[i].flags & bits)) items[kept++] = items[i];
    const int removed = count - kept;
    for (int i = kept; i < count; ++i) items[i] = tNormalVertex();
    count = kept;
    return removed;
}

namespace {

// n scaled back to `length`, unless it vanished.
tPOINT KeepLength(const tPOINT& n, float length) {
    const float now = VectLen(n);
    // A vector shorter than MINFLOAT is returned as it is, since dividing by its length would blow
    // up.
    return now >= MINFLOAT ? n * (length / now) : n;
}

}  // namespace

void tNormalVertex::Scale(float fx, float fy, float fz, int positions, int normals, const tPOINT* centre) {
    if (positions) {
        // Without a centre the shared Axis point is used, whereas Rotate falls back to the origin.
        const tPOINT c = centre ? *centre : Axis;
        position = {c.x + (position.x - c.x) * fx, c.y + (position.y - c.y) * fy, c.z + (position.z - c.z) * fz};
    }
    // Normals are divided by the factors to stay perpendicular to the stretched surface, then
    // brought back to their old length. A zero factor would divide by zero, so the normal is then
    // left alone.
    if (normals && fx != 0.0f && fy != 0.0f && fz != 0.0f) {
        const float length = VectLen(normal);
        if (length >= MINFLOAT) normal = KeepLength({normal.x / fx, normal.y / fy, normal.z / fz}, length);
    }
}

void tNormalVertex::Rotate(float angle, int positions, int normals, const tPOINT& axis, const tPOINT* centre) {
    if (angle == 0.0f) return;
    tMATRIX r;
    SetRotationMatrix(r, axis, angle);
    if (positions) {
        const tPOINT c = centre ? *centre : tPOINT{0, 0, 0};
        tPOINT p = position - c;
        TransformVector(p, p, r);
        position = p + c;
    }
    // A normal is a direction, so it is turned without the shift to and from the centre.
    if (normals) TransformVector(normal, normal, r);
}

void tNormalVertex::RotateNormal(float angle, int marked, int selected, const tPOINT& axis) {
    if (Chosen(marked, selected)) Rotate(angle, 0, 1, axis, nullptr);
}
