// Whether an object's numbers are finite: the check an export makes before
// it writes positions, normals and texture coordinates, which no format
// holds as NaN or infinity.  Each filter words its own refusal.
#pragma once
#include <string>

class tObject;
class tObjectSet;

namespace filterkit {

// True when every position, normal and face corner (u, v) of `object` is a
// finite number.
bool AllFinite(const tObject& object);

// True when every position and normal of `object` is a finite number (the
// vertices' half of AllFinite, for an export that checks the corners' u and
// v as it reads them).
bool VerticesFinite(const tObject& object);

// The first object of `objects` that is not AllFinite; -1 when there is none.
int FirstNotFinite(const tObjectSet& objects);

// The reason an export gives for refusing `object` that is not AllFinite.
std::string NotFiniteReason(const tObject& object);

// Why `object` cannot be written as a mesh of faces: "the object <name> has
// no faces", or NotFiniteReason; empty when it can.
std::string UnwritableMeshReason(const tObject& object);

}  // namespace filterkit
