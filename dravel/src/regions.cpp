/*
 * Tests whether a point lies in an axis-aligned box, whose bounds count as inside, or in an
 * ellipsoid, whose surface counts as outside.
 */
#include "dravel/regions.h"

int InRectRegion(const tPOINT& p, const tPOINT& min, const tPOINT& max, int) {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

int InCircRegion(const tPOINT& p, const tPOINT& centre, const float* rx, const float* ry, const float* rz, int) {
    if (!rx || !ry || !rz) return 0;
    const float r[3] = {*rx, *ry, *rz};
    const float d[3] = {p.x - centre.x, p.y - centre.y, p.z - centre.z};
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        // Negated so that a NaN radius fails too.
        if (!(r[i] >= MINFLOAT)) return 0;
        const double q = static_cast<double>(d[i]) / r[i];
        sum += q * q;
    }
    return sum < 1.0;
}
