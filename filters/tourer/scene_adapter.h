// Between the .xo records and the scene.  The file negates x of positions
// and normals and stores v as 1 - v; textured faces refer to the name block,
// untextured ones carry their colour.  A car body's damage overlay is a
// hidden second object "<name>[D]" with the overlay's positions and UVs.
#pragma once
#include <string>

#include "tourer/xobj.h"

class tObject;
class tObjectSet;
class CDirect3D;

namespace tourer {

// Adds the file's object named `name`, its texture and colour materials, and
// with `overlay` the hidden overlay object named `overlayName`.
void AddObject(const xobj::Object& file, const std::string& name, const xobj::Overlay* overlay,
               const std::string& overlayName, tObjectSet& objects, CDirect3D& engine);

// The records of one object.  False with `error` for a corner or material
// outside its table.
bool BuildObject(const tObject& object, const CDirect3D& engine, xobj::Object& file, std::string& error);

// The overlay written beside `object`: from the scene object named with the
// overlay rule applied to its name and "[D]", when that has the same vertex
// and face counts; otherwise from the object itself.
xobj::Overlay BuildOverlay(const tObject& object, const tObjectSet& objects);

}  // namespace tourer
