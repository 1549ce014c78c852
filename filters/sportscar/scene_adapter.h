// The vrl mesh in the scene: one object named after the file, polygons as
// fans of faces, textures and colours as materials; the file's z axis is
// mirrored.
#pragma once
#include <string>

#include "sportscar/vrl_file.h"

class tObject;
class tObjectSet;
class CDirect3D;

namespace sportscar {

// Adds the file's object, named `name`, and the materials it needs.
void AddVrlMesh(const vrlfile::File& file, const std::string& name, tObjectSet& objects, CDirect3D& engine);

// The file of one object for `game`; false (with the reason) when a face
// names a vertex the object does not have.
bool BuildVrlFile(const tObject& object, const CDirect3D& engine, vrlfile::Game game, vrlfile::File& file,
                  std::string& error);

}  // namespace sportscar
