// The records of a Test Drive 6 .dat model: a 96-byte header, 16-bit
// triangle indices and 32-byte vertex records.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "filtercommon/read_result.h"

namespace td6 {

constexpr size_t kHeaderSize = 96;
constexpr size_t kVertexSize = 32;
constexpr float kScale = 300.0f;  // file positions are model positions times this

// x, y, z (times 300), normal x, y, z, u, v (1 - the model's v).
using Vertex = std::array<float, 8>;
using Triangle = std::array<uint16_t, 3>;

struct Model {
    std::vector<Triangle> triangles;
    std::vector<Vertex> vertices;
};

using ReadResult = filterkit::ReadResult<Model>;

// Refused: a file shorter than its header, index or vertex block, a vertex
// block offset inside the header or index block, an index outside the
// vertices, no triangle.
ReadResult ReadModel(std::span<const uint8_t> bytes);

// False with `error` for more vertices than 16-bit indices reach or an index
// outside the vertices.
bool WriteModel(const Model& model, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace td6
