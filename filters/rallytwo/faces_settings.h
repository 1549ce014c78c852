// The logic of the "C3D Faces Settings" bar: which object's faces it shows,
// the three-state view of the first eleven bits of the faces' first
// miscellaneous flag word, and applying the shown states back.
#pragma once
#include <array>
#include <string>

#include "sdk/types.h"

class tObject;
class tObjectSet;

namespace rallytwo {

constexpr int FACE_BITS = 11;

enum BitState { BIT_NONE = 0, BIT_ALL = 1, BIT_SOME = 2 };

struct ShownFaces {
    int object = -1;   // index of the first marked, visible, enabled object
    int selected = 0;  // its selected, visible, enabled faces
    int multiple = 0;  // 1 when more than one object qualifies
};

// At the faces level the objects are walked; at any other level nothing is shown.
ShownFaces FindShownFaces(const tObjectSet& objects, int level);

// Per bit: BIT_NONE when none of the selected, visible, enabled faces has
// it, BIT_ALL when `selected` of them do, BIT_SOME otherwise.
std::array<BitState, FACE_BITS> FaceBitStates(const tObject& object, int selected);

// Masks from the boxes: a checked bit is set, an unchecked one cleared, a
// third-state one left alone.
struct BitMasks {
    DWORD set = 0, clear = 0;
};
BitMasks MasksOf(const std::array<BitState, FACE_BITS>& states);

// word = set | (word & ~clear) on every selected, visible, enabled face;
// the object then asks for a rebuild.
void ApplyFaceBits(tObject& object, const BitMasks& masks);

// The objects whose names begin with a number 1 to 4 are wheels.
bool HasWheelLabels(const char* name);

// The boxes' enabled state and the status text.
struct LevelView {
    bool enabled = false;
    std::string status;
};
LevelView ViewForLevel(int level, int multiple, int selected);

}  // namespace rallytwo
