// The vertex normals of a whole mesh at once, from its faces.
#include <emmintrin.h>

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

// The same steps on four faces at once, lane by lane: the lanes' additions,
// products, quotients and square roots round as the single steps above do,
// so every number comes out with the same bits (a NaN is a NaN in the same
// places, its bits aside).
struct Points4 {
    __m128 x, y, z;
};

inline Points4 Corner4(const tNormalVertex* vertex, const FaceShare* share, int k) {
    const tPOINT& p0 = vertex[share[0].corner[k]].position;
    const tPOINT& p1 = vertex[share[1].corner[k]].position;
    const tPOINT& p2 = vertex[share[2].corner[k]].position;
    const tPOINT& p3 = vertex[share[3].corner[k]].position;
    return {_mm_setr_ps(p0.x, p1.x, p2.x, p3.x), _mm_setr_ps(p0.y, p1.y, p2.y, p3.y),
            _mm_setr_ps(p0.z, p1.z, p2.z, p3.z)};
}
inline Points4 Minus(const Points4& a, const Points4& b) {
    return {_mm_sub_ps(a.x, b.x), _mm_sub_ps(a.y, b.y), _mm_sub_ps(a.z, b.z)};
}
inline __m128 Dot4(const Points4& a, const Points4& b) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y)), _mm_mul_ps(a.z, b.z));
}
inline __m128 Length4(const Points4& v) { return _mm_sqrt_ps(Dot4(v, v)); }
inline __m128 Pick(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }

// FaceNormal of four faces.
inline Points4 FaceNormal4(const Points4& u, const Points4& v) {
    const Points4 n = {_mm_sub_ps(_mm_mul_ps(u.y, v.z), _mm_mul_ps(u.z, v.y)),
                       _mm_sub_ps(_mm_mul_ps(u.z, v.x), _mm_mul_ps(u.x, v.z)),
                       _mm_sub_ps(_mm_mul_ps(u.x, v.y), _mm_mul_ps(u.y, v.x))};
    const __m128 length = Length4(n), least = _mm_set1_ps(MINFLOAT);
    // Long enough: divided by the length; shorter: (0, 0, 0); a NaN length keeps n.
    const __m128 divide = _mm_cmpge_ps(length, least), zero = _mm_cmplt_ps(length, least);
    auto scaled = [&](__m128 c) { return _mm_andnot_ps(zero, Pick(divide, _mm_div_ps(c, length), c)); };
    return {scaled(n.x), scaled(n.y), scaled(n.z)};
}

// Cosine of four pairs.
inline __m128 Cosine4(const Points4& a, const Points4& b, __m128 la, __m128 lb) {
    const __m128 least = _mm_set1_ps(MINFLOAT), low = _mm_set1_ps(-1.0f), high = _mm_set1_ps(1.0f);
    const __m128 q = _mm_div_ps(Dot4(a, b), _mm_mul_ps(la, lb));
    // std::clamp: below -1 gives -1, else above 1 gives 1, else (a NaN too) q.
    const __m128 clamped = Pick(_mm_cmplt_ps(q, low), low, Pick(_mm_cmplt_ps(high, q), high, q));
    const __m128 shortEdge = _mm_or_ps(_mm_cmplt_ps(la, least), _mm_cmplt_ps(lb, least));
    return Pick(shortEdge, high, clamped);
}

// The normals (and, weighted, the corner cosines) of the four faces from
// `share` on.
void Shares4(const tNormalVertex* vertex, FaceShare* share, int angleWeighted, float* cosine) {
    const Points4 a = Corner4(vertex, share, 0), b = Corner4(vertex, share, 1), c = Corner4(vertex, share, 2);
    const Points4 ab = Minus(b, a), ac = Minus(c, a);
    const Points4 n = FaceNormal4(ac, ab);
    alignas(16) float x[4], y[4], z[4];
    _mm_store_ps(x, n.x);
    _mm_store_ps(y, n.y);
    _mm_store_ps(z, n.z);
    for (int l = 0; l < 4; ++l) share[l].normal = {x[l], y[l], z[l]};
    if (!angleWeighted) return;
    const Points4 bc = Minus(c, b), ba = Minus(a, b), ca = Minus(a, c), cb = Minus(b, c);
    const __m128 lab = Length4(ab), lac = Length4(ac), lbc = Length4(bc);
    alignas(16) float at[3][4];
    _mm_store_ps(at[0], Cosine4(ab, ac, lab, lac));
    _mm_store_ps(at[1], Cosine4(bc, ba, lbc, lab));
    _mm_store_ps(at[2], Cosine4(ca, cb, lac, lbc));
    for (int l = 0; l < 4; ++l)
        for (int k = 0; k < 3; ++k) cosine[3 * l + k] = at[k][l];
}

}  // namespace

void SumFaceNormals(tObject& object, int angleWeighted) {
    const int n = object.vertices.count;
    tNormalVertex* vertex = object.vertices.items;
    for (int i = 0; i < n; ++i) vertex[i].normal = {0, 0, 0};
    // Faces go in blocks: their normals and corner cosines four faces at a
    // time, the corners' angles four at a time, then the sums in face order.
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
            shares[m++].corner = corner;
        }
        int j = 0;
        for (; j + 4 <= m; j += 4) Shares4(vertex, shares + j, angleWeighted, cosines + 3 * j);
        for (; j < m; ++j) {
            const int* corner = shares[j].corner;
            const tPOINT& a = vertex[corner[0]].position;
            const tPOINT& b = vertex[corner[1]].position;
            const tPOINT& c = vertex[corner[2]].position;
            shares[j].normal = FaceNormal(c - a, b - a);
            if (angleWeighted) CornerCosines(a, b, c, cosines + 3 * j);
        }
        if (angleWeighted) ArcCosines(cosines, angles, 3 * m);
        for (int j = 0; j < m; ++j)
            for (int k = 0; k < 3; ++k)
                vertex[shares[j].corner[k]].normal += shares[j].normal * (angleWeighted ? angles[3 * j + k] : 1.0f);
    }
}
