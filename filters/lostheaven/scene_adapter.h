// Between the .4ds records and the scene.  The file's x axis is mirrored
// (scene x = -file x) for positions, normals and frame positions; the frame
// quaternion is taken as it stands; the scale is 1.  An object's part kind
// is its first miscellaneous value (1 Dummy, 2 Default, 3 Body, 4 Bumper,
// 5 Glass, 6 Lamp); levels of detail of frame NAME are the objects NAME:1,
// NAME:2, ...
#pragma once
#include <array>
#include <string>
#include <vector>

#include "lostheaven/fourds.h"
#include "sdk/procparams.h"
#include "sdk/types.h"

class tObjectSet;
class CDirect3D;

namespace lostheaven {

constexpr DWORD KIND_DUMMY = 1;
constexpr DWORD KIND_DEFAULT = 2;
constexpr DWORD KIND_BODY = 3;
constexpr DWORD KIND_BUMPER = 4;
constexpr DWORD KIND_GLASS = 5;
constexpr DWORD KIND_LAMP = 6;

// The rotation and placement of a frame: diag(scale) x rotation x
// translation(-x, y, z) x base, with row vectors.
tMATRIX FrameMatrix(const fourds::Frame& frame, const tMATRIX& base);
// The quaternion (w, x, y, z) of a matrix's upper 3 x 3 part, its rows
// normalised first; branches on the largest diagonal term and is normalised.
std::array<float, 4> MatrixToQuaternion(const tMATRIX& m);

// Adds the file's materials to the engine and its frames to the set.
// Textures are bare file names looked for in "../Maps" beside the model's
// folder; a material with an alpha bitmap gets the merged TGA beside its
// diffuse bitmap (one already there is used as it is), and every material is
// named after its diffuse texture.  Parent links go through SR_HIER_SET_PARENT on `request`; a
// frame whose parent does not come before it is placed at the top level
// with a line in the log.  A level of no faces (or a copy of a frame that
// has no object) becomes no object: the names of those left out are
// returned; the frames under one are placed as the file says, at the top
// level.
std::vector<std::string> AddImportedScene(const fourds::File& file, tObjectSet& objects, CDirect3D& engine,
                                          const std::string& modelFolder, tSystemRequest request);

// The whole scene as records: frames in parent-first order (parents through
// SR_HIER_GET_PARENT), levels folded in, up to three file materials per
// scene material.  Each level and dummy box is written in the matrix its
// frame gets back on reading (the frame's rotation and position, scale 1),
// so that it comes back where it was whatever its own matrix holds.  Frames
// whose parent is a level object or lies on a cycle
// are written at the top level, each noted in `notes`.
void BuildExportFile(const tObjectSet& objects, const CDirect3D& engine, tSystemRequest request, fourds::File& file,
                     std::vector<std::string>& notes);

// The whole number after the last ':' of a name; 0 when there is none.
long LodSuffixNumber(const char* name);

}  // namespace lostheaven
