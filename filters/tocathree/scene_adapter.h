// Between the .p3d records and the scene: the file's x axis is the scene's
// -x (positions, normals and the x of each node's position), triangle strips
// become faces with every second one reversed, and each mesh is one object
// named by its flags word in hexadecimal.
#pragma once
#include <string>
#include <vector>

#include "tocathree/p3d.h"

class tObject;
class tObjectSet;
class CDirect3D;

namespace tocathree {

// One material per directory name (name + ".dds", with the chrome
// reflection); returns their engine indices in directory order.
std::vector<int> CreateTextureMaterials(const std::vector<std::string>& textures, CDirect3D& engine);

// The object of one mesh; `materials` are those of CreateTextureMaterials.
tObject BuildMeshObject(const p3d::Mesh& mesh, const std::vector<std::string>& textures,
                        const std::vector<int>& materials);

// Whether a mesh's strips give at least one face.
bool HasFaces(const p3d::Mesh& mesh);

// Creates the materials and adds every mesh of the file that has faces to
// the set; returns the names of the meshes left out for having none.  A
// file none of whose meshes has faces adds nothing, no material either.
std::vector<std::string> AddImportedFile(const p3d::File& file, tObjectSet& objects, CDirect3D& engine);

}  // namespace tocathree
