// Grand Theft Auto collision files (.col) as plain records: a sequence of
// collision models, each a 4-character tag, a u32 size counting the bytes
// after it, a 24-byte name, bounds, spheres, a list that must be empty,
// boxes and a triangle mesh.  Only the names and meshes are kept.  There is
// no writer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "filtercommon/read_result.h"

namespace colfile {

constexpr size_t NAME_SIZE = 24;

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Face {
    uint32_t a = 0, b = 0, c = 0;
    uint32_t surface = 0;
};

struct Model {
    std::string name;
    std::vector<Vec3> vertices;  // in the file's axes
    std::vector<Face> faces;
};

// The kinds of answer: the read stopped at a model whose second list is not
// empty; the models before it are kept.
enum class ReadKind { plain, unknownFloodIn };

using ReadResult = filterkit::ReadResult<std::vector<Model>, ReadKind>;

// Every model must lie inside the file and its counts inside the model; a
// face corner must name a vertex of its model.  After the last model only
// zero bytes may follow.  Damage in the first model refuses the file with a
// reason; damage after whole models ends the reading there: they are kept,
// and a note says where the rest was left out.
ReadResult ReadCollisionFile(std::span<const uint8_t> bytes);

}  // namespace colfile
