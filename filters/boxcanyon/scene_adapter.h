// Between the .scx records and the scene.  Version 3: the file's x and z
// turn to -x and -z, positions are scaled by 0.01, faces list their corners
// as (0, 2, 1) and v turns to 1 - v.  Version 4: positions scaled by 0.01,
// normals and coordinates as stored, faces as (1, 0, 2).  Texture numbers
// index the names of the texture list.
#pragma once
#include <string>
#include <vector>

#include "boxcanyon/scx.h"

class tObjectSet;
class CDirect3D;

namespace boxcanyon {

// A message of an import that goes on.
struct Warning {
    std::string what, why;
};

// Adds every mesh of the file to the set, objects named `title`, then with
// "*" (version 3) or "+" (version 4) appended for each next mesh; a mesh
// with no vertices adds no object.  Materials are created as the meshes
// need them.  Returns the warnings met, in order.
std::vector<Warning> AddImportedFile(const scx::File& file, const std::vector<std::string>& textures,
                                     const std::string& title, tObjectSet& objects, CDirect3D& engine);

}  // namespace boxcanyon
