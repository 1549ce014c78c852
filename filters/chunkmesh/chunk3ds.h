// The 3D Studio chunk file as plain records, in the file's own axes and
// texture space.  Every chunk is a u16 id and a u32 length counting the whole
// chunk, header included; numbers are little-endian, names NUL-terminated.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "filtercommon/list_arena.h"

namespace chunk3ds {

constexpr size_t CHUNK_HEADER_SIZE = 6;
// Names of objects in the format have at most this many characters.
constexpr size_t OBJECT_NAME_CHARS = 10;

enum ChunkId : uint16_t {
    ID_VERSION = 0x0002,
    ID_COLOR_F = 0x0010,
    ID_COLOR_24 = 0x0011,
    ID_LIN_COLOR_24 = 0x0012,
    ID_LIN_COLOR_F = 0x0013,
    ID_PERCENT_I = 0x0030,
    ID_PERCENT_F = 0x0031,
    ID_MASTER_SCALE = 0x0100,
    ID_EDITOR = 0x3D3D,
    ID_MESH_VERSION = 0x3D3E,
    ID_OBJECT = 0x4000,
    ID_TRIMESH = 0x4100,
    ID_VERTICES = 0x4110,
    ID_VERTEX_FLAGS = 0x4111,
    ID_FACES = 0x4120,
    ID_FACE_MATERIAL = 0x4130,
    ID_MAP_COORDS = 0x4140,
    ID_SMOOTHING = 0x4150,
    ID_MAIN = 0x4D4D,
    ID_MAT_NAME = 0xA000,
    ID_MAT_AMBIENT = 0xA010,
    ID_MAT_DIFFUSE = 0xA020,
    ID_MAT_SPECULAR = 0xA030,
    ID_MAT_SHININESS = 0xA040,
    ID_MAT_SHIN_STRENGTH = 0xA041,
    ID_MAT_TRANSPARENCY = 0xA050,
    ID_MAT_TRANS_FALLOFF = 0xA052,
    ID_MAT_REFLECT_BLUR = 0xA053,
    ID_MAT_SELF_ILLUM = 0xA084,
    ID_MAT_TWO_SIDED_FLAG = 0xA08A,  // written without contents
    ID_MAT_ADDITIVE_FLAG = 0xA08C,   // written without contents
    ID_MAT_WIRE_SIZE = 0xA087,
    ID_MAT_SHADING = 0xA100,
    ID_MAT_TEXTURE_MAP = 0xA200,
    ID_MAT_REFLECTION_MAP = 0xA220,
    ID_MAT_BUMP_MAP = 0xA230,
    ID_MAT_MAP_NAME = 0xA300,
    ID_MAT_MAP_TILING = 0xA351,
    ID_MAT_MAP_BLUR = 0xA353,
    ID_MATERIAL = 0xAFFF,
};

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

struct Material {
    std::string name;
    Rgb ambient, diffuse, specular;
    // Percentages, 0-100.
    float shininess = 0;         // 0xA040
    float shinStrength = 0;      // 0xA041
    float transparency = 0;      // 0xA050
    float transFalloff = 0;      // 0xA052
    float reflectBlur = 0;       // 0xA053
    float selfIllumination = 0;  // 0xA084
    // Map file names; empty when the material has no such map.
    std::string textureMap;
    std::string reflectionMap;
    std::string bumpMap;  // read only
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
struct Vec2 {
    float u = 0, v = 0;
};

struct Face {
    uint16_t a = 0, b = 0, c = 0;
    uint16_t flags = 0;
};

// The lists of a mesh; a read file's come from one arena.
template <class T>
using List = filterkit::List<T>;

struct MaterialGroup {
    std::string name;
    List<uint16_t> faces;
};

// One named object's triangle mesh.
struct Mesh {
    std::string name;
    List<Vec3> vertices;
    List<Vec2> uvs;  // empty, or one per vertex
    List<Face> faces;
    std::vector<MaterialGroup> groups;
    List<uint32_t> smoothing;  // empty, or one per face
    // Reader: the number of materials read before this object; a group names
    // one of those.
    size_t materialsBefore = 0;

    Mesh() = default;
    // A mesh whose lists come from `arena`.
    explicit Mesh(const std::shared_ptr<filterkit::ListArena>& arena)
        : vertices(filterkit::ListAllocator<Vec3>(arena)),
          uvs(filterkit::ListAllocator<Vec2>(arena)),
          faces(filterkit::ListAllocator<Face>(arena)),
          smoothing(filterkit::ListAllocator<uint32_t>(arena)) {}
};

struct File {
    std::vector<Material> materials;
    std::vector<Mesh> meshes;
    // Reader: the damaged objects and material entries left out, with why,
    // in file order.
    std::vector<std::string> skipped;
    // Reader: the objects whose mesh has vertices but no faces (the import
    // leaves them out), with where, in file order.
    std::vector<std::string> faceless;
};

}  // namespace chunk3ds
