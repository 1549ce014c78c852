// The k-d tree nearest-point search against the linear scan, with many ties.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dravel/nearest_points.h"

namespace {

// Builds the tree over random points and asks it and the linear scan for the nearest one, from a
// single point up to 704. Even rounds use a small grid full of ties, odd rounds real coordinates.
TEST(NearestPoints, AgreesWithTheLinearScanIncludingTies) {
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        // Small integer coordinates: equal distances and duplicate points abound.
        std::uniform_int_distribution<int> grid(-4, 4);
        std::uniform_real_distribution<float> real(-50, 50);
        const bool onGrid = round % 2 == 0;
        const int n = 1 + round * 37;
        std::vector<tPOINT> pts;
        for (int i = 0; i < n; ++i)
            pts.push_back(onGrid ? tPOINT{float(grid(rng)), float(grid(rng)), float(grid(rng))}
                                 : tPOINT{real(rng), real(rng), real(rng)});
        const tNearestPoints index(pts.data(), n);
        for (int q = 0; q < 300; ++q) {
            // Half steps put queries midway between grid points: x = 0.5 is as far from 0 as from
            // 1.
            const tPOINT p = onGrid ? tPOINT{grid(rng) * 0.5f, grid(rng) * 0.5f, grid(rng) * 0.5f}
                                    : tPOINT{real(rng), real(rng), real(rng)};
            // Indices are compared, not distances, so among equally near points both searches must
            // choose the same one.
            ASSERT_EQ(index.Nearest(p), NearestPointLinear(pts.data(), n, p)) << "round " << round;
        }
    }
}

TEST(NearestPoints, NoPointsGiveNoAnswer) {
    const tNearestPoints none(nullptr, 0);
    EXPECT_EQ(none.Nearest({1, 2, 3}), -1);
    EXPECT_EQ(NearestPointLinear(nullptr, 0, {1, 2, 3}), -1);
    const tPOINT one[] = {{5, 5, 5}};
    EXPECT_EQ(tNearestPoints(one, 1).Nearest({0, 0, 0}), 0);
}

}  // namespace
