// The vehicle's collision file (_BOUND.bnd): a text of blank-separated
// tokens with the vertex and polygon counts, "v" lines of three coordinates
// and "tri" or "quad" entries, in the file's own axes and corner order.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filtercommon/read_result.h"

namespace pkg {

struct Bound {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<uint32_t, 3>> triangles;  // a quad (a, b, c, d) is (a, b, c) and (a, c, d)
};

// The kinds of answer: a refusal because the "verts:" or "polys:" count is
// missing or below 1 is told apart from the other refusals.
enum class BoundKind { plain, countMissing };

using BoundResult = filterkit::ReadResult<Bound, BoundKind>;

// Reads the counts up to the first "v", the vertices, then up to the
// polygon count of entries until the end of the text.  Coordinates cut
// short and corners beyond the vertices refuse the file.
BoundResult ReadBound(std::string_view text);

// The file as the game's tools write it.
std::string WriteBound(const Bound& bound);

}  // namespace pkg
