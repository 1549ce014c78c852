// Projections of points onto lines (in the scene; face_geometry.h has the
// one on the screen and the line meeting a plane).  The output comes first;
// 1 when the projection exists, 0 (output untouched) when the line is
// degenerate.
#pragma once
#include "dravel/face_geometry.h"
#include "sdk/types.h"

// The nearest point to p on the line through a and b.
QL_API int ProjectPointToEdge(tPOINT& out, const tPOINT& a, const tPOINT& b, const tPOINT& p);
