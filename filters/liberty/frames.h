// Frame matrices between the stream and the scene.  The file's axes are not
// the scene's: a file point (x, y, z) is the scene point (-x, z, y), the
// point times the axis matrix S (rows (-1, 0, 0), (0, 0, 1), (0, 1, 0)).
#pragma once
#include <vector>

#include "dravel/math.h"
#include "liberty/rwstream.h"

namespace liberty {

// S; it is its own inverse.
tMATRIX AxisMatrix();
// S x m: the X row negated, the Y and Z rows exchanged.
tMATRIX AxisSwapped(const tMATRIX& m);

// The frame record's rotation rows and position as a matrix, and back.
tMATRIX FrameMatrix(const rwstream::Frame& frame);
void SetFrameMatrix(rwstream::Frame& frame, const tMATRIX& m);

// Frame `index` in the clump's space: its matrix times its parent's, and so
// on up to its root (the parents must not loop).
tMATRIX WorldFrameMatrix(const std::vector<rwstream::Frame>& frames, size_t index);

}  // namespace liberty
