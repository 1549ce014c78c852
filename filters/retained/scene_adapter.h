// The scene as the records of a DirectX text file: every engine material
// (a name met again is reported and written once), then one mesh per
// visible object, whose corners with texture coordinates differing from
// their vertex's get vertex entries of their own.  Positions and normals go
// into the format's left-handed frame with z negated; corners keep their
// order (the format's front side is the clockwise one, as the scene's).
#pragma once
#include <string>
#include <vector>

#include "retained/xtext.h"

class tObject;
class tObjectSet;
class CDirect3D;

namespace retained {

struct Export {
    xtext::File file;
    // Material names met again (one entry per repetition), not written twice.
    std::vector<std::string> repeatedMaterials;
};

Export BuildExport(const tObjectSet& objects, const CDirect3D& engine);

// One object's mesh; `materialNames` holds each engine material's
// identifier.  Faces with a corner outside the vertex table are left out,
// material indices outside the list count as material 0.
xtext::Mesh BuildMesh(const tObject& object, const std::vector<std::string>& materialNames);

}  // namespace retained
