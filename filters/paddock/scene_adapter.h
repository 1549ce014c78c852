// Between the .mts records and the scene.  The file mirrors z; positions
// are stored relative to the pivot, which becomes the object's matrix
// position; stored v is scene v - 1; list triangles and strip windows at even
// places list their corners the other way round.
#pragma once
#include <string>

#include "paddock/mts.h"

class tObject;
class tObjectSet;
class CDirect3D;

namespace paddock {

// Finds or creates the model's materials in the engine and adds the model
// as one object named after the file title (up to its last '.').  A
// material whose whole name is already in the engine is used again.  A
// model whose parts give no face adds nothing, no material either: false.
bool AddImportedModel(const mts::Model& model, mts::Generation g, const std::string& fileTitle, tObjectSet& objects,
                      CDirect3D& engine);

// The records of one object: one part per material and side (faces with
// render flag 0x20 first), its materials derived from the scene materials.
// False with `error` for an object without faces, a face corner outside the
// vertex table, or a part the format cannot hold.
bool BuildExportModel(const tObject& object, const CDirect3D& engine, mts::Generation g, mts::Model& model,
                      std::string& error);

// A scene material's name as a record name: upper case, cut at the mark
// ("(R)" in 4.10, "(T)" in 4.01), the text after the last blank or ':', cut
// at the last '.', and an animation suffix "[n]" or "[n-]" taken off.
struct CleanName {
    std::string name;
    bool marked = false;
    bool bracket = false;  // a "[" suffix was there
    int frames = 0;        // its number
    bool descending = false;
};
CleanName CleanMaterialName(const std::string& sceneName, mts::Generation g);

}  // namespace paddock
