// Between .c3d records and the scene.  The file keeps vectors as (scene Z,
// scene Y, scene X); a part's translation is local to its parent (the
// reader adds the parent's translation times the parent's diagonal), and a
// part's vertices are stored relative to its own translation, multiplied
// by its diagonal.  Parent links go through the hierarchy requests.
#pragma once
#include <string>
#include <vector>

#include "rallytwo/c3d.h"
#include "sdk/procparams.h"

class tObjectSet;
class CDirect3D;

namespace rallytwo {

// Creates a material per texture record, a "#ROOT#" marker when the model
// has parts without mesh, and an object per mesh with its parent link.  A
// mesh without faces gives no object (nor a parent link to it): `leftOut`
// gets a line for each.  `fileName` (the model's name without folder) gives
// the texture folder.  Returns the name the companion file's markers are
// linked to ("" for a model without parts).
std::string AddImportedModel(const c3d::Model& model, const std::string& fileName, tObjectSet& objects,
                             CDirect3D& engine, tSystemRequest request, std::vector<std::string>& leftOut);

// The records of the objects named after parts (not disabled, not a
// "dummy" or "camera" object), with the textures of the materials they
// use.  The scene is not changed.  A part without faces (but the root) is
// written as a mesh without faces: `notes` gets a line for each, naming
// its children, since its import leaves it out.  False with `error` when
// an object does not fit the format.
bool BuildExportModel(const tObjectSet& objects, const CDirect3D& engine, tSystemRequest request, c3d::Model& model,
                      std::vector<std::string>& notes, std::string& error);

// Disables every object of the set that an export does not write (see
// BuildExportModel); they stay disabled.
void DisableObjectsNotExported(tObjectSet& objects);

// The index of the first material whose upper-cased name contains `text`;
// -1 when none.
int FindMaterialContaining(const char* text, const CDirect3D* engine);

}  // namespace rallytwo
