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

// What an import added and left out.
struct ImportReport {
    std::vector<Warning> warnings;      // in the order met
    int added = 0;                      // objects
    std::vector<std::string> faceless;  // the names of meshes with vertices but no faces, left out
};

// Adds every mesh of the file that has vertices and faces to the set,
// objects named `title`, then with "*" (version 3) or "+" (version 4)
// appended for each next mesh.  Every mesh takes its mark, also one that
// adds no object: one with no vertices (silently) or none with faces (named
// in `faceless`).  Materials are created as the meshes need them.
ImportReport AddImportedFile(const scx::File& file, const std::vector<std::string>& textures, const std::string& title,
                             tObjectSet& objects, CDirect3D& engine);

// How many objects AddImportedFile would add: the meshes with vertices and
// faces.
int MeshesWithFaces(const scx::File& file);

}  // namespace boxcanyon
