// One mesh of a Hot Pursuit 2 geometry file (.o), little-endian, at the
// offset its index line gives: V vertex records of ten floats (x, y, z, not
// used, normal x, y, z, not used, u, v), one word not used, I 16-bit vertex
// indices forming one triangle strip.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "filtercommon/read_result.h"
#include "interceptor/hp2_index.h"

namespace hp2 {

struct Vertex {
    float position[3] = {0, 0, 0};
    float normal[3] = {0, 0, 0};
    float u = 0, v = 0;
};

struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> strip;
    uint32_t faces = 0;  // the index line's face count F
};

using ReadResult = filterkit::ReadResult<std::vector<Mesh>>;

// Every mesh of the index from the geometry bytes; a mesh whose data runs
// past the end or whose strip names a vertex past its vertex list refuses
// the whole file.
ReadResult ReadMeshes(std::span<const uint8_t> geometry, const std::vector<IndexLine>& index);

// The strip's triangles, in order: for j = 0 .. I - 3 the window (i[j],
// i[j + 1], i[j + 2]), windows with two equal indices skipped, those at an
// odd j reversed.
std::vector<std::array<int, 3>> DecodeStrip(const std::vector<uint16_t>& strip);

// The size of a mesh's face table: the index line's face count, which the
// decoded triangles fill in order (the rest keep a new face's defaults).
// A count past the strip's windows (I - 2) is held to them, since no
// triangle can fill a face beyond; a strip that gives more triangles than
// the count grows the table to hold them all.
size_t FaceTableSize(const Mesh& mesh, size_t triangles);

}  // namespace hp2
