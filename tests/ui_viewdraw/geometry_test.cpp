// The plain geometry of the view drawing: grid steps and lines, background
// image placement, UV square, corner button direction mark.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dravel/view.h"
#include "sdk/levels.h"
#include "ui/viewdraw/view_geometry.h"

namespace {

bool IsPowerOfTen(double v) {
    const double e = std::log10(v);
    return std::fabs(e - std::round(e)) < 1e-5;
}

TEST(ViewDrawGeometry, GridStepIsTheFirstPowerOfTenOfDisplayUnitsAtLeastFivePixels) {
    const float scales[] = {1e-30f, 1e-6f, 0.37f, 1.0f, 4.99f, 5.0f, 100.0f, 333.0f, 12345.0f, 1e20f, 3e38f};
    const float units[] = {1.0f, 0.01f, 2.54f, 1000.0f};
    for (float scale : scales)
        for (float unit : units) {
            const float s = GridPixelStep(scale, unit);
            SCOPED_TRACE(testing::Message() << "scale " << scale << " unit " << unit);
            const double k = double(scale) * unit;
            EXPECT_GE(s, 5.0f * (1 - 1e-6f));
            EXPECT_LT(s, 50.0f * (1 + 1e-6f));  // the next smaller step would be below 5
            EXPECT_TRUE(IsPowerOfTen(double(s) / k)) << s / k;
        }
    EXPECT_FLOAT_EQ(GridPixelStep(100.0f, 1.0f), 10.0f);
    EXPECT_FLOAT_EQ(GridPixelStep(40.0f, 1.0f), 40.0f);
    // Unusable factors give no grid instead of a search that never ends.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (float bad : {0.0f, -3.0f, nan, inf}) {
        EXPECT_EQ(GridPixelStep(bad, 1.0f), 0.0f);
        EXPECT_EQ(GridPixelStep(100.0f, bad), 0.0f);
    }
}

TEST(ViewDrawGeometry, GridLinesStartAtTheTruncatedMultipleAndCoverTheView) {
    // offset -1.5 at scale 100: the origin is 150 pixels in; step 10.
    std::vector<float> fine = GridLinePositions(-150.0f, 10.0f, 300);
    ASSERT_EQ(fine.size(), 31u);
    EXPECT_FLOAT_EQ(fine.front(), 0.0f);
    EXPECT_FLOAT_EQ(fine.back(), 300.0f);
    std::vector<float> coarse = GridLinePositions(-150.0f, 100.0f, 300);
    ASSERT_EQ(coarse.size(), 3u);
    EXPECT_FLOAT_EQ(coarse[0], 50.0f);  // trunc(-1.5) x 100 + 150
    EXPECT_FLOAT_EQ(coarse[2], 250.0f);
    // A positive origin starts before the edge: trunc(123 / 10) x 10 - 123.
    EXPECT_FLOAT_EQ(GridLinePositions(123.0f, 10.0f, 50).front(), -3.0f);
    // Far from the origin the lines still come every step and end.
    std::vector<float> far = GridLinePositions(1e30f, 7.0f, 200);
    ASSERT_FALSE(far.empty());
    EXPECT_LE(far.size(), 30u);
    EXPECT_GT(far.front(), -7.0f);
    EXPECT_TRUE(GridLinePositions(std::numeric_limits<float>::quiet_NaN(), 10.0f, 100).empty());
    EXPECT_TRUE(GridLinePositions(0.0f, 0.0f, 100).empty());
}

qlmViewDescriptor ImageView(int mode, int bw, int bh, int unit, bool placed, float bs = 1, float ox = 0, float oy = 0) {
    qlmViewDescriptor v{};
    InitViewDescriptor(&v, mode, "v");
    v.scale = 100.0f;
    v.offset[0] = v.offset[1] = -1.5f;
    v.backImageWidth = bw;
    v.backImageHeight = bh;
    v.backImageUnit = unit;
    v.engineState.background = placed ? BG_IMAGE_PLACED : 0;
    v.engineState.backImageScale = bs;
    v.engineState.backImageOffset[0] = ox;
    v.engineState.backImageOffset[1] = oy;
    return v;
}

TEST(ViewDrawGeometry, BackgroundImagePlacementInTheThreeCases) {
    struct Case {
        const char* what;
        qlmViewDescriptor view;
        int left, top, width, height;
    };
    const int W = 400, H = 300;
    const Case cases[] = {
        // Editing view: 256 x 128 pixels at 128 per unit = 2 x 1 units
        // centred on the origin pixel (150, 150).
        {"front", ImageView(VM_FRONT, 256, 128, 128, false), 50, 100, 200, 100},
        // Odd sizes truncate: kw = 100 / 256, kw x 100 = 39.06 -> 39,
        // left = -trunc((0.39 - 1.5) x 100).
        {"front odd", ImageView(VM_FRONT, 100, 60, 128, false), 110, 126, 78, 46},
        // Placed at half size, moved by (0.5, 0.25) units / 0.5.
        {"front placed", ImageView(VM_FRONT, 256, 128, 128, true, 2.0f, 0.5f, 0.25f), 125, 137, 100, 50},
        // User view, not placed: full height, centred: w = trunc(300 / 128 x 256).
        {"user", ImageView(VM_USER, 256, 128, 128, false), -100, 0, 600, 300},
        {"user odd", ImageView(VM_USER, 100, 70, 128, false), -14, 0, 428, 300},
        // User view placed: w = trunc(((256 x 300 / 128) / 2) / 1.5) = 200,
        // left = trunc(200 - 100 + 300 x 0.1 / 1.5), top = 150 - 50 - 50.
        {"user placed", ImageView(VM_USER, 256, 128, 128, true, 1.5f, 0.1f, -0.25f), 120, 50, 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tBackImageRect r = BackImagePlacement(c.view, W, H, 1.0f);
        ASSERT_TRUE(r.valid);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
    }
    // The unit factor scales display units to scene units.
    const tBackImageRect half = BackImagePlacement(ImageView(VM_FRONT, 256, 128, 128, false), W, H, 0.5f);
    EXPECT_EQ(half.width, 100);
    EXPECT_EQ(half.left, 100);
}

TEST(ViewDrawGeometry, UnusableImageFieldsGiveNoImageAndOutsideRectanglesAreSkipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const qlmViewDescriptor bad[] = {
        ImageView(VM_FRONT, 0, 128, 128, false),      ImageView(VM_FRONT, 256, 0, 128, false),
        ImageView(VM_USER, 256, 0, 128, false),       ImageView(VM_FRONT, 256, 128, 0, false),
        ImageView(VM_USER, 256, 128, -5, true, 1.0f), ImageView(VM_FRONT, 256, 128, 128, true, 0.0f),
        ImageView(VM_USER, 256, 128, 128, true, nan), ImageView(VM_FRONT, 256, 128, 128, true, 1e-30f),
    };
    for (const qlmViewDescriptor& v : bad) {
        const tBackImageRect r = BackImagePlacement(v, 400, 300, 1.0f);
        EXPECT_FALSE(r.valid);
        EXPECT_FALSE(BackImageTouchesView(r, 400, 300));
    }
    tBackImageRect r{0, 0, 10, 10, true};
    EXPECT_TRUE(BackImageTouchesView(r, 400, 300));
    r.left = -10;  // ends at the left edge: nothing inside
    EXPECT_FALSE(BackImageTouchesView(r, 400, 300));
    r.left = 400;  // starts on the right edge: still drawn
    EXPECT_TRUE(BackImageTouchesView(r, 400, 300));
    r.left = 401;
    EXPECT_FALSE(BackImageTouchesView(r, 400, 300));
}

TEST(ViewDrawGeometry, UVSquareAndItsFrame) {
    qlmViewDescriptor v{};
    InitViewDescriptor(&v, VM_UVMAPPER, "UV Mapper");
    v.scale = 200.0f;
    v.offset[0] = v.offset[1] = -0.2f;
    v.rect = RECT{10, 20, 310, 320};
    const tUVSquare q = UVSquareCorners(v);
    EXPECT_FLOAT_EQ(q.x0, 50.0f);
    EXPECT_FLOAT_EQ(q.y0, 60.0f);
    EXPECT_FLOAT_EQ(q.x1, 250.0f);
    EXPECT_FLOAT_EQ(q.y1, 260.0f);
    const std::vector<tScreenLine> frame = UVFrameLines(v);
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_FLOAT_EQ(frame[0].x0, 50.0f);
    EXPECT_FLOAT_EQ(frame[0].y0, 40.0f);
    EXPECT_FLOAT_EQ(frame[0].y1, 280.0f);
    EXPECT_FLOAT_EQ(frame[1].x0, 250.0f);
    EXPECT_FLOAT_EQ(frame[3].y0, 260.0f);
    EXPECT_FLOAT_EQ(frame[3].x0, 30.0f);
    EXPECT_FLOAT_EQ(frame[3].x1, 270.0f);
}

TEST(ViewDrawGeometry, DirectionMarkPointsTowardTheOrigin) {
    // Offset (-1.5, -1.5): the origin lies right and down.
    tDirectionMark m = DirectionMark(100, 50, -1.5f, -1.5f);
    ASSERT_TRUE(m.visible);
    EXPECT_EQ(m.from.x, 108);
    EXPECT_EQ(m.from.y, 58);
    EXPECT_EQ(m.to.x, 113);  // 8 / sqrt 2 = 5.66 truncated
    EXPECT_EQ(m.to.y, 63);
    EXPECT_EQ(m.square.left, 106);
    EXPECT_EQ(m.square.bottom, 60);
    m = DirectionMark(0, 0, 3.0f, 0.0f);
    EXPECT_EQ(m.to.x, 0);
    EXPECT_EQ(m.to.y, 8);
    EXPECT_FALSE(DirectionMark(0, 0, 0.0f, 0.0f).visible);
    EXPECT_FALSE(DirectionMark(0, 0, std::numeric_limits<float>::quiet_NaN(), 1.0f).visible);
    const tCornerButton b = CornerButtonRects(100, 50);
    EXPECT_EQ(b.outer.left, 101);
    EXPECT_EQ(b.outer.right, 115);
    EXPECT_EQ(b.inner.top, 52);
    EXPECT_EQ(ColorRefToRGB(0x00332211u), 0x112233u);
}

}  // namespace
