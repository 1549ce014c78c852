// From the stream's and the collision file's records to the scene: objects
// in scene axes with their frames' names and transforms, engine materials
// named by the game's conventions, dummy frames as hidden octahedra and the
// frame hierarchy as parent links.
#pragma once
#include <string>
#include <vector>

#include "liberty/colfile.h"
#include "liberty/rwstream.h"
#include "sdk/procparams.h"

class tObjectSet;
class CDirect3D;

namespace liberty {

// Material entry bits: the file material's specular was exactly 0.0 or 1.0;
// faces receiving the entry get render flag 0x20 or 0x40.
constexpr unsigned ENTRY_SPECULAR_ZERO = 0x2000000;
constexpr unsigned ENTRY_SPECULAR_ONE = 0x4000000;
constexpr unsigned ENTRY_INDEX_MASK = 0xFFFFFF;
constexpr unsigned FACE_KIND_1 = 0x20;
constexpr unsigned FACE_KIND_2 = 0x40;

constexpr const char* NONAME = "noname";

// Adds the clump's objects: one per atomic, from the geometry it names
// (geometries no atomic names come as objects of their own), then one dummy
// per frame without atomic; names are made unique in the set.  Each frame's
// parent link is posted through `request` (nothing when it is NULL).  A
// geometry without triangles is left out (its frame stays a bare frame, a
// dummy); the answer says which, a line each.
std::vector<std::string> AddImportedClump(const rwstream::Clump& clump, tObjectSet& objects, CDirect3D& engine,
                                          tSystemRequest request);

// One object per collision model with vertices and faces, in file order; a
// model with vertices but no faces is left out, and the answer says which.
std::vector<std::string> AddCollisionModels(const std::vector<colfile::Model>& models, tObjectSet& objects);

}  // namespace liberty
