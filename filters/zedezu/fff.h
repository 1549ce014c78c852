// FFF meshes of Zedezu vehicle parts as plain records.
//
// A file is a flat run of chunks (an id of four characters, a u32 payload
// size, the payload).  The containers "FFF", "LOD ", "TRIS", "LINS" and
// "SPRS" only announce the chunks that follow them.  Positions, normals and
// texture coordinates are in file units and axes; the scene adapter turns
// them into scene units.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fff {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};
struct Vec2 {
    float u = 0, v = 0;
    bool operator==(const Vec2&) const = default;
};

// A "TEX" or "TEXM" chunk with a name: mode word and the name as stored.
struct Texture {
    uint32_t mode = 0;
    std::string name;
    bool operator==(const Texture&) const = default;
};

// One triangle: per corner its position index and texture-coordinate index,
// and the fourth word of its first corner entry.
struct Triangle {
    uint32_t position[3] = {0, 0, 0};
    uint32_t uv[3] = {0, 0, 0};
    uint32_t word = 0;
    bool operator==(const Triangle&) const = default;
};

// Triangles read under one state: the current texture chunk (index into
// Mesh::textures, -1 before the first one), blend and environment value.
struct Run {
    int texture = -1;
    uint32_t blend = 0;
    uint32_t env = 0;
    std::vector<Triangle> triangles;
    bool operator==(const Run&) const = default;
};

// A "RELP" record: a vertex placed on a face (a, b, c) of the physics model.
struct Placement {
    uint32_t a = 0, b = 0, c = 0;
    float s = 0, t = 0, w = 0;
    uint32_t vertex = 0;
    bool operator==(const Placement&) const = default;
};

struct Mesh {
    bool hasFlag = false;
    uint32_t flag = 0;
    std::vector<Vec3> positions;
    // One per position after the corner tables assigned them; empty when the
    // file has no "NRML" of the position count.
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> colours;
    std::vector<Placement> placements;
    std::vector<Texture> textures;
    std::vector<Run> runs;
    bool operator==(const Mesh&) const = default;
};

// Chunk ids as four bytes.
constexpr char kFff[4] = {'F', 'F', 'F', 0};
constexpr char kLod[4] = {'L', 'O', 'D', ' '};

// The scale of a file unit in scene units.
constexpr float kUnit = 0.01526f;
// Mode words of "TEX".
constexpr uint32_t kModeOpaque = 0x50505;
constexpr uint32_t kModeAdditive = 0x80000000u;
// Triangles per "TRIS" group written.
constexpr size_t kGroupTriangles = 100;

}  // namespace fff
