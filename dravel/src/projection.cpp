#include "dravel/projection.h"

#include <cmath>

#include "dravel/math.h"

namespace {

// Relative thresholds: below them a direction or normal counts as none.
constexpr float kDegenerate = 1e-12f;
constexpr float kParallel = 1e-6f;

}  // namespace

int ProjectPointToEdge(tPOINT& out, const tPOINT& a, const tPOINT& b, const tPOINT& p) {
    const tPOINT d = b - a;
    const float dd = DotProduct(d, d);
    if (!(dd > kDegenerate) || !std::isfinite(dd)) return 0;
    out = a + d * (DotProduct(p - a, d) / dd);
    return 1;
}

int ProjectLineToPlane(tPOINT& out, const tPOINT& p0, const tPOINT& p1, const tPOINT& p2, const tPOINT& l0,
                       const tPOINT& l1) {
    const tPOINT e1 = p1 - p0;
    const tPOINT e2 = p2 - p0;
    const tPOINT n = CrossProduct(e1, e2);
    const float nn = VectLen(n);
    if (!(nn > kDegenerate * (DotProduct(e1, e1) + DotProduct(e2, e2))) || !std::isfinite(nn)) return 0;
    const tPOINT d = l1 - l0;
    const float dl = VectLen(d);
    const float nd = DotProduct(n, d);
    if (!(std::fabs(nd) > kParallel * nn * dl)) return 0;
    out = l0 + d * (DotProduct(n, p0 - l0) / nd);
    return 1;
}
