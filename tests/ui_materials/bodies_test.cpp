// The preview's test bodies: vertex counts, the given points, normals and
// texture coordinates, and every triangle facing outwards.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/view/material_bodies.h"

namespace {

constexpr float kPi = 3.14159265f;

tPOINT Sub(tPOINT a, tPOINT b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
tPOINT Cross(tPOINT a, tPOINT b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(tPOINT a, tPOINT b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Triangles with an area turn their front side towards the outside:
// (b - a) x (c - a) points away from the body's centre.
void ExpectOutwards(const std::vector<tBlockVertex>& v) {
    ASSERT_EQ(v.size() % 3, 0u);
    for (size_t t = 0; t < v.size(); t += 3) {
        const tPOINT n = Cross(Sub(v[t + 1].position, v[t].position), Sub(v[t + 2].position, v[t].position));
        if (Dot(n, n) < 1e-10f) continue;
        const tPOINT c = {(v[t].position.x + v[t + 1].position.x + v[t + 2].position.x) / 3,
                          (v[t].position.y + v[t + 1].position.y + v[t + 2].position.y) / 3,
                          (v[t].position.z + v[t + 1].position.z + v[t + 2].position.z) / 3};
        EXPECT_GT(Dot(n, c), 0.0f) << "triangle " << t / 3;
    }
}

void ExpectNear(tPOINT a, tPOINT b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(MaterialBodies, SphereCellsFromTheBottomUp) {
    const std::vector<tBlockVertex> v = qlm::BuildSphereBody();
    ASSERT_EQ(v.size(), 6144u);
    for (const tBlockVertex& p : v) {
        EXPECT_NEAR(Dot(p.position, p.position), 1.0f, 1e-5f);
        ExpectNear(p.normal, p.position);
        EXPECT_GE(p.u, 0.0f);
        EXPECT_LE(p.u, 2.0f);
        EXPECT_GE(p.v, 0.0f);
        EXPECT_LE(p.v, 1.0f);
        EXPECT_EQ(p.reserved[0], 0u);
        EXPECT_EQ(p.reserved[1], 0u);
    }
    // The first cell: P(0, -16), P(0, -15), P(1, -16) at the bottom pole.
    ExpectNear(v[0].position, {0, -1, 0});
    EXPECT_FLOAT_EQ(v[0].v, 1.0f);
    ExpectNear(v[1].position, {std::cos(15 * kPi / 32), -std::sin(15 * kPi / 32), 0});
    EXPECT_FLOAT_EQ(v[1].v, 31 / 32.0f);
    EXPECT_FLOAT_EQ(v[2].u, 1 / 16.0f);
    // The cell i = 3 of the equator band j = 0: its sixth vertex is P(4, 1).
    const tBlockVertex& p = v[(16 * 32 + 3) * 6 + 5];
    const float lat = kPi / 32, lon = 4 * kPi / 16;
    ExpectNear(p.position, {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)});
    EXPECT_FLOAT_EQ(p.u, 4 / 16.0f);
    EXPECT_FLOAT_EQ(p.v, 15 / 32.0f);
    // The last vertex is the top pole at u = 2.
    ExpectNear(v.back().position, {0, 1, 0});
    EXPECT_FLOAT_EQ(v.back().u, 2.0f);
    EXPECT_FLOAT_EQ(v.back().v, 0.0f);
    ExpectOutwards(v);
}

TEST(MaterialBodies, CylinderSectorsOfTwelveVertices) {
    const std::vector<tBlockVertex> v = qlm::BuildCylinderBody();
    ASSERT_EQ(v.size(), 384u);
    for (int i = 0; i < 32; ++i) {
        const tBlockVertex* s = &v[size_t(i) * 12];
        const float c = std::cos(i * kPi / 16), sn = std::sin(i * kPi / 16);
        // Side: the bottom ring point of the sector's first edge.
        ExpectNear(s[0].position, {c, -1, sn});
        ExpectNear(s[0].normal, {0.7f * c, -0.5f, 0.7f * sn});
        EXPECT_FLOAT_EQ(s[0].u, i / 16.0f);
        EXPECT_FLOAT_EQ(s[0].v, 1.0f);
        ExpectNear(s[1].position, {c, 1, sn});
        ExpectNear(s[1].normal, {0.7f * c, 0.5f, 0.7f * sn});
        EXPECT_FLOAT_EQ(s[1].v, 0.0f);
        for (int k = 6; k < 9; ++k) ExpectNear(s[k].normal, {0, 1, 0});
        for (int k = 9; k < 12; ++k) ExpectNear(s[k].normal, {0, -1, 0});
        ExpectNear(s[7].position, {0, 1, 0});
        ExpectNear(s[11].position, {0, -1, 0});
    }
    ExpectOutwards(v);
}

TEST(MaterialBodies, CubeCornersWithCornerNormals) {
    const std::vector<tBlockVertex> v = qlm::BuildCubeBody();
    ASSERT_EQ(v.size(), 36u);
    for (const tBlockVertex& p : v) {
        for (float c : {p.position.x, p.position.y, p.position.z}) EXPECT_EQ(std::fabs(c), 1.0f);
        ExpectNear(p.normal, {0.6f * p.position.x, 0.6f * p.position.y, 0.6f * p.position.z});
        EXPECT_TRUE(p.u == 0.0f || p.u == 1.0f);
        EXPECT_TRUE(p.v == 0.0f || p.v == 1.0f);
    }
    ExpectOutwards(v);
    EXPECT_TRUE(qlm::BuildMaterialBody(3).empty());
    EXPECT_EQ(qlm::BuildMaterialBody(MATERIAL_BODY_CUBE).size(), 36u);
}

}  // namespace
