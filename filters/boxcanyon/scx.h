// The records of an Invictus scene file (.scx, magic "INVO", versions 3 and
// 4) and of its texture list, the ".tex" text file beside it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scx {

struct Vertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    float u = 0, v = 0;
};

// Three vertex indices as the file lists them.
struct Triangle {
    uint32_t a = 0, b = 0, c = 0;
};

// Version 3: one mesh after its material record.
struct MeshV3 {
    int16_t primary = -1;  // texture numbers, negative = none
    int16_t reflection = -1;
    std::string material;  // the record's material name
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
};

// Version 4: one chunk that the import uses, in file order.
struct ChunkV4 {
    enum Kind { Material, Vertices, Faces, Unknown };
    Kind kind = Unknown;
    uint32_t type = 0;
    // Material: the texture numbers and name its records give.
    bool hasRecords = false;
    std::optional<uint32_t> primary, reflection, fourth;
    std::string name;
    int unsupportedTextures = 0;  // class-6 records of other kinds
    // Vertices: positions, normals and the first coordinate set.
    std::vector<Vertex> vertices;
    bool hasCoordinates = false;
    // Faces: indices of the latest vertex chunk.
    std::vector<Triangle> triangles;
};

// Why a read stopped before the end, after meshes or chunks it kept: a
// headline and its cause.
struct Stop {
    std::string what, why;
};

struct File {
    uint32_t version = 0;
    std::vector<MeshV3> meshes;   // version 3
    std::vector<ChunkV4> chunks;  // version 4: material, vertex, face and unknown chunks
    // Set when damage ended the read: what came before it is kept.
    std::optional<Stop> stopped{};
};

}  // namespace scx
