// Whether a scene point lies inside a selection region given in scene units.
// The last argument is the Shift state of the selecting tool; both tests
// treat it alike (the region is the same with and without Shift).
#pragma once
#include "dravel/math.h"

// Inside the box min..max, bounds included.
QL_API int InRectRegion(const tPOINT& p, const tPOINT& min, const tPOINT& max, int shift);
// Strictly inside the axis-aligned ellipsoid about `centre` with the three
// radii (MAXFLOAT opens an axis); never inside when a radius is below
// MINFLOAT or not a number.
QL_API int InCircRegion(const tPOINT& p, const tPOINT& centre, const float* rx, const float* ry, const float* rz,
                        int shift);
