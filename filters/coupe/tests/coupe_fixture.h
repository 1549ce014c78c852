// Gran Turismo 2 car files built by hand for coupe.qlf's tests: meshes of
// the four polygon kinds, and the file around them.
#pragma once
#include <algorithm>
#include <array>
#include <vector>

#include "support/filter_harness.h"

namespace coupetest {

using qltest::Bytes;
using qltest::Cat;
using qltest::U16;
using qltest::U32;

inline Bytes Zeros(size_t n) { return Bytes(n, 0); }

struct MeshRecipe {
    std::vector<std::array<int16_t, 3>> vertices;
    // Signed, so that a test can write a negative count. Mesh then writes the count but no record
    // bytes.
    int16_t records = 0;
    std::vector<std::vector<uint8_t>> plainTriangles, plainQuads, texturedTriangles, texturedQuads;
};

inline Bytes Polygons(const std::vector<std::vector<uint8_t>>& polygons, size_t size) {
    Bytes out;
    for (const auto& p : polygons) {
        Bytes record(size, 0xEE);  // texture data and padding are not read
        // A polygon may hold at most `size` bytes, 16 or 28 here; the recipes give only the vertex
        // indices.
        for (size_t i = 0; i < p.size(); ++i) record[i] = p[i];
        out = Cat({out, record});
    }
    return out;
}

inline Bytes Mesh(const MeshRecipe& m) {
    auto count = [](size_t n) { return U16(uint16_t(n)); };
    // An 80-byte header of 16-bit counts: vertices at 0, records at 2, plain triangles at 4, plain
    // quads at 6, textured triangles at 12, textured quads at 14. The tests patch these offsets.
    Bytes out = Cat({count(m.vertices.size()), U16(uint16_t(m.records)), count(m.plainTriangles.size()),
                     count(m.plainQuads.size()), Zeros(4), count(m.texturedTriangles.size()),
                     count(m.texturedQuads.size()), Zeros(64)});
    for (const auto& v : m.vertices)
        out = Cat({out, U16(uint16_t(v[0])), U16(uint16_t(v[1])), U16(uint16_t(v[2])), U16(0)});
    // Each record takes four bytes. Without the max, a count of -1 would turn into a huge size_t.
    out = Cat({out, Zeros(4 * size_t(std::max<int16_t>(m.records, 0))), Polygons(m.plainTriangles, 16),
               Polygons(m.plainQuads, 16), Polygons(m.texturedTriangles, 28), Polygons(m.texturedQuads, 28)});
    return out;
}

inline Bytes CarFile(const std::vector<MeshRecipe>& meshes) {
    // The mesh count stands at byte 2152 and the first mesh starts at 2152 + 4 + 20 + 4 = 2180.
    Bytes out = Cat({Zeros(2152), U32(uint32_t(meshes.size())), Zeros(20), Zeros(4)});
    for (const MeshRecipe& m : meshes) out = Cat({out, Mesh(m)});
    return out;
}

// Each polygon has its own corner order where it can, so a face tells which list it came from.
inline const MeshRecipe kFirst = {
    {{1000, -500, 250}, {0, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}}, 1, {{0, 1, 2}}, {{0, 1, 2, 3}}, {{3, 2, 1}}, {}};
inline const MeshRecipe kSecond = {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, 0, {}, {}, {}, {{0, 1, 2, 3}}};

}  // namespace coupetest
