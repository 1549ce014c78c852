// The records of a Racer .dof object file: a material list and geometry
// blocks, each block using one material of the list.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dof {

struct Material {
    std::string name;     // "MHDR" name string
    std::string klass;    // "MHDR" class string
    std::string texture;  // "MTEX" last name; "" without the chunk
    // "MCOL": ambient, diffuse, specular, emission (r, g, b, a each), shininess.
    std::array<float, 17> colours{};
    uint32_t alphaKind = 0;  // second value of "MTRA"
    uint32_t flags = 1;      // "MCFL"; 1 when the chunk is missing
};

struct Block {
    uint32_t material = 0;  // index into the file's materials ("GHDR")
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;  // empty, or one per position
    std::vector<std::array<float, 2>> uvs;      // stored u, v; empty, or one per position
    std::vector<std::array<uint16_t, 3>> triangles;
};

struct File {
    std::vector<Material> materials;
    std::vector<Block> blocks;
};

// A block holds at most this many vertices (its indices are 16-bit).
constexpr size_t kMaxBlockVertices = 65535;

}  // namespace dof
