// A Hot Pursuit 2 mesh as one object: positions and normals with x and z
// negated, the strip's triangles as faces whose corners take their vertex's
// u and v.  The index line's face count sizes the face table
// (`hp2::FaceTableSize`); faces no triangle fills keep their defaults.
#pragma once
#include <memory>

#include "interceptor/hp2_geometry.h"

class tObject;

namespace interceptor {

std::unique_ptr<tObject> BuildMeshObject(const hp2::Mesh& mesh);

}  // namespace interceptor
