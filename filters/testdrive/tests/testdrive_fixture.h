// Test Drive 6 model files built by hand for testdrive.qlf's tests.
#pragma once
#include <array>

#include "support/filter_harness.h"

namespace testdrivetest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;
using qltest::U32;

// Takes the number of indices, not of triangles: 6 for the quad, which puts the vertex block at 96
// + 12 = 108.
inline Bytes Header(uint32_t vertices, uint32_t indices) {
    const uint32_t offset = 96 + 2 * indices;
    Bytes out;
    for (uint32_t w : {260u,   1u, vertices, 0x44336518u, 0u,       0u, 0u,       0u,      0u,     0u,  0u, 64u,
                       offset, 0u, 0u,       0u,          0x10000u, 0u, vertices, indices, offset, 96u, 0u, 0u})
        out = Cat({out, U32(w)});
    return out;
}

// Takes the values as the file holds them: positions already times 300, v already turned to 1 - v.
inline Bytes Record(std::array<float, 3> p, std::array<float, 3> n, float u, float v) {
    return Cat({F32(p[0]), F32(p[1]), F32(p[2]), F32(n[0]), F32(n[1]), F32(n[2]), F32(u), F32(v)});
}

// Two triangles over four vertices: (0,1,2) and (0,2,3).
inline Bytes QuadFile() {
    // The size is 96 + 12 + 4 * 32 = 236 bytes. The third record's 600, 0, 1200 is the scene's 2,
    // 0, 4.
    return Cat({Header(4, 6), U16(0), U16(1), U16(2), U16(0), U16(2), U16(3), Record({0, 0, 0}, {0, 1, 0}, 0, 1),
                Record({600, 0, 0}, {0, 1, 0}, 1, 1), Record({600, 0, 1200}, {0, 1, 0}, 1, 0.5f),
                Record({0, 450, 1200}, {0, 1, 0}, 0, 0.5f)});
}

}  // namespace testdrivetest
