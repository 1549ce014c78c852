// Between the Gran Turismo 2 records and the scene: file units are
// thousandths, the file's z axis is the scene's -z, a quad (a, b, c, d)
// becomes the faces (a, b, c) and (a, c, d), and faces are stored textured
// quads first, then textured triangles, plain quads, plain triangles.
#pragma once
#include <string>

#include "coupe/gt2car.h"

class tObject;
class tObjectSet;

namespace coupe {

// The object of one mesh, named `name`: normals calculated for its
// vertices, which stay marked.
tObject BuildMeshObject(const gt2car::Mesh& mesh, const std::string& name);

// Adds every mesh of the file to the set, all named `title`.
void AddImportedFile(const gt2car::File& file, const std::string& title, tObjectSet& objects);

}  // namespace coupe
