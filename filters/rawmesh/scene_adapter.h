// Between BIN mesh records and the scene: the file's x axis is the scene's
// mirrored, positions are fixed point (thousandths), normals 1/65535ths and
// texture coordinates 2^-24ths.  Colour bytes are channel x 255 rounded one
// way and byte / 255 the other, so that every byte comes back as it was.
#pragma once
#include <functional>
#include <string>

#include "rawmesh/bin.h"

class tObject;
class tObjectSet;
class CDirect3D;

namespace rawmesh {

// The generations differ in the tags of textured polygons.
enum class Generation { mtm1, mtm2 };

// Turns a texture name of the file into the engine's texture name ("" when
// there is none).
using TextureConverter = std::function<std::string(const std::string& textureName)>;

// The channel of a colour byte, and back.
float ChannelOfByte(uint8_t byte);
uint8_t ByteOfChannel(float channel);

// Adds the file's mesh as one object named `name`: materials switched by the
// colour, texture and animation blocks (a colour block reuses an untextured
// material of exactly its colour), faces in the reverse of file order,
// normals computed when the file has none.  A file of no polygon (whose
// object would have no faces) adds nothing, no material and no texture
// either: false.
bool HasPolygons(const binmesh::File& file);
bool AddBinMesh(const binmesh::File& file, const std::string& name, tObjectSet& objects, CDirect3D& engine,
                const TextureConverter& convert);

// The object as a file.  False with `error` when a face uses a vertex the
// object lacks.
bool BuildBinFile(const tObject& object, const CDirect3D& engine, Generation generation, binmesh::File& file,
                  std::string& error);

// A texture-set name as the file's texture field holds it: its last path
// component with everything from its first '.' (not the first character)
// replaced by ".RAW", cut so that it ends in a NUL within the field.
std::string RawTextureName(const std::string& textureName);

}  // namespace rawmesh
