// The records of a TOCA Race Driver 3 model file (.p3d, magic "CP3D") as the
// importer uses them: the texture directory's names and every mesh met on
// the walk of the node tree, with the world transform of its node.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/types.h"

namespace p3d {

// Record sizes and fixed places of the layout.
constexpr size_t kHeaderSize = 144;
constexpr size_t kSecondHeaderSize = 32;
constexpr size_t kRootNodeOffset = 176;
constexpr size_t kDirectorySize = 56;
constexpr size_t kNodeSize = 336;
constexpr size_t kMeshEntrySize = 192;
constexpr size_t kMeshHeaderSize = 208;
constexpr size_t kStripGroupSize = 20;
constexpr size_t kMaterialBlockSize = 560;
constexpr size_t kRangeBlockSize = 16;
constexpr size_t kReferenceSize = 12;
constexpr size_t kVertexSize = 36;
constexpr size_t kTextureNameSize = 8;

struct Vertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    float u = 0, v = 0;
};

// A run of triangle-strip indices drawn with one texture ("" untextured).
struct StripGroup {
    std::string texture;
    uint32_t first = 0;
    uint32_t count = 0;
};

struct Mesh {
    uint32_t flags = 0;     // the mesh entry's flags word (names the object)
    bool mirrored = false;  // sign bit of the entry's mirror word
    tMATRIX world = {};     // the node's local matrix times its parents'
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<StripGroup> groups;
};

struct File {
    std::vector<std::string> textures;  // directory order, at most 8 characters each
    std::vector<Mesh> meshes;           // in the order of the walk
};

}  // namespace p3d
