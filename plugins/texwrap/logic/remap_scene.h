// What the UV Remapper reads from and does to the scene: the faces it works
// on, the materials they use, and the remapping of their texture
// coordinates into the rectangles.
//
// The faces worked on: at the objects level every face of each selected
// object; at the faces level the selected faces of the marked object (the one
// under the cursor); at any other level none.
#pragma once
#include <vector>

#include "texwrap/logic/remap_items.h"

class tObjectSet;
struct tFace;

namespace texwrap {

// One flag per material 0 .. count-1: some face worked on uses it.  A face
// whose material lies outside that range flags nothing.
std::vector<bool> MaterialsInUse(const tObjectSet& set, int level, int count);

// Every face worked on whose material m is listed (listed[m], with an item
// items[m]) gets u = x + width * u and v = y + height * v at each corner and
// the target material; its object is asked for a rebuild.  A face whose
// material is not listed, lies outside the lists, or whose rectangle has no
// area is left as it was.  Returns the number of faces remapped.
int RemapFaces(tObjectSet& set, int level, const std::vector<bool>& listed, const std::vector<RemapItem>& items,
               int target);

// The squeeze of one face into a rectangle (the rule above).
void RemapFace(tFace& face, const RemapItem& item, int target);

}  // namespace texwrap
