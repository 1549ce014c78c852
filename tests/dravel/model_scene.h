// Scenes built in code and an exact comparison of object sets.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dravel/objectset.h"

namespace model {

// A quad (two faces) named `name`, shifted by dx, with distinct UVs,
// materials and misc values.
inline tObject Quad(const char* name, float dx, int material = 0) {
    // Four vertices and two faces are allocated here, so the loops below must stay within 4 and 2.
    tObject o(name, 4, 2);
    const tPOINT p[4] = {{dx, 0, 0}, {dx + 1, 0, 0}, {dx + 1, 1, 0}, {dx, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        o.vertices.items[i].MakeVertex(p[i], {0, 0, 1});
        // The slot and the value both follow i, so vertex 3 holds 103 in slot 3. A vertex or slot
        // that ends up in the wrong place shows as a byte difference in ExpectSameObject.
        o.vertices.items[i].SetMiscFlag(i % 4, 100 + i);
    }
    o.faces.items[0].MakeFace(0, 1, 2);
    // Both faces use the diagonal 0-2, so they share two vertices and still keep UVs per corner.
    o.faces.items[1].MakeFace(0, 2, 3);
    for (int f = 0; f < 2; ++f) {
        tFace& face = o.faces.items[f];
        face.materialIndex = material + f;
        face.renderFlags = f ? 32 : 0;
        face.extra2[2] = 7 + f;
        for (int c = 0; c < 3; ++c) {
            // Adding f separates the faces in u: corner 2 gets about 0.3 on face 0 and 1.3 on face
            // 1. The v values are the same on both.
            face.u[c] = 0.1f * (c + 1) + f;
            face.v[c] = 0.2f * (c + 1);
        }
    }
    SetMatrixPosition(o.matrix, {dx, 0, 0});
    o.SetMiscFlag(2, 42);
    o.visual.presetId = 1;
    o.SetFlag(AF_PRESET_EDITABLE);
    o.visual.prePass = 3;
    o.UpdateBox();
    return o;
}

// Everything the scene keeps except the work flags and the built blocks.
inline void ExpectSameObject(const tObject& a, const tObject& b) {
    EXPECT_STREQ(a.name, b.name);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(0, std::memcmp(a.miscFlags, b.miscFlags, sizeof(a.miscFlags)));
    // Comparing bytes allows no tolerance: a float that differs in its last bit fails, and so does
    // 0 against -0.
    EXPECT_EQ(0, std::memcmp(&a.matrix, &b.matrix, sizeof(a.matrix)));
    EXPECT_EQ(0, std::memcmp(&a.visual, &b.visual, sizeof(a.visual)));
    // The fatal check leaves this function on a mismatch, so the loop cannot read past the shorter
    // table. The calling test carries on.
    ASSERT_EQ(a.vertices.count, b.vertices.count);
    for (int i = 0; i < a.vertices.count; ++i) {
        const tNormalVertex &x = a.vertices.items[i], &y = b.vertices.items[i];
        EXPECT_EQ(x.flags, y.flags);
        EXPECT_EQ(0, std::memcmp(x.miscFlags, y.miscFlags, sizeof(x.miscFlags)));
        EXPECT_EQ(0, std::memcmp(&x.position, &y.position, sizeof(tPOINT)));
        EXPECT_EQ(0, std::memcmp(&x.normal, &y.normal, sizeof(tPOINT)));
    }
    ASSERT_EQ(a.faces.count, b.faces.count);
    for (int i = 0; i < a.faces.count; ++i) {
        const tFace &x = a.faces.items[i], &y = b.faces.items[i];
        EXPECT_EQ(x.flags, y.flags);
        EXPECT_EQ(0, std::memcmp(x.miscFlags, y.miscFlags, sizeof(x.miscFlags)));
        EXPECT_EQ(0, std::memcmp(x.vertexIndex, y.vertexIndex, sizeof(x.vertexIndex)));
        EXPECT_EQ(0, std::memcmp(x.u, y.u, sizeof(x.u)));
        EXPECT_EQ(0, std::memcmp(x.v, y.v, sizeof(x.v)));
        EXPECT_EQ(x.materialIndex, y.materialIndex);
        EXPECT_EQ(x.extra, y.extra);
        EXPECT_EQ(x.renderFlags, y.renderFlags);
        EXPECT_EQ(0, std::memcmp(x.renderWords, y.renderWords, sizeof(x.renderWords)));
        EXPECT_EQ(0, std::memcmp(x.extra2, y.extra2, sizeof(x.extra2)));
    }
}

// The counts are compared before any object is touched, which keeps the index valid in both sets.
// The scratch words of the set are not compared.
inline void ExpectSameSet(const tObjectSet& a, const tObjectSet& b) {
    ASSERT_EQ(a.count, b.count);
    for (int i = 0; i < a.count; ++i) {
        // The trace adds the object's index to failures reported inside ExpectSameObject, which
        // sees no index itself.
        SCOPED_TRACE("object " + std::to_string(i));
        ExpectSameObject(a.objects[i], b.objects[i]);
    }
}

}  // namespace model
