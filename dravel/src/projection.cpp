#include "dravel/projection.h"

#include <cmath>

#include "dravel/math.h"

namespace {

// Relative threshold: below it a direction counts as none.
constexpr float kDegenerate = 1e-12f;

}  // namespace

int ProjectPointToEdge(tPOINT& out, const tPOINT& a, const tPOINT& b, const tPOINT& p) {
    const tPOINT d = b - a;
    const float dd = DotProduct(d, d);
    if (!(dd > kDegenerate) || !std::isfinite(dd)) return 0;
    out = a + d * (DotProduct(p - a, d) / dd);
    return 1;
}
