// Between the physics pair and the scene's hidden physics object "VHD": one
// vertex per point (normal = position, w in misc word 1 as float bits, k in
// misc word 0), one two-sided face (render flags 2) per triangle.
#pragma once
#include <string>

#include "zedezu/vhd.h"

class QWidget;
class tObject;
class tObjectSet;

namespace zedezu {

// Adds the physics object read from the .vhd path and its ATF partner;
// returns its index, or -1 (a missing or damaged pair shows its box, a pair
// without points adds nothing).
int ReadVhdFile(const std::string& vhdPath, tObjectSet& objects, QWidget* frame);
// Writes the object as the pair; false after its box.
bool WriteVhdFile(const tObject& object, const std::string& vhdPath, QWidget* frame);

PhysicsModel PhysicsModelOf(const tObject& object);

}  // namespace zedezu
