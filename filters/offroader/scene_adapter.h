// Between the Screamer 4x4 side files and the scene: positions are scaled
// by 0.1 with y and z exchanged, v turns to 1 - v.  The game's face and
// corner normals point inwards (taken without the exchange): every vertex
// normal is minus the sum of its corner normals (normalised), and a face
// whose outward normal does not lie near minus its stored normal is reversed,
// so that faces and vertex normals face the same way.
#pragma once
#include "offroader/sc4.h"

class tObject;
class tObjectSet;
class CDirect3D;

namespace offroader {

// The object "test:4x4"; face materials start at `firstMaterial`.
tObject BuildModelObject(const sc4::Model& model, int firstMaterial);

// One generated material per texture number up to the largest one used,
// named "Screamer:" and the number less one, then the object.
void AddImportedModel(const sc4::Model& model, tObjectSet& objects, CDirect3D& engine);

}  // namespace offroader
