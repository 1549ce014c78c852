// Faces Reorder's logic: a sort key per face from the chosen options, and
// the face order the selection sort of those keys gives.
#pragma once
#include <vector>

#include "dravel/objectset.h"

class tMaterials;

namespace bendwork {

struct tReorderOptions {
    bool selectionFirst = false;
    bool selectionLast = false;
    bool transparentFirst = false;
    bool transparentLast = false;
    bool depthOrder = false;
};

// The depth key of face f: its centre's distance from the object's centre
// (a thousandth of it when the face's normal points toward the centre),
// relative to half the box diagonal.
float FaceDepthKey(const tObject& o, int f);
// The keys of every face of `o`; `materials` may be NULL (no face is then
// transparent by its material).
std::vector<float> FaceOrderKeys(const tObject& o, const tReorderOptions& options, const tMaterials* materials);
// The order a selection sort of `keys` leaves: for each position, from the
// first, the smallest key of the rest (the first of equal keys) is swapped
// into place.  order[i] is the index (into keys) that ends at position i.
// A segment tree over the positions finds each minimum in O(log n).
std::vector<int> SelectionSortOrder(const std::vector<float>& keys);
// Puts the faces of `o` in that order.
void ApplyFaceOrder(tObject& o, const std::vector<int>& order);
// Reorders every marked object of the set; each changed object is refreshed.
void ReorderFaces(tObjectSet& set, const tReorderOptions& options, const tMaterials* materials);

}  // namespace bendwork
