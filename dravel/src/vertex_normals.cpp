// The vertex normals of a whole mesh at once, from its faces.
#include <algorithm>
#include <cmath>

#include "dravel/vertex_normals.h"

namespace {

// The steps of DotProduct, VectLen, GetNormal and GetCosAB, inline and in
// their order, so that the sums are bit for bit those CalculateNormals adds.
inline float Dot(const tPOINT& a, const tPOINT& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Length(const tPOINT& v) { return std::sqrt(Dot(v, v)); }

// The face normal (c - a) x (b - a) of the edges u = c - a and v = b - a,
// normalised; (0, 0, 0) for a face without area.
inline tPOINT FaceNormal(const tPOINT& u, const tPOINT& v) {
    tPOINT n = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const float length = Length(n);
    if (length >= MINFLOAT) n = n / length;
    if (length < MINFLOAT) return {0, 0, 0};
    return n;
}

// The cosine of the angle between a and b, whose lengths are la and lb.
inline float Cosine(const tPOINT& a, const tPOINT& b, float la, float lb) {
    if (la < MINFLOAT || lb < MINFLOAT) return 1.0f;
    return std::clamp(Dot(a, b) / (la * lb), -1.0f, 1.0f);
}

// The cosines of the angles at the corners a, b and c: of the two edges
// leaving each corner.  Both directions of an edge have the same length, so
// each edge is measured once for its two corners (the bits can differ only
// for a NaN).
void CornerCosines(const tPOINT& a, const tPOINT& b, const tPOINT& c, float cosine[3]) {
    const tPOINT ab = b - a, ac = c - a, bc = c - b, ba = a - b, ca = a - c, cb = b - c;
    const float lab = Length(ab), lac = Length(ac), lbc = Length(bc);
    cosine[0] = Cosine(ab, ac, lab, lac);
    cosine[1] = Cosine(bc, ba, lbc, lab);
    cosine[2] = Cosine(ca, cb, lac, lbc);
}

// A face of the block being summed: its corners and normal.
struct FaceShare {
    const int* corner;
    tPOINT normal;
};

}  // namespace

void SumFaceNormals(tObject& object, int angleWeighted) {
    const int n = object.vertices.count;
    tNormalVertex* vertex = object.vertices.items;
    for (int i = 0; i < n; ++i) vertex[i].normal = {0, 0, 0};
    // Faces go in blocks: their normals and corner cosines, the corners'
    // angles four at a time, then the sums in face order.
    constexpr int kBlock = 256;
    FaceShare shares[kBlock];
    float cosines[3 * kBlock], angles[3 * kBlock];
    const tFace* faces = object.faces.items;
    for (int start = 0; start < object.faces.count; start += kBlock) {
        const int end = std::min(object.faces.count, start + kBlock);
        int m = 0;
        for (int f = start; f < end; ++f) {
            const int* corner = faces[f].vertexIndex;
            if (unsigned(corner[0]) >= unsigned(n) || unsigned(corner[1]) >= unsigned(n) ||
                unsigned(corner[2]) >= unsigned(n))
                continue;
            const tPOINT& a = vertex[corner[0]].position;
            const tPOINT& b = vertex[corner[1]].position;
            const tPOINT& c = vertex[corner[2]].position;
            shares[m].corner = corner;
            shares[m].normal = FaceNormal(c - a, b - a);
            if (angleWeighted) CornerCosines(a, b, c, cosines + 3 * m);
            ++m;
        }
        if (angleWeighted) ArcCosines(cosines, angles, 3 * m);
        for (int j = 0; j < m; ++j)
            for (int k = 0; k < 3; ++k)
                vertex[shares[j].corner[k]].normal += shares[j].normal * (angleWeighted ? angles[3 * j + k] : 1.0f);
    }
}
