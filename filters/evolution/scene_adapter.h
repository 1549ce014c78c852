// Between the .smf records and the scene.  The file counts in 3.3 model
// units and mirrors x: export writes (-3.3 x, 3.3 y, 3.3 z) and the normal
// (-nx, ny, nz), import takes positions back with 0.3030303 and negates x
// and nx again.  The file keeps one u, v per vertex line, the scene one per
// face corner: export welds the corners equal in all eight values into one
// vertex line.  An object carries one material in the file: the ceiling of
// its faces' mean material index.
#pragma once
#include <memory>
#include <string>

#include "evolution/smf.h"

class tObject;
class tObjectSet;
class CDirect3D;

namespace evolution {

constexpr float kToFile = 3.3f;
constexpr float kToScene = 0.3030303f;
constexpr unsigned kDoubleSidedFlag = 0x20;  // tFace.renderFlags

// The material of a file object: grey of the line's diffuse value, power
// times 100, `primary` as its texture ("" for none), named "Textured
// Material: " and `reference`.  Its index.
int CreateObjectMaterial(CDirect3D& engine, const smf::Material& material, const std::string& primary,
                         const std::string& reference);

// The scene object of a file object: vertices by the axis rule, faces with
// the u, v of their vertex lines, `material`, and render flag 0x20 when the
// material line's solid flag is 0.
std::unique_ptr<tObject> BuildSceneObject(const smf::Object& file, int material);

// The file object of a scene object (`index` in the set names an object
// without a name).  False with `error` for a face corner outside the
// object's vertices.
bool BuildFileObject(const tObject& object, int index, const CDirect3D& engine, smf::Dialect dialect, smf::Object& file,
                     std::string& error);

// Every object of the set, in set order.
bool BuildModel(const tObjectSet& objects, const CDirect3D& engine, smf::Dialect dialect, smf::Model& model,
                std::string& error);

// The texture token and EVO2 texture line of a texture file name (the name's
// last component without the part from its last dot; none for "").
struct TextureFields {
    std::string token;
    std::string line;
};
TextureFields TextureFieldsFor(const char* textureName, smf::Dialect dialect);

}  // namespace evolution
