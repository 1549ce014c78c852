// Between FFF meshes and scene objects.  A file unit is 0.01526 scene units
// with x and z negated: scene (x, y, z) = o + (-u x, u y, -u z), normals
// (-nx, ny, -nz).  Faces keep the file's corner order.
#pragma once
#include <string>
#include <vector>

#include "dravel/math.h"
#include "zedezu/fff.h"

class tObject;
class tObjectSet;
class tFace;
class CDirect3D;

namespace zedezu {

// The three materials an FFF texture chunk may pick instead of a new one.
struct PartMaterials {
    int stock = 0;
    int child = 0;
    int lights = 0;
};

// How a mesh read from a file becomes an object.
struct PlaceOptions {
    const tPOINT* offset = nullptr;  // placement (also the object's matrix position)
    const float* angles = nullptr;   // about X, -Y and Z, around the offset
    unsigned lod = 127;
    const char* suffix = nullptr;  // "{shadow}" for shadow meshes
    const char* part = nullptr;    // the part word in the name
};

// "(part)title suffix:lod" (no blanks): the name of an object read from FFF.
std::string FffObjectName(const char* part, const std::string& title, const char* suffix, unsigned lod);

// Adds the mesh as one object named after `title` (a file name without
// folder; ".fff" and what follows is cut off) and returns its index; -1 when
// the mesh has no vertex or no face (nothing is added).  Texture chunks
// create their materials in the engine.
int AddFffObject(const fff::Mesh& mesh, const std::string& title, tObjectSet& objects, CDirect3D& engine,
                 const PartMaterials& materials, const PlaceOptions& place);

// The face test of the writer's groups: material (negative: any), then
// render flag 0x40, render flag 0x20 and face flag 0x10 each required set
// (> 0), clear (0) or not tested (< 0).
bool FaceInGroup(const tFace& face, int material, int high, int noBlend, int misc);
int CountGroupFaces(const tObject& object, int material, int high, int noBlend, int misc);
// The face of `object` whose centre is nearest to p (the first on ties); 0
// for an object without faces.
int FindNearestFace(const tObject& object, const tPOINT& p);

// The mesh of one object as written.  With a pivot the object's matrix
// position is stored there and positions are written relative to it;
// without one the part is absolute ("FLAG" 8) and, with a reference object
// that has faces, every vertex gets its "RELP" placement on it.  A reference
// object without faces places nothing; `notes` says so.
fff::Mesh BuildFffMesh(const tObject& object, const tObject* reference, const CDirect3D& engine, tPOINT* pivot,
                       std::vector<std::string>& notes);

}  // namespace zedezu
