/*
 * Holds the per-generation choices of header size, tag and triangle flag, and turns index data
 * into triangles.
 */
#include "paddock/mts.h"

namespace mts {

size_t HeaderSize(Generation g) { return g == Generation::V410 ? HEADER_SIZE_410 : HEADER_SIZE_401; }

const char* Tag(Generation g) { return g == Generation::V410 ? TAG_410 : TAG_401; }

bool IsTriangleList(const Model& model, const Part& part, Generation g) {
    if (g == Generation::V410) return (model.headerFlags & HEADER_TRIANGLE_LISTS) != 0;
    return (part.partFlags & PART_TRIANGLE_LIST) != 0;
}

std::vector<Triangle> PartTriangles(const std::vector<uint16_t>& indices, bool triangleList) {
    std::vector<Triangle> out;
    if (triangleList) {
        out.reserve(indices.size() / 3);
        // One or two leftover numbers are dropped.
        for (size_t i = 0; i + 3 <= indices.size(); i += 3)
            out.push_back({{indices[i], indices[i + 1], indices[i + 2]}, true});
        return out;
    }
    for (size_t i = 0; i + 3 <= indices.size(); ++i) {
        const uint16_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Dropped windows still count towards the parity: 0 1 2 2 3 4 gives 0 1 2 reversed at
        // place 0 and 2 3 4 unreversed at place 3.
        if (a != b && b != c && a != c) out.push_back({{a, b, c}, i % 2 == 0});
    }
    return out;
}

}  // namespace mts
