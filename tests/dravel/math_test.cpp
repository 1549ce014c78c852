// Matrix and vector arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dravel/math.h"
#include "dravel/vertex_normals.h"

namespace {

void ExpectNear(const tPOINT& a, const tPOINT& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

tMATRIX SomeFrame() {
    tMATRIX r, s, m;
    SetRotationMatrix(r, {1, 2, 3}, 0.7f);
    SetIdentityMatrix(s);
    s.m[0][0] = 2.0f;
    s.m[1][1] = 0.5f;
    s.m[2][2] = 3.0f;
    MatrixMultiply(m, s, r);
    SetMatrixPosition(m, {4, -5, 6});
    return m;
}

TEST(Math, InvertGivesIdentityBothWays) {
    tMATRIX m = SomeFrame(), inv, p;
    ASSERT_EQ(MatrixInvert(inv, m), 1);
    for (const auto& [a, b] : {std::pair{&m, &inv}, std::pair{&inv, &m}}) {
        MatrixMultiply(p, *a, *b);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(p.m[r][c], r == c ? 1.0f : 0.0f, 1e-5f);
    }
    // In place.
    tMATRIX same = m;
    ASSERT_EQ(MatrixInvert(same, same), 1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(same.m[r][c], inv.m[r][c], 1e-6f);
}

TEST(Math, SingularMatrixIsRefused) {
    tMATRIX m, out;
    SetIdentityMatrix(m);
    m.m[2][0] = m.m[2][1] = m.m[2][2] = 0.0f;  // flattened Z axis
    EXPECT_EQ(MatrixInvert(out, m), 0);
    EXPECT_TRUE(IsIdentityMatrix(out));
}

TEST(Math, TransformPointUsesRowsAsAxesAndPosition) {
    tMATRIX m;
    SetIdentityMatrix(m);
    SetMatrixXVector(m, {0, 1, 0});   // local X points along scene Y
    SetMatrixYVector(m, {-1, 0, 0});  // local Y along scene -X
    SetMatrixPosition(m, {10, 20, 30});
    tPOINT out;
    TransformPoint(out, {1, 2, 3}, m);
    ExpectNear(out, {10 - 2, 20 + 1, 30 + 3});
    TransformVector(out, {1, 2, 3}, m);
    ExpectNear(out, {-2, 1, 3});
    // Round trip through the inverse; output may alias the input.
    tMATRIX inv;
    MatrixInvert(inv, SomeFrame());
    tPOINT p = {0.3f, -7.0f, 2.5f}, q;
    TransformPoint(q, p, SomeFrame());
    TransformPoint(q, q, inv);
    ExpectNear(q, p);
}

TEST(Math, MultiplyAppliesLeftFirst) {
    tMATRIX move, turn, both;
    SetIdentityMatrix(move);
    SetMatrixPosition(move, {1, 0, 0});
    SetRotationMatrix(turn, {0, 0, 1}, static_cast<float>(M_PI / 2));
    MatrixMultiply(both, move, turn);  // move, then turn
    tPOINT out;
    TransformPoint(out, {0, 0, 0}, both);
    ExpectNear(out, {0, 1, 0});
}

TEST(Math, RotateAroundOriginAndCentre) {
    tPOINT p = {1, 0, 0};
    RotateAround(p, {0, 0, 1}, static_cast<float>(M_PI / 2), nullptr);
    ExpectNear(p, {0, 1, 0});  // counter-clockwise about +Z

    tPOINT q = {3, 2, 5};
    tPOINT centre = {2, 2, 0};
    RotateAround(q, {0, 0, 2}, static_cast<float>(M_PI), &centre);
    ExpectNear(q, {1, 2, 5});

    tPOINT r = {1, 2, 3};
    RotateAround(r, {0, 0, 0}, 1.0f, nullptr);  // no axis: unchanged
    ExpectNear(r, {1, 2, 3});

    // A full turn about a skew axis returns the point; length is kept.
    tPOINT s = {1, -2, 0.5f}, c = {0.25f, 1, -1};
    float before = Dist3D(s, c);
    RotateAround(s, {1, 1, 1}, 1.2f, &c);
    EXPECT_NEAR(Dist3D(s, c), before, 1e-5f);
    RotateAround(s, {1, 1, 1}, static_cast<float>(2 * M_PI) - 1.2f, &c);
    ExpectNear(s, {1, -2, 0.5f});
}

TEST(Math, VectorHelpers) {
    ExpectNear(CrossProduct({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    // Counter-clockwise seen from +z, clockwise from -z: the outside is -z.
    ExpectNear(GetNormal({0, 0, 0}, {2, 0, 0}, {0, 3, 0}), {0, 0, -1});
    ExpectNear(GetNormal({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), {0, 0, 0});
    tPOINT v = {3, 0, 4};
    EXPECT_FLOAT_EQ(NormalizeVector(v), 5.0f);
    ExpectNear(v, {0.6f, 0, 0.8f});
    tPOINT zero = {0, 0, 0};
    EXPECT_FLOAT_EQ(NormalizeVector(zero), 0.0f);
    EXPECT_NEAR(GetCosAB({1, 0, 0}, {-2, 0, 0}), -1.0f, 1e-6f);
    EXPECT_EQ(sgn(-0.5f), -1);
    EXPECT_EQ(sgn(2.0f), 1);
    EXPECT_EQ(sgn(0.0f), 1);
    EXPECT_FLOAT_EQ(Dist3D({1, 1, 1}, {1, 4, 5}), 5.0f);
}

}  // namespace

// The arc cosines four at a time have the bits of std::acos: on a sweep of
// every 4,099th value of [-1, 1], on both sides of each range the library
// tells apart (2^-26, 0.5, 1), and for what lies outside (NaN, infinities,
// beyond 1), also as the odd ones of a count that is no multiple of four.
TEST(Math, ArcCosinesHaveTheBitsOfTheLibrarysOwn) {
    std::vector<float> values;
    auto add = [&values](uint32_t bits) {
        float f;
        std::memcpy(&f, &bits, 4);
        values.push_back(f);
        values.push_back(-f);
    };
    for (uint32_t bits = 0; bits <= 0x3f800000u; bits += 4099) add(bits);
    for (const uint32_t edge : {0x32800000u, 0x3f000000u, 0x3f800000u})
        for (uint32_t k = 0; k < 64; ++k) add(edge - 32 + k);
    add(0x7fc00000u);  // NaN
    add(0x7f800000u);  // infinity
    add(0x40000000u);  // 2
    values.push_back(0.25f);
    std::vector<float> angles(values.size(), -1.0f);
    ArcCosines(values.data(), angles.data(), int(values.size()));
    size_t differing = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const float expected = std::acos(values[i]);
        if (std::memcmp(&expected, &angles[i], 4) != 0 && ++differing <= 5)
            ADD_FAILURE() << "acos(" << values[i] << "): " << angles[i] << ", the library's " << expected;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_NE(values.size() % 4, 0u);  // the last ones go through the tail
}
