// Grid snapping as plain functions: the step, the capture range of 3 pixels
// on each axis, the views it leaves alone, and grids that cannot be snapped to.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dravel/math.h"
#include "dravel/view.h"
#include "magnet/logic/grid_snap.h"
#include "support/view_driver.h"

namespace {

using magnet::GridStepPixels;
using magnet::SnapToGrid;

TEST(GridStep, SmallestPowerOfTenOfAtLeastFivePixels) {
    struct Case {
        float scale, unit;
        DWORD flags;
        float step;
    } cases[] = {
        {100, 1, 0, 10},                 // 0.1 units
        {20, 1, 0, 20},                  // 1 unit; 0.1 would be 2 pixels
        {100, 1, VF_NO_FINE_GRID, 100},  // the coarse grid only
        {100, 0.5f, 0, 5},
        {3, 1, 0, 30},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GridStepPixels(c.scale, c.unit, c.flags), c.step, c.step * 1e-4f) << c.scale;
}

// A scale or unit whose product is not positive used to loop for ever.
TEST(GridStep, NoGridWithoutAPositiveScaleAndUnit) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float bad[][2] = {{0, 1}, {-100, 1}, {100, 0}, {100, -1}, {nan, 1}, {100, nan}, {inf, 1}, {1e-45f, 1e-45f}};
    for (const auto& b : bad) EXPECT_EQ(GridStepPixels(b[0], b[1], 0), 0.0f) << b[0] << " " << b[1];
    EXPECT_EQ(GridStepPixels(100, 1, VF_NO_FINE_GRID | VF_NO_COARSE_GRID), 0.0f);
    qlmViewDescriptor v = qltest::FrontView();
    v.scale = 0;
    POINT mouse = {102, 57};
    EXPECT_FALSE(SnapToGrid(v, 1, &mouse, nullptr));
    EXPECT_EQ(mouse.x, 102);
}

// The default Front view has lines every 10 pixels at x = 0, 10, ... (the
// offset -1.5 units is 150 pixels, a whole number of steps).
TEST(GridSnap, CapturesWithinThreePixelsOnEachAxis) {
    const qlmViewDescriptor v = qltest::FrontView();
    struct Case {
        POINT in, out;
    } cases[] = {
        {{102, 57}, {100, 57}},  // 2 right of a line, 8 left of the next; y 3 from 60: not snapped
        {{103, 58}, {103, 60}},  // exactly 3 right: kept; 2 above 60
        {{105, 55}, {105, 55}},  // halfway on both axes
        {{119, 121}, {120, 120}}, {{130, 140}, {130, 140}},  // on the lines
    };
    for (const Case& c : cases) {
        POINT m = c.in;
        tPOINT cursor = {9, 9, 4};
        ASSERT_TRUE(SnapToGrid(v, 1, &m, &cursor));
        EXPECT_EQ(m.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_EQ(m.y, c.out.y) << c.in.x << "," << c.in.y;
        const tPOINT onPlane = ConvertFromScreen(m.x, m.y, &v);
        EXPECT_FLOAT_EQ(cursor.x, onPlane.x);
        EXPECT_FLOAT_EQ(cursor.y, onPlane.y);
        EXPECT_EQ(cursor.z, 4.0f) << "the depth coordinate stays";
    }
}

TEST(GridSnap, LeavesUserUVAndGridlessViewsAlone) {
    for (qlmViewDescriptor v : {qltest::UserView(), qltest::UVView()}) {
        POINT m = {102, 57};
        EXPECT_FALSE(SnapToGrid(v, 1, &m, nullptr));
        EXPECT_EQ(m.x, 102);
    }
    qlmViewDescriptor v = qltest::TopView();
    v.flags |= VF_NO_FINE_GRID | VF_NO_COARSE_GRID;
    POINT m = {102, 57};
    EXPECT_FALSE(SnapToGrid(v, 1, &m, nullptr));
    v.flags &= ~VF_NO_COARSE_GRID;
    ASSERT_TRUE(SnapToGrid(v, 1, &m, nullptr));
    EXPECT_EQ(m.x, 102) << "the coarse grid has lines at 50 and 150";
    m = {52, 57};
    ASSERT_TRUE(SnapToGrid(v, 1, &m, nullptr));
    EXPECT_EQ(m.x, 50);
    EXPECT_EQ(m.y, 57);
}

}  // namespace
