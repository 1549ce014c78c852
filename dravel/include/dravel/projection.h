// Projections of points onto lines and planes.  The output comes first; each
// returns 1 when the projection exists and 0 (output untouched) when the
// line or plane is degenerate or the line runs parallel to the plane.
#pragma once
#include "sdk/types.h"

// The nearest point to p on the line through a and b.
QL_API int ProjectPointToEdge(tPOINT& out, const tPOINT& a, const tPOINT& b, const tPOINT& p);
// Where the line through l0 and l1 meets the plane through p0, p1 and p2.
QL_API int ProjectLineToPlane(tPOINT& out, const tPOINT& p0, const tPOINT& p1, const tPOINT& p2, const tPOINT& l0,
                              const tPOINT& l1);
