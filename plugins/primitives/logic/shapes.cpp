/*
 * Builds the vertices and triangles of the six shapes and turns a finished one to suit a view. The
 * Counts functions and the builders must agree: a builder sizes its object from the counts and
 * then fills each vertex and face slot by index, without further checks. Callers therefore test
 * Fits() and raise the subdivisions to their minimums before building. Sphere and cylinder share
 * the ring and cap helpers, while torus and tube write their own faces because they also set
 * texture coordinates.
 */
#include "primitives/logic/shapes.h"

#include <algorithm>
#include <cmath>

#include "dravel/math.h"
#include "dravel/view.h"

namespace primitives {

namespace {

constexpr float kTwoPi = static_cast<float>(2 * M_PI);

// Makes the object with its full tables, to be filled by index. The counts are narrowed to int
// here, which is why they must have passed Fits() before.
tObject Made(const char* name, const tShapeCounts& n, const tPOINT& c) {
    tObject o(name, static_cast<int>(n.vertices), static_cast<int>(n.faces));
    SetMatrixPosition(o.matrix, c);
    o.requireFlags = RQ_REBUILD;
    return o;
}

// Writes face f and moves f on, so the calls of one builder fill the table in order without gaps.
void SetFace(tObject& o, int& f, int a, int b, int c) { o.faces.items[f++].MakeFace(a, b, c); }

void SetUV(tFace& face, float u0, float u1, float u2, float v0, float v1, float v2) {
    face.u[0] = u0;
    face.u[1] = u1;
    face.u[2] = u2;
    face.v[0] = v0;
    face.v[1] = v1;
    face.v[2] = v2;
}

// The face (y + d, x + d, z + d) of (x, y, z), with its texture coordinates
// swapped the same way.
tFace Mirror(const tFace& f, int d) {
    tFace m = f;
    m.MakeFace(f.vertexIndex[1] + d, f.vertexIndex[0] + d, f.vertexIndex[2] + d);
    SetUV(m, f.u[1], f.u[0], f.u[2], f.v[1], f.v[0], f.v[2]);
    return m;
}

float Sign(float v) { return v < 0 ? -1.0f : (v > 0 ? 1.0f : 0.0f); }

// The rings of a banded shape: two triangles per step between ring g and
// ring g + 1, n vertices per ring starting at `first`.
void Bands(tObject& o, int& f, int first, int n, int rings) {
    // The remainder closes the ring: with first = 2 and n = 4, V(0, 4) is vertex 2 again.
    auto V = [first, n](int g, int k) { return first + g * n + k % n; };
    for (int g = 0; g + 1 < rings; ++g)
        for (int k = 0; k < n; ++k) {
            SetFace(o, f, V(g, k), V(g, k + 1), V(g + 1, k));
            SetFace(o, f, V(g + 1, k + 1), V(g + 1, k), V(g, k + 1));
        }
}

// Bottom and top caps around vertices 0 and 1, step by step.
void Caps(tObject& o, int& f, int first, int n, int lastRing) {
    // The two caps step round their ring in opposite directions, so that they face away from each
    // other. Together they add 2 * n faces to the 2 * n * (rings - 1) of Bands.
    auto V = [first, n](int g, int k) { return first + g * n + k % n; };
    for (int k = 0; k < n; ++k) {
        SetFace(o, f, 0, V(0, k + 1), V(0, k));
        SetFace(o, f, 1, V(lastRing, k), V(lastRing, k + 1));
    }
}

// Needs final positions and faces. The marks are lent to the calculation and then cleared, so the
// object comes out with no vertex marked.
void WithNormals(tObject& o) {
    o.vertices.MarkAll();
    o.CalculateNormals(1, 0, 0);
    o.vertices.UnMarkAll();
}

// A subdivision count as a factor: counts beyond the limit stay just beyond
// it, so that no product can overflow and one that big never fits.
int64_t Factor(int count) { return std::min<int64_t>(count, kMaxElements + 1); }

}  // namespace

// Two rings per l and one vertex at each pole. For q = 8 and p = 6, l is 3, which gives 50
// vertices and 96 faces: 80 between the six rings and 16 in the caps.
tShapeCounts SphereCounts(int q, int p) {
    const int64_t l = Factor(p / 2), n = Factor(q);
    return {2 * l * n + 2, 4 * l * n};
}
tShapeCounts CylinderCounts(int n, int m) {
    // The m inner rings plus the two end rings. Six sides with m = 0 give 14 vertices and 24
    // faces.
    const int64_t rings = Factor(m) + 2, sides = Factor(n);
    return {rings * sides + 2, 2 * rings * sides};
}
tShapeCounts ConeCounts(int n) { return {Factor(n) + 2, 2 * Factor(n)}; }
// Closed both ways, so there are no caps: each vertex starts one quad of two triangles.
tShapeCounts TorusCounts(int a, int s) {
    const int64_t n = Factor(a) * Factor(s);
    return {n, 2 * n};
}
// Each of the k + 2 rings has an inner and an outer vertex per ray. For q = 6 and k = 0 that is 24
// vertices and 48 faces.
tShapeCounts TubeCounts(int q, int k) {
    const int64_t n = (Factor(k) + 2) * Factor(q);
    return {2 * n, 4 * n};
}

tObject BuildCube(const char* name, const tPOINT& c, float h) {
    static const int kSigns[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                     {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    static const int kFaces[12][3] = {{0, 4, 1}, {4, 5, 1}, {1, 5, 2}, {5, 6, 2}, {2, 6, 3}, {6, 7, 3},
                                      {3, 7, 0}, {7, 4, 0}, {0, 1, 2}, {2, 3, 0}, {4, 6, 5}, {6, 4, 7}};
    tObject o = Made(name, {8, 12}, c);
    for (int i = 0; i < 8; ++i) {
        const tPOINT d = {kSigns[i][0] * h, kSigns[i][1] * h, kSigns[i][2] * h};
        // The signs come from the offset and not from the table, so normals still point away from
        // the centre if h is negative.
        const tPOINT n = {Sign(d.x) * 0.547f, Sign(d.y) * 0.547f, Sign(d.z) * 0.547f};
        o.vertices.items[i].MakeVertex(c + d, n);
    }
    for (int i = 0; i < 12; ++i) o.faces.items[i].MakeFace(kFaces[i][0], kFaces[i][1], kFaces[i][2]);
    return o;
}

tObject BuildSphere(const char* name, const tPOINT& c, float r, int q, int p) {
    // An odd p is rounded down, so 7 builds the same sphere as 6. p must be at least 2, since Caps
    // needs a last ring.
    const int l = p / 2;
    tObject o = Made(name, SphereCounts(q, p), c);
    o.vertices.items[0].MakeVertex({c.x, c.y - r, c.z}, {0, -1, 0});
    o.vertices.items[1].MakeVertex({c.x, c.y + r, c.z}, {0, 1, 0});
    const float pi = static_cast<float>(M_PI);
    for (int j = 0; j < 2 * l; ++j) {
        // The half step keeps the rings off the poles, which have their own vertices. With l = 3
        // the rings lie at -75, -45, -15, 15, 45 and 75 degrees.
        const float phi = (static_cast<float>(j - l) + 0.5f) * pi / static_cast<float>(2 * l);
        for (int k = 0; k < q; ++k) {
            const float theta = kTwoPi * static_cast<float>(k) / static_cast<float>(q);
            const tPOINT d = {r * std::cos(phi) * std::cos(theta), r * std::sin(phi),
                              r * std::cos(phi) * std::sin(theta)};
            // The offset divided by the radius is the unit normal, so r must not be 0.
            o.vertices.items[2 + j * q + k].MakeVertex(c + d, d / r);
        }
    }
    int f = 0;
    Bands(o, f, 2, q, 2 * l);
    Caps(o, f, 2, q, 2 * l - 1);
    return o;
}

tObject BuildCylinder(const char* name, const tPOINT& c, float r, int n, int m) {
    tObject o = Made(name, CylinderCounts(n, m), c);
    o.vertices.items[0].MakeVertex({c.x, c.y - r, c.z}, {0, -1, 0});
    o.vertices.items[1].MakeVertex({c.x, c.y + r, c.z}, {0, 1, 0});
    for (int g = 0; g <= m + 1; ++g) {
        // Spaces the rings evenly from bottom to top: m = 1 and r = 2 give heights -2, 0 and 2
        // about the centre.
        const float y = c.y - r + static_cast<float>(g) * 2 * r / static_cast<float>(m + 1);
        for (int k = 0; k < n; ++k) {
            const float a = kTwoPi * static_cast<float>(k) / static_cast<float>(n);
            o.vertices.items[2 + g * n + k].MakeVertex({c.x + r * std::cos(a), y, c.z + r * std::sin(a)},
                                                       {std::cos(a), 0, std::sin(a)});
        }
    }
    int f = 0;
    Bands(o, f, 2, n, m + 2);
    Caps(o, f, 2, n, m + 1);
    return o;
}

tObject BuildCone(const char* name, const tPOINT& c, float r, int n) {
    tObject o = Made(name, ConeCounts(n), c);
    // Here c is the middle of the base, not of the height; the tip stands 2 * r above it.
    o.vertices.items[0].MakeVertex(c, {0, -1, 0});
    o.vertices.items[1].MakeVertex({c.x, c.y + 2 * r, c.z}, {0, 1, 0});
    for (int k = 0; k < n; ++k) {
        const float a = kTwoPi * static_cast<float>(k) / static_cast<float>(n);
        o.vertices.items[2 + k].MakeVertex({c.x + r * std::cos(a), c.y, c.z + r * std::sin(a)},
                                           {std::cos(a), 0, std::sin(a)});
    }
    int f = 0;
    for (int k = 0; k < n; ++k) {
        const int w0 = 2 + k % n, w1 = 2 + (k + 1) % n;
        SetFace(o, f, 0, w1, w0);
        SetFace(o, f, 1, w0, w1);
    }
    return o;
}

tObject BuildTorus(const char* name, const tPOINT& c, float R, float rho, int a, int s) {
    tObject o = Made(name, TorusCounts(a, s), c);
    const int n = a * s;
    for (int d = 0; d < s; ++d) {
        const float theta = kTwoPi * static_cast<float>(d) / static_cast<float>(s);
        for (int f = 0; f < a; ++f) {
            const float phi = kTwoPi * static_cast<float>(f) / static_cast<float>(a);
            const float ring = R + rho * std::cos(phi);
            // Vertices run round the tube first, then along the ring. The zero normals are filled
            // in by WithNormals at the end.
            o.vertices.items[d * a + f].MakeVertex(
                {c.x + ring * std::sin(theta), c.y + rho * std::sin(phi), c.z + ring * std::cos(theta)}, {0, 0, 0});
        }
    }
    int k = 0;
    const float fs = static_cast<float>(s), fa = static_cast<float>(a);
    for (int d = 0; d < s; ++d)
        for (int f = 0; f < a; ++f) {
            // f1 wraps within one section, and the remainder by n joins the last section to the
            // first. With a = 3 and s = 4, vertex 10 connects to 13 % 12 = 1.
            const int i = d * a + f, f1 = (f + 1) % a;
            // Coordinates belong to faces, so the seam needs no extra vertices: with s = 4 the
            // last section runs from 1.5 to 2 and not back to 0.
            const float u0 = 2.0f * static_cast<float>(d) / fs, u1 = (2.0f * static_cast<float>(d) + 2) / fs;
            const float v0 = static_cast<float>(f) / fa, v1 = static_cast<float>(f + 1) / fa;
            // The reference is taken before SetFace moves k on.
            tFace& first = o.faces.items[k];
            SetFace(o, k, i, d * a + f1, (i + a) % n);
            SetUV(first, u0, u0, u1, v0, v1, v0);
            tFace& second = o.faces.items[k];
            SetFace(o, k, d * a + f1, ((d + 1) * a + f1) % n, (i + a) % n);
            SetUV(second, u0, u1, u1, v1, v1, v0);
        }
    WithNormals(o);
    return o;
}

tObject BuildTube(const char* name, const tPOINT& c, float A, float B, float L, int q, int k) {
    tObject o = Made(name, TubeCounts(q, k), c);
    const float inner = std::min(A, B), outer = std::max(A, B);
    const float segments = static_cast<float>(k + 1);
    for (int g = 0; g <= k + 1; ++g) {
        // The tube starts at c.z and runs to c.z + L, so c is the middle of one end.
        const float z = c.z + static_cast<float>(g) * L / segments;
        for (int j = 0; j < q; ++j) {
            const float a = kTwoPi * static_cast<float>(j) / static_cast<float>(q);
            const float cs = std::cos(a), sn = std::sin(a);
            o.vertices.items[2 * (g * q + j)].MakeVertex({c.x + inner * cs, c.y + inner * sn, z}, {0, 0, 0});
            o.vertices.items[2 * (g * q + j) + 1].MakeVertex({c.x + outer * cs, c.y + outer * sn, z}, {0, 0, 0});
        }
    }
    // Inner vertices have even indices and the outer partner is the next one up, whichever radius
    // was passed first.
    auto In = [q](int g, int j) { return 2 * (g * q + j % q); };
    const float fq = static_cast<float>(q);
    int f = 0;
    // Each of the k + 2 passes writes four faces per ray. Pass 0 makes the two flat ends, and pass
    // g the inner and outer walls between rings g - 1 and g.
    for (int g = 0; g <= k + 1; ++g)
        for (int j = 0; j < q; ++j) {
            const float U0 = 2.0f * static_cast<float>(j) / fq, U1 = 2.0f * static_cast<float>(j + 1) / fq;
            tFace f0, f1;
            int delta;
            if (g == 0) {
                f0.MakeFace(In(0, j), In(0, j) + 1, In(0, j + 1));
                SetUV(f0, U0, U0, U1, 1, 0, 1);
                f1.MakeFace(In(0, j) + 1, In(0, j + 1) + 1, In(0, j + 1));
                SetUV(f1, U0, U1, U1, 0, 0, 1);
                // Moves the copy from the first ring to the last: q = 6 and k = 1 give 24, the
                // index of In(2, 0).
                delta = 2 * (k + 1) * q;
            } else {
                const int t = g - 1;
                const float vt = static_cast<float>(t) / segments, vg = static_cast<float>(g) / segments;
                f0.MakeFace(In(t, j), In(t, j + 1), In(g, j));
                SetUV(f0, U0, U1, U0, vt, vt, vg);
                f1.MakeFace(In(t, j + 1), In(g, j + 1), In(g, j));
                SetUV(f1, U1, U1, U0, vt, vg, vg);
                // From an inner vertex to its outer partner, which turns the inner wall into the
                // outer one.
                delta = 1;
            }
            o.faces.items[f++] = f0;
            o.faces.items[f++] = f1;
            o.faces.items[f++] = Mirror(f0, delta);
            o.faces.items[f++] = Mirror(f1, delta);
        }
    WithNormals(o);
    return o;
}

void OrientForView(tObject& o, tOrientation kind, int viewMode, const tPOINT& centre, const qlmViewDescriptor* view) {
    tPOINT axis = {0, 0, 0};
    if (kind == tOrientation::Tube) {
        if (IsTop(viewMode))
            axis = {1, 0, 0};
        else if (IsSide(viewMode))
            axis = {0, 1, 0};
    } else {
        if (IsSide(viewMode))
            axis = {0, 0, 1};
        else if (IsFrontal(viewMode))
            axis = {1, 0, 0};
    }
    // A zero axis means the view needs no turn. Leaving here also keeps the marks untouched, which
    // the turn below clears.
    if (axis == tPOINT{0, 0, 0}) return;
    o.vertices.MarkAll();
    o.Rotate(view, static_cast<float>(M_PI / 2), 1, 0, &axis, &centre);
    o.vertices.UnMarkAll();
}

}  // namespace primitives
