// Random meshes for checking a fast path against the plain rule bit for
// bit: mostly ordinary triangles, with faces that share corners or have no
// area, tiny and huge edges, corners outside the vertex table and, where
// asked for, positions that are infinite or not a number.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "dravel/object.h"

namespace qltest {

inline tObject RandomMesh(uint32_t seed, int vertexCount, int faceCount, bool nonFinite) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> pick(0, vertexCount - 1), kind(0, 99);
    tObject o("Random", vertexCount, faceCount);
    for (int i = 0; i < vertexCount; ++i) {
        tPOINT p = {unit(random) * 10, unit(random) * 10, unit(random) * 10};
        const int k = kind(random);
        if (k < 3) p = p * 1e-21f;           // edges whose squares underflow
        if (k >= 3 && k < 5) p = p * 2e37f;  // edges whose squares overflow
        if (k == 5) p.y = p.x;               // repeated values: right and straight angles
        if (nonFinite && k == 6) p.x = std::numeric_limits<float>::quiet_NaN();
        if (nonFinite && k == 7) p.z = -std::numeric_limits<float>::infinity();
        o.vertices.items[i].MakeVertex(p, {unit(random), 0, 0});
        o.vertices.items[i].flags = DWORD(kind(random) & EF_STATES);
    }
    // Some runs of vertices on one line, for faces without area.
    for (int i = 0; i + 2 < vertexCount; i += 37) {
        const tPOINT a = o.vertices.items[i].position;
        o.vertices.items[i + 1].position = a * 2.0f;
        o.vertices.items[i + 2].position = a * 3.0f;
    }
    for (int f = 0; f < faceCount; ++f) {
        int c[3] = {pick(random), pick(random), pick(random)};
        const int k = kind(random);
        if (k < 4) c[1] = c[0];                                 // two corners on one vertex
        if (k == 4) c[2] = vertexCount + k;                     // a corner outside the table
        if (k == 5) c[0] = -1;                                  // a negative corner
        if (k >= 6 && k < 9) c[1] = c[0] + 1, c[2] = c[0] + 2;  // maybe along a line
        if (c[1] >= vertexCount) c[1] = c[0];
        if (c[2] >= vertexCount && k != 4) c[2] = c[0];
        o.faces.items[f].MakeFace(c[0], c[1], c[2]);
    }
    return o;
}

// Every vertex of `actual` has the bits of `expected`'s normal and its flags.
inline void ExpectSameNormalsBitForBit(const tObject& expected, const tObject& actual) {
    ASSERT_EQ(actual.vertices.count, expected.vertices.count);
    int differing = 0;
    for (int i = 0; i < expected.vertices.count; ++i) {
        const tNormalVertex &e = expected.vertices.items[i], &a = actual.vertices.items[i];
        if (std::memcmp(&e.normal, &a.normal, sizeof e.normal) != 0 || e.flags != a.flags) {
            if (++differing <= 5)
                ADD_FAILURE() << "vertex " << i << ": (" << a.normal.x << ", " << a.normal.y << ", " << a.normal.z
                              << ") flags " << a.flags << ", expected (" << e.normal.x << ", " << e.normal.y << ", "
                              << e.normal.z << ") flags " << e.flags;
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace qltest
