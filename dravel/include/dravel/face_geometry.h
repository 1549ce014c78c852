// Points on faces and edges: where a line meets a face's plane, the corner
// weights of a point in a triangle, and the point of an edge under a point
// of a view.  Each answers 0 where no sound answer exists (a degenerate
// triangle or edge, a line along the plane), never a NaN.
#pragma once
#include "dravel/math.h"
#include "sdk/viewdesc.h"

// Where the line through a and b meets the plane through p0, p1 and p2.
// 0 when a and b coincide, the three points span no plane, or the line runs
// along the plane.
QL_API int ProjectLineToPlane(const tPOINT& a, const tPOINT& b, const tPOINT& p0, const tPOINT& p1, const tPOINT& p2,
                              tPOINT* out);

// The corner weights (w0, w1, w2), summing to 1, of a point p in the plane of
// the triangle p0, p1, p2: p = w0 p0 + w1 p1 + w2 p2.  0 when the triangle
// has no area or p lies outside it (beyond a small tolerance).
QL_API int GetWeightCoefficients(const tPOINT& p, const tPOINT& p0, const tPOINT& p1, const tPOINT& p2, float w[3]);

// The point of the edge a-b that lies under `point` as the view shows them
// (the foot of the perpendicular on the screen).  0 when the edge has no
// length in the scene or on the screen, or the foot falls on an end or
// beyond it.
QL_API int ProjectPointToEdge(const tPOINT& a, const tPOINT& b, const tPOINT& point, const qlmViewDescriptor* view,
                              tPOINT* out);
