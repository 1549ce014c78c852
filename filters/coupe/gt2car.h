// The records of a Gran Turismo 2 car model file (.cdo, .cno): meshes of
// 16-bit fixed-point vertices and four kinds of polygons that refer to
// their vertices by 8-bit indices.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gt2car {

constexpr size_t kMeshCountOffset = 2152;
constexpr size_t kMeshesOffset = 2180;
constexpr size_t kMeshHeaderSize = 80;
constexpr size_t kVertexSize = 8;
constexpr size_t kRecordSize = 4;  // the N records, not used
constexpr size_t kPlainPolygonSize = 16;
constexpr size_t kTexturedPolygonSize = 28;

struct Vertex {
    int16_t x = 0, y = 0, z = 0;
};

using Triangle = std::array<uint8_t, 3>;
using Quad = std::array<uint8_t, 4>;

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<Triangle> plainTriangles, texturedTriangles;
    std::vector<Quad> plainQuads, texturedQuads;
};

// The faces a mesh gives: one per triangle, two per quad.
inline size_t FaceCount(const Mesh& mesh) {
    return mesh.plainTriangles.size() + 2 * mesh.plainQuads.size() + mesh.texturedTriangles.size() +
           2 * mesh.texturedQuads.size();
}

struct File {
    std::vector<Mesh> meshes;
};

}  // namespace gt2car
