// Between the file's meshes and the scene: positions, normals and UVs are
// taken as they are (no axis turn, no scale).
#pragma once
#include "unleashed/crp.h"

class tObjectSet;

namespace unleashed {

// One object per mesh, in order; the hidden parts (every part but the
// first of an article) are hidden objects.
void AddMeshes(const crp::File& file, tObjectSet& objects);

}  // namespace unleashed
