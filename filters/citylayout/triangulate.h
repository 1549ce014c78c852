// Ear clipping of one polygon of an object's vertices, as seen in the top
// view.  Corners at the position of the previous kept corner (or, closing the
// ring, of the first) are dropped; the rest form a ring turned
// counter-clockwise, from which ears with a corner angle above 6 degrees are
// cut one by one.  Each cut adds a face (a, b, c) to the object.  A polygon
// with fewer than three distinct corners adds nothing; one that cannot be
// clipped completely adds the faces cut so far.  Corners naming no vertex of
// the object make the polygon add nothing.
#pragma once
#include <vector>

class tObject;

namespace citylayout {

// Returns the number of faces added.
int TriangulatePolygon(const std::vector<int>& indices, tObject& object);

// The faces a polygon gives when it is clipped whole: its distinct corners
// (as the triangulation keeps them) less two, 0 for fewer than three.
int PolygonFaces(const std::vector<int>& indices, const tObject& object);

}  // namespace citylayout
