// Between the file's records and the scene: the file's z axis is the scene's
// y axis (file (x, y, z) is scene (x, z, -y)), file texture v is 1 - v in the
// scene, file faces list their corners in the opposite order.
#pragma once
#include <string>
#include <vector>

#include "chunkmesh/chunk3ds.h"

class tObjectSet;
class CDirect3D;

namespace chunkmesh {

// Creates the file's materials in the engine and adds its meshes (those with
// at least one vertex and one face) to the set as objects.
void AddImportedScene(const chunk3ds::File& file, tObjectSet& objects, CDirect3D& engine);
// Whether AddImportedScene would add nothing: no material and no mesh with
// a vertex and a face.
bool AddsNothing(const chunk3ds::File& file);

// The records for every engine material ("Material#" + index) and every
// object of the set.  Object names cut to the format's length and shortened
// texture names are listed in `warnings`.  False with `error` when an object
// does not fit the format (a face corner outside its vertex table).  With
// `allFinite`, a file built says there whether every position, normal and
// face corner (u, v) of the set is a finite number (filterkit::AllFinite of
// each object), checked as the meshes are built.
bool BuildExportFile(const tObjectSet& objects, const CDirect3D& engine, chunk3ds::File& file,
                     std::vector<std::string>& warnings, std::string& error, bool* allFinite = nullptr);

// The file name of a texture name the engine holds: what follows its last
// '/' or '\\' (the whole name when it has neither).
std::string TextureFileName(const std::string& name);

// A texture name as written: its file name (the folder is not written), and
// when the first '.' after the file name's first character lies after
// position 8, the part before it cut to 8 characters followed by the
// extension from the '.'.
std::string ShortTextureName(const std::string& name);

}  // namespace chunkmesh
