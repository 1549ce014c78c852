// The Ultimate Ride chunk file as plain records.  A file is an 8-byte header
// (magic, kind word) and a tree of chunks, each a 4-character id, a u32
// payload size and a u16 word.  The records keep what the file says in file
// order: the containers that only group chunks ("MHIE", "MATR", "GFRG") are
// flattened into the node they belong to, a "GFRG" leaves a fragment mark
// where it began, and "HLEV" / "MSSK" nodes become child records.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace ridefile {

constexpr size_t HEADER_SIZE = 8;
constexpr size_t CHUNK_HEADER_SIZE = 10;
constexpr uint32_t KIND_MESH_ONLY = 128;
constexpr uint32_t KIND_HIERARCHY = 2;
// The payload size the writer puts first; on reading it marks a broken file.
constexpr uint32_t SIZE_PLACEHOLDER = 0xFFFFFFFF;
constexpr size_t MATERIAL_BLOCK_FLOATS = 17;  // diffuse, ambient, specular, emissive, power
constexpr size_t MAX_TEXTURE_NAMES = 4;
constexpr size_t MAX_TEXTURE_NAME_CHARS = 127;
// Counts are u16.
constexpr size_t MAX_COUNT = 0xFFFF;
// Nesting deeper than this is refused (every level costs the reader a frame).
constexpr int MAX_DEPTH = 200;

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
// A texture coordinate as the file keeps it: w = 1 - V of the scene.
struct Vec2 {
    float u = 0, w = 0;
};
struct Triangle {
    std::array<uint16_t, 3> index = {0, 0, 0};
};
using Matrix = std::array<float, 16>;
Matrix IdentityMatrix();

// "MBAS": the colour block (D3DMATERIAL7 layout) and its texture file names.
struct MaterialBlock {
    std::array<float, MATERIAL_BLOCK_FLOATS> block = {};
    std::vector<std::string> textures;  // at most MAX_TEXTURE_NAMES
};

// One chunk of a node, in file order.
struct NameStep {  // "NNAM"
    std::string name;
};
struct MatrixStep {  // "HTRN"
    Matrix matrix = IdentityMatrix();
};
// A "GFRG" begins.  A fragment the file ends inside of is cut: its chunks
// are left out (unless all that was lost is a chunk the reader skips, such
// as its closing "GLMP").
struct FragmentStep {
    bool cut = false;
};
struct PositionsStep {  // "GVER"
    std::vector<Vec3> positions;
};
struct NormalsStep {  // "NVER"
    std::vector<Vec3> normals;
};
struct TexCoordsStep {  // "TVER"
    std::vector<Vec2> coords;
};
struct MaterialStep {  // "MBAS"
    MaterialBlock material;
};
struct VertexTrianglesStep {  // "GIND"
    std::vector<Triangle> triangles;
};
struct NormalTrianglesStep {  // "NIND"
    std::vector<Triangle> triangles;
};
struct TextureTrianglesStep {  // "TIND": a stored word, then the triangles
    uint16_t word = 0;
    std::vector<Triangle> triangles;
};
struct ChildStep {  // "HLEV" or "MSSK": the node's child with this index
    size_t child = 0;
};

using Step = std::variant<NameStep, MatrixStep, FragmentStep, PositionsStep, NormalsStep, TexCoordsStep, MaterialStep,
                          VertexTrianglesStep, NormalTrianglesStep, TextureTrianglesStep, ChildStep>;

struct Node {
    std::vector<Step> steps;
    std::vector<Node> children;  // named by the ChildSteps, in file order
    bool cut = false;            // the file ends inside the node's chunks
};

struct File {
    uint32_t kind = KIND_HIERARCHY;
    // The top level's chunks sit inside one "MHIE" (how hierarchy files are
    // written).
    bool hierarchyContainer = false;
    Node top;
    // What of the file's bytes was not read, a line each: where the file
    // ends inside a chunk, or bytes after the last chunk too few for a
    // chunk header.  Empty for a file read to its end.
    std::vector<std::string> leftOut;
};

}  // namespace ridefile
