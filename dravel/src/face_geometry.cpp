/*
 * Finds where a line meets a plane, how a point is weighted between the corners of a triangle, and
 * which point of an edge matches a point as seen in a view. Products are computed in double from
 * float input, and results are narrowed at the end. Each function returns 1 after writing its
 * output, or 0 with the output untouched.
 */
#include "dravel/face_geometry.h"

#include <cmath>

#include "dravel/view.h"

namespace {

struct tDouble3 {
    double x, y, z;
};

tDouble3 D(const tPOINT& p) { return {p.x, p.y, p.z}; }
tDouble3 Sub(const tDouble3& a, const tDouble3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const tDouble3& a, const tDouble3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
tDouble3 Cross(const tDouble3& a, const tDouble3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool Finite(const tDouble3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Relative tolerance of the inside test and of "no area".
constexpr double kTolerance = 1e-6;

}  // namespace

int ProjectLineToPlane(const tPOINT& a, const tPOINT& b, const tPOINT& p0, const tPOINT& p1, const tPOINT& p2,
                       tPOINT* out) {
    if (!out) return 0;
    const tDouble3 o = D(p0);
    const tDouble3 n = Cross(Sub(D(p1), o), Sub(D(p2), o));
    const tDouble3 dir = Sub(D(b), D(a));
    const double nn = Dot(n, n), dd = Dot(dir, dir);
    // The negated comparisons also reject NaN, which a plain <= 0 test would let through.
    if (!(nn > 0) || !(dd > 0) || !std::isfinite(nn) || !std::isfinite(dd)) return 0;
    const double along = Dot(n, dir);
    // Dividing along by the root gives the cosine between normal and line, so this rejects lines
    // almost parallel to the plane at whatever scale.
    if (std::fabs(along) <= kTolerance * std::sqrt(nn * dd)) return 0;
    // s is not limited to 0..1: from z = 4 to z = 2 the plane z = 0 is met at s = 2, beyond b.
    const double s = Dot(n, Sub(o, D(a))) / along;
    const tDouble3 p = {a.x + s * dir.x, a.y + s * dir.y, a.z + s * dir.z};
    if (!Finite(p)) return 0;
    *out = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    return 1;
}

int GetWeightCoefficients(const tPOINT& p, const tPOINT& p0, const tPOINT& p1, const tPOINT& p2, float w[3]) {
    if (!w) return 0;
    const tDouble3 o = D(p0);
    const tDouble3 e1 = Sub(D(p1), o), e2 = Sub(D(p2), o), q = Sub(D(p), o);
    const tDouble3 n = Cross(e1, e2);
    const double area2 = Dot(n, n);
    const double scale = Dot(e1, e1) * Dot(e2, e2);
    // The ratio of area2 to scale is the squared sine of the angle at p0, so small but well-shaped
    // triangles still pass.
    if (!(area2 > kTolerance * kTolerance * scale) || !std::isfinite(area2)) return 0;
    // Sub-triangle areas against the normal give signed weights.
    const double w1 = Dot(Cross(q, e2), n) / area2;
    // Any part of q along the normal drops out, so a point off the plane is weighted as its foot
    // on it.
    const double w2 = Dot(Cross(e1, q), n) / area2;
    const double w0 = 1.0 - w1 - w2;
    constexpr double slack = 1e-4;
    // Points slightly outside are accepted, and their small negative weights are kept unclamped.
    if (!(w0 >= -slack && w1 >= -slack && w2 >= -slack)) return 0;
    w[0] = static_cast<float>(w0);
    w[1] = static_cast<float>(w1);
    w[2] = static_cast<float>(w2);
    return 1;
}

int ProjectPointToEdge(const tPOINT& a, const tPOINT& b, const tPOINT& point, const qlmViewDescriptor* view,
                       tPOINT* out) {
    if (!out || !view || !(Dist3D(a, b) > 0)) return 0;
    const tPOINT2D sa = ConvertToScreenF(a, view), sb = ConvertToScreenF(b, view), sp = ConvertToScreenF(point, view);
    const double dx = double(sb.x) - sa.x, dy = double(sb.y) - sa.y;
    const double len2 = dx * dx + dy * dy;
    // An edge seen end-on shrinks to one screen point and has no usable direction.
    if (!(len2 > 0) || !std::isfinite(len2)) return 0;
    const double t = ((double(sp.x) - sa.x) * dx + (double(sp.y) - sa.y) * dy) / len2;
    // The ends themselves are excluded, so a hit lies strictly between a and b on screen.
    if (!(t > 0 && t < 1)) return 0;
    *out = {static_cast<float>(a.x + t * (double(b.x) - a.x)), static_cast<float>(a.y + t * (double(b.y) - a.y)),
            static_cast<float>(a.z + t * (double(b.z) - a.z))};
    return 1;
}
