// The region tests of the selection tools: a box with its bounds, an
// ellipsoid strictly inside, opened axes, and radii too small to hold a point.
#include <gtest/gtest.h>

#include <cmath>

#include "dravel/regions.h"

namespace {

// Asks both region tests about points inside, on and just beyond the limits. The box keeps its
// bounds while the ellipsoid excludes its rim, and MAXFLOAT opens an axis.
TEST(Regions, BoxIncludesItsBoundsWhateverShift) {
    const tPOINT min = {-1, 0, -MAXFLOAT}, max = {1, 2, MAXFLOAT};
    for (int shift : {0, 1}) {
        EXPECT_TRUE(InRectRegion({0, 1, 1e30f}, min, max, shift));
        EXPECT_TRUE(InRectRegion({1, 2, 0}, min, max, shift));
        EXPECT_TRUE(InRectRegion({-1, 0, 0}, min, max, shift));
        EXPECT_FALSE(InRectRegion({1.0001f, 1, 0}, min, max, shift));
        EXPECT_FALSE(InRectRegion({0, -0.0001f, 0}, min, max, shift));
        EXPECT_FALSE(InRectRegion({NAN, 1, 0}, min, max, shift));
    }
}

TEST(Regions, EllipsoidStrictlyInside) {
    const tPOINT c = {1, 1, 0};
    const float rx = 2, ry = 1, open = MAXFLOAT, zero = 0, tiny = MINFLOAT / 2;
    // The x offset is 1.9 of a radius of 2, and 0.95 squared is about 0.90, below 1; the huge z
    // doesn't count on the open axis.
    EXPECT_TRUE(InCircRegion({2.9f, 1, 1e20f}, c, &rx, &ry, &open, 0));
    EXPECT_FALSE(InCircRegion({3, 1, 0}, c, &rx, &ry, &open, 0)) << "on the rim";
    EXPECT_TRUE(InCircRegion({2, 1.8f, 0}, c, &rx, &ry, &open, 1) == (0.25f + 0.64f < 1.0f));
    EXPECT_FALSE(InCircRegion({1, 1, 0}, c, &rx, &zero, &open, 0)) << "a zero radius holds nothing";
    // The point is the centre itself, at distance zero, so only the radius can cause the refusal.
    EXPECT_FALSE(InCircRegion({1, 1, 0}, c, &rx, &tiny, &open, 0));
    EXPECT_FALSE(InCircRegion({1, 1, 0}, c, nullptr, &ry, &open, 0));
    const float nan = NAN;
    EXPECT_FALSE(InCircRegion({1, 1, 0}, c, &nan, &ry, &open, 0));
}

}  // namespace
