// Re-Volt mesh files (.prm): meshes stored back to back, little-endian, no
// header.  A mesh is two 16-bit counts, its 60-byte polygons, then its
// 24-byte vertices.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "filtercommon/read_result.h"

namespace prm {

constexpr uint16_t POLY_QUAD = 0x001;
constexpr uint16_t POLY_TWO_SIDED = 0x002;
constexpr uint16_t POLY_BIT4 = 0x004;
constexpr uint16_t POLY_LIGHTMAP = 0x100;
constexpr uint16_t POLY_BIT400 = 0x400;
constexpr uint16_t UNTEXTURED_PAGE = 0xFFFF;
// Pages that own materials: two map bytes each in a 256-byte map.
constexpr int PAGE_COUNT = 128;

constexpr size_t POLYGON_SIZE = 60;
constexpr size_t VERTEX_SIZE = 24;

struct Polygon {
    uint16_t type = 0;
    uint16_t page = UNTEXTURED_PAGE;
    uint16_t corner[4] = {0, 0, 0, 0};
    uint32_t colour[4] = {0, 0, 0, 0};  // 0xAARRGGBB
    float u[4] = {0, 0, 0, 0};
    float v[4] = {0, 0, 0, 0};
};

struct Vertex {
    float position[3] = {0, 0, 0};
    float normal[3] = {0, 0, 0};
};

struct Mesh {
    std::vector<Polygon> polygons;
    std::vector<Vertex> vertices;
};

using ReadResult = filterkit::ReadResult<std::vector<Mesh>>;

// Every mesh of the file.  Refused: an empty file, a mesh cut short, a
// corner past its mesh's vertex count, a texture page outside the page map.
ReadResult ReadPrm(std::span<const uint8_t> bytes);

// Appends one mesh.  False (nothing appended) when a count does not fit 16
// bits or a corner lies outside the vertex table.
bool WritePrmMesh(const Mesh& mesh, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace prm
