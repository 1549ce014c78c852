// Projections onto lines and planes: on random inputs the result lies on the
// target and the offset has the required direction; degenerate targets
// leave the output untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "dravel/math.h"
#include "dravel/projection.h"

namespace {

// Draws points from a cube around the origin and checks projections by what must hold for the
// result, not by stored answers. The fixed cases at the end cover refusals and one exact hit.
// Seeds are constant, so a failing index can be repeated.
tPOINT Random(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(-10.0f, 10.0f);
    return {d(rng), d(rng), d(rng)};
}

TEST(Projection, PointToLineIsTheFootOfThePerpendicular) {
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        const tPOINT a = Random(rng), b = Random(rng), p = Random(rng);
        tPOINT q;
        ASSERT_EQ(ProjectPointToEdge(q, a, b, p), 1);
        tPOINT d = b - a;
        NormalizeVector(d);
        // With d at unit length, the cross product's length is the distance from the line, so the
        // limit is a distance.
        EXPECT_LT(VectLen(CrossProduct(q - a, d)), 1e-3f) << i;  // on the line
        EXPECT_LT(std::fabs(DotProduct(p - q, d)), 1e-3f) << i;  // perpendicular offset
    }
}

TEST(Projection, LineToPlaneMeetsThePlaneOnTheLine) {
    std::mt19937 rng(11);
    for (int i = 0; i < 200; ++i) {
        const tPOINT p0 = Random(rng), p1 = Random(rng), p2 = Random(rng), l0 = Random(rng), l1 = Random(rng);
        tPOINT q;
        if (!ProjectLineToPlane(l0, l1, p0, p1, p2, &q)) continue;
        tPOINT n = CrossProduct(p1 - p0, p2 - p0);
        NormalizeVector(n);
        tPOINT d = l1 - l0;
        NormalizeVector(d);
        // A line almost parallel to the plane meets it far out, where floats are coarser. At a
        // distance of 99 the scale is 100 and the tolerance 0.1.
        const float scale = 1.0f + VectLen(q);
        EXPECT_LT(std::fabs(DotProduct(q - p0, n)), 1e-4f * scale * 10) << i;
        EXPECT_LT(VectLen(CrossProduct(q - l0, d)), 1e-4f * scale * 10) << i;
    }
}

TEST(Projection, DegenerateTargetsLeaveTheOutput) {
    const tPOINT keep = {7, 8, 9};
    tPOINT q = keep;
    EXPECT_EQ(ProjectPointToEdge(q, {1, 2, 3}, {1, 2, 3}, {0, 0, 0}), 0);
    EXPECT_EQ(ProjectLineToPlane({0, 0, 1}, {0, 0, 2}, {0, 0, 0}, {1, 1, 1}, {3, 3, 3}, &q), 0);  // no plane
    EXPECT_EQ(ProjectLineToPlane({0, 0, 1}, {1, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &q), 0);  // parallel
    EXPECT_EQ(ProjectLineToPlane({0, 0, 1}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &q), 0);  // no line
    // The same q went through all four refusals, so one exact comparison shows that none of them
    // wrote to it.
    EXPECT_EQ(q, keep);
    ASSERT_EQ(ProjectLineToPlane({2, 3, 4}, {2, 3, 5}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &q), 1);
    EXPECT_EQ(q, (tPOINT{2, 3, 0}));
}

}  // namespace
