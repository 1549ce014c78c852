// Between the .dat records and the scene: positions times 300, v as 1 - v,
// one material for the whole imported object.
#pragma once
#include <string>

#include "testdrive/td6.h"

class tObject;
class tObjectSet;
class CDirect3D;

namespace testdrive {

// The object's records: each face's corners in order, equal records (all
// eight values equal) sharing one vertex.  False with `error` for an object
// without faces, a corner outside the vertex table or more different corners
// than the format holds.
bool BuildModel(const tObject& object, td6::Model& model, std::string& error);

// Creates the file's material (named as the object, texture "carbody.tga")
// and adds the model as one object named `name`.
void AddModel(const td6::Model& model, const std::string& name, tObjectSet& objects, CDirect3D& engine);

// The object name of an imported file: its path's last component up to its
// first dot.
std::string ImportedObjectName(const std::string& path);

}  // namespace testdrive
