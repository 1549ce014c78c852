// The scene as the records of a DirectX text file: every engine material
// (a name met again, compared as it stands, is reported and written once),
// then one mesh per visible object with faces (the others are named),
// whose corners with texture coordinates differing from their vertex's get
// vertex entries of their own.  A number that is not finite is written as
// 0 and counted.  Positions and normals go
// into the format's left-handed frame with z negated; corners keep their
// order (the format's front side is the clockwise one, as the scene's).
#pragma once
#include <cstddef>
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
    // Visible objects left out for having no faces to write.
    std::vector<std::string> faceless;
    // Numbers that were not finite, written as 0.
    size_t replacedNumbers = 0;
};

Export BuildExport(const tObjectSet& objects, const CDirect3D& engine);

// One object's mesh; `materialNames` holds each engine material's
// identifier.  Faces with a corner outside the vertex table are left out,
// material indices outside the list count as material 0; numbers that are
// not finite are written as 0 and counted in `replaced`.
xtext::Mesh BuildMesh(const tObject& object, const std::vector<std::string>& materialNames, size_t& replaced);

}  // namespace retained
