// The by-material tools: Split (one object per material), Merge (a
// placeholder) and Extract (the faces of one material into a new object).
#pragma once
#include <string>

#include "dravel/objectset.h"
#include "sdk/procparams.h"

class tMaterials;

namespace shapeforge {

// The material name without its kind prefix ("Textured Material: ",
// "Matte Material: ", "Textured: ", "Matte: ").
std::string ShortMaterialName(const char* name);
// The form with its first "%obj%" and first "%mat%" filled in.
std::string FillNameForm(const std::string& form, const char* objectName, const std::string& materialName);

// The part of `source` made of its faces of material `material`, with the
// vertices they use numbered in order of first use.
tObject SplitObjectByMaterial(const tObject& source, int material, const tMaterials* materials,
                              const std::string& form);
// Replaces every qualifying object of the set by its parts, one per material
// index its faces use (ascending; indices without a material record too).
// Returns false when there is nothing to split.
bool SplitObjects(tObjectSet& set, const tMaterials* materials, const std::string& form, bool selectedMode);

// Moves the faces of material `material` of the qualifying objects into one
// new object appended to the set (vertices used by other faces too are
// copied, the others move).  Returns the number of faces moved.
int ExtractMaterialFaces(tObjectSet& set, int material, bool selectedMode);
// The vertices the faces of `material` use, counted once per qualifying
// object: what ExtractMaterialFaces gives the new object.
int MaterialVertexCount(const tObjectSet& set, int material, bool selectedMode);
// Extract works on the faces of material 1.
inline constexpr int kExtractMaterial = 1;

DWORD SplitClick(tProcParams* p);
DWORD MergeStart(tProcParams* p);
DWORD ExtractClick(tProcParams* p);

}  // namespace shapeforge
