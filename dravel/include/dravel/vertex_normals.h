// The vertex normals of a whole mesh at once, for a mesh just built (an
// import): the same bits as CalculateNormals over every vertex, in one pass
// over the faces.
#pragma once
#include "dravel/object.h"

// Sets every vertex normal of `object` to the sum of the normals of the
// faces that use it, each weighted by the angle of its corner at the vertex
// when `angleWeighted` is 1: the sums CalculateNormals normalises, bit for
// bit, for every vertex at once (the states are not looked at).  A vertex
// no face uses gets (0, 0, 0); faces with a corner outside the vertex table
// add nothing.  Only a sum that is not a number (a NaN or an overflow on
// its way) may differ from CalculateNormals' in its bits: which NaN comes
// out where two meet depends on the order of the instructions.
QL_API void SumFaceNormals(tObject& object, int angleWeighted);

// The arc cosines of n values, four at a time, bit for bit those std::acos
// gives on this platform (its C library computes them in single precision,
// with the steps taken here on four at once).
QL_API void ArcCosines(const float* cosines, float* angles, int n);
