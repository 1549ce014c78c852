// The RenderWare model stream of Grand Theft Auto (.dff) as plain records,
// in the file's own axes.  The stream is a tree of chunks: a 12-byte header
// (id, payload size, library stamp) and a payload holding the chunk's data
// and its children.  All numbers are little-endian.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rwstream {

constexpr size_t HEADER_SIZE = 12;
constexpr size_t FRAME_RECORD_SIZE = 56;

enum ChunkId : uint32_t {
    ID_DATA = 0x01,
    ID_STRING = 0x02,
    ID_EXTENSION = 0x03,
    ID_TEXTURE = 0x06,
    ID_MATERIAL = 0x07,
    ID_MATERIAL_LIST = 0x08,
    ID_FRAME_LIST = 0x0E,
    ID_GEOMETRY = 0x0F,
    ID_CLUMP = 0x10,
    ID_ATOMIC = 0x14,
    ID_GEOMETRY_LIST = 0x1A,
    ID_MORPH = 0x105,
    ID_BONE_DATA = 0x11E,
    ID_USER_DATA = 0x11F,
    ID_MATERIAL_EFFECTS = 0x120,
    ID_MATERIAL_SPLIT = 0x50E,
    ID_FRAME_NAME = 0x0253F2FE,
};

// The two library stamps the writer puts in every header.
constexpr uint32_t STAMP_GTA3 = 0x0800FFFF;
constexpr uint32_t STAMP_VICE_CITY = 0x0C02FFFF;
// Geometries of this stamp family (upper 16 bits) carry no surface floats.
constexpr uint32_t STAMP_NO_SURFACE = 0x1003;

enum class Mode { Gta3, ViceCity };

// Geometry flags.
constexpr uint32_t GEO_TEXTURED = 0x04;
constexpr uint32_t GEO_TEXTURED2 = 0x80;  // two texture-coordinate sets
constexpr uint32_t GEO_PRELIT = 0x08;
constexpr uint32_t GEO_NORMALS = 0x10;
constexpr uint32_t GEO_WRITTEN_FLAGS = 0x10074;

// The texture-coordinate sets a geometry's data holds: the count in bits
// 16-23 of its flags, or where that count is 0, one for GEO_TEXTURED, else
// two for GEO_TEXTURED2, else none.
constexpr uint32_t TexCoordSets(uint32_t flags) {
    const uint32_t counted = (flags >> 16) & 0xFF;
    if (counted != 0) return counted;
    if (flags & GEO_TEXTURED) return 1;
    return (flags & GEO_TEXTURED2) ? 2 : 0;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// How a frame's Extension names it.
enum class NameKind {
    Empty,  // the Extension holds nothing (the writer's nameless frame)
    None,   // no Extension, or one without a name chunk
    Named,  // a Frame Name or User Data chunk
};

struct Frame {
    float rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // rows X, Y, Z axis
    Vec3 position;
    int32_t parent = -1;  // frame index, -1 for a root
    NameKind nameKind = NameKind::Empty;
    // Named: a Frame Name's text, or a User Data's two parts joined by "::".
    // The writer writes a name holding ':' as User Data.
    std::string name;
};

struct Texture {
    std::string name;  // without extension, as in the file
    std::string mask;  // "" for none
};

struct Material {
    uint8_t colour[4] = {255, 255, 255, 255};  // R, G, B, A
    float specular = 0;
    std::optional<Texture> texture;
    // The Material Effects' environment map (written in Vice City mode only).
    std::optional<Texture> reflection;
    float reflectionCoefficient = 1.0f;
};

struct Triangle {
    uint16_t a = 0, b = 0, material = 0, c = 0;
};

struct SplitMesh {
    uint32_t material = 0;          // position in the geometry's material list
    std::vector<uint32_t> indices;  // lists: three per triangle, corners 1, 0, 2
};

struct Geometry {
    uint32_t flags = GEO_WRITTEN_FLAGS;  // as read; the writer writes GEO_WRITTEN_FLAGS
    std::vector<float> uvs;              // u, v per vertex of the first set; empty when the file has none
    std::vector<Triangle> triangles;
    float sphere[4] = {0, 0, 0, 0};  // centre x, y, z, radius
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // empty when the file has none
    std::vector<Material> materials;
    uint32_t splitType = 0;  // 0 triangle lists, else strips
    std::vector<SplitMesh> split;
};

struct Atomic {
    uint32_t frame = 0;
    uint32_t geometry = 0;
};

struct Clump {
    Mode mode = Mode::Gta3;
    std::vector<Frame> frames;
    std::vector<Geometry> geometries;
    std::vector<Atomic> atomics;
};

}  // namespace rwstream
