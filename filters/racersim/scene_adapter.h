// Between the .dof records and the scene.  The file holds one object split
// into one material and one block per material variant: a textured material
// used by faces with render flag 0x20 becomes a variant of its own.  Faces
// are stored with corners 1, 0, 2 and v as 1 - v; positions and normals
// unscaled and in the model's axes.
#pragma once
#include <string>

#include "racersim/dof.h"
#include "sdk/types.h"

class tFace;
class tObject;
class tObjectSet;
class CDirect3D;

namespace racersim {

// A face's material variant: 2 x its material, plus 1 when the material has
// a primary texture and the face lacks render flag 0x20.
int DofMaterialKey(const tFace& face, const CDirect3D& engine);

// The records of one object.  False with `error` for an object without
// faces, a face whose corner or material is outside its table, or a variant
// of more than 65535 corners.
bool BuildDofFile(const tObject& object, const CDirect3D& engine, dof::File& file, std::string& error);

// Creates the file's materials in the engine (a textured one already there
// with the same textures and operations is used again) and adds its blocks
// as one object named `name`.
void AddDofObject(const dof::File& file, const std::string& name, tObjectSet& objects, CDirect3D& engine);

// The object name of an imported file: its path's last component, lower case.
std::string ImportedObjectName(const std::string& path);

}  // namespace racersim
