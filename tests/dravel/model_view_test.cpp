// View conversions in every view type.
#include <gtest/gtest.h>

#include "dravel/math.h"
#include "dravel/view.h"

namespace {

const int kViews[] = {VM_TOP, VM_BOTTOM, VM_LEFT, VM_RIGHT, VM_FRONT, VM_BACK, VM_UVMAPPER, VM_3D, VM_USER};

qlmViewDescriptor View(int mode, float scale, float ox, float oy) {
    qlmViewDescriptor v;
    InitViewDescriptor(&v, mode, "View");
    v.scale = scale;
    v.offset[0] = ox;
    v.offset[1] = oy;
    return v;
}

TEST(View, ScreenRoundTripInEveryViewType) {
    for (int mode : kViews) {
        qlmViewDescriptor v = View(mode, 37.5f, -1.25f, 0.75f);
        for (POINT px : {POINT{0, 0}, POINT{1, 1}, POINT{123, 456}, POINT{-40, 17}, POINT{799, 3}}) {
            tPOINT p = ConvertFromScreen(px.x, px.y, &v);
            POINT back = ConvertToScreen(p.x, p.y, p.z, &v);
            EXPECT_EQ(back.x, px.x) << mode;
            EXPECT_EQ(back.y, px.y) << mode;
            // The point lies on the view plane.
            EXPECT_FLOAT_EQ(De3DPoint(p.x, p.y, p.z, mode).z, 0.0f) << mode;
        }
        // A point off the plane keeps its pixel when moved along the depth.
        tPOINT p = ConvertFromScreen(50, 60, &v) + ViewDepth(mode) * 7.0f;
        POINT back = ConvertToScreen(p.x, p.y, p.z, &v);
        EXPECT_EQ(back.x, 50);
        EXPECT_EQ(back.y, 60);
    }
}

TEST(View, AxesOfTheViewFamilies) {
    struct Case {
        int mode;
        tPOINT right, up;
    };
    const Case cases[] = {
        {VM_FRONT, {1, 0, 0}, {0, 1, 0}},     {VM_BACK, {-1, 0, 0}, {0, 1, 0}}, {VM_TOP, {1, 0, 0}, {0, 0, -1}},
        {VM_BOTTOM, {1, 0, 0}, {0, 0, 1}},    {VM_LEFT, {0, 0, 1}, {0, 1, 0}},  {VM_RIGHT, {0, 0, -1}, {0, 1, 0}},
        {VM_UVMAPPER, {1, 0, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        qlmViewDescriptor v = View(c.mode, 10.0f, 0.0f, 0.0f);
        POINT o = ConvertToScreen(0, 0, 0, &v);
        POINT r = ConvertToScreen(c.right.x, c.right.y, c.right.z, &v);
        POINT u = ConvertToScreen(c.up.x, c.up.y, c.up.z, &v);
        EXPECT_EQ(r.x - o.x, 10) << c.mode;
        EXPECT_EQ(r.y - o.y, 0) << c.mode;
        EXPECT_EQ(u.x - o.x, 0) << c.mode;
        EXPECT_EQ(u.y - o.y, -10) << c.mode;  // up is towards the top of the window
        // The depth axis points at the viewer: right x up.
        tPOINT depth = CrossProduct(c.right, c.up);
        tPOINT d = ViewDepth(c.mode);
        EXPECT_FLOAT_EQ(d.x, depth.x);
        EXPECT_FLOAT_EQ(d.y, depth.y);
        EXPECT_FLOAT_EQ(d.z, depth.z);
    }
    EXPECT_TRUE(IsTop(VM_TOP) && IsTop(VM_BOTTOM) && !IsTop(VM_FRONT));
    EXPECT_TRUE(IsSide(VM_LEFT) && IsSide(VM_RIGHT) && !IsSide(VM_USER));
    EXPECT_TRUE(IsFrontal(VM_FRONT) && IsFrontal(VM_BACK) && !IsFrontal(VM_3D));
}

TEST(View, OffsetIsTheTopLeftPixelAndScaleIsPixelsPerUnit) {
    qlmViewDescriptor v = View(VM_FRONT, 100.0f, -1.5f, -1.5f);
    tPOINT p = ConvertFromScreen(0, 0, &v);
    EXPECT_FLOAT_EQ(p.x, -1.5f);
    EXPECT_FLOAT_EQ(p.y, 1.5f);
    p = ConvertFromScreen(150, 150, &v);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(ScreenToDist(50, &v), 0.5f);
    EXPECT_FLOAT_EQ(DistToScreen(0.5f, &v), 50.0f);
    // UV mapper: texture (0, 0) at the top-left of the unit square.
    qlmViewDescriptor uv = View(VM_UVMAPPER, 200.0f, -0.2f, -0.2f);
    POINT a = ConvertToScreen(0, 0, 0, &uv), b = ConvertToScreen(1, 1, 0, &uv);
    EXPECT_EQ(a.x, 40);
    EXPECT_EQ(a.y, 40);
    EXPECT_EQ(b.x, 240);
    EXPECT_EQ(b.y, 240);
}

// A triangle whose corners run clockwise on the screen faces the viewer: it
// passes IsFaceVisible, and its outward normal GetNormal points out of the
// screen (the viewer's side of the view plane, wherever that lies in scene
// axes).  The same corners in the other order face away.
TEST(View, FacesClockwiseOnTheScreenFaceTheViewer) {
    // Pixels: top-left, top-right, bottom-left: clockwise as the eye sees it.
    const POINT clockwise[3] = {{100, 100}, {200, 100}, {100, 200}};
    for (int mode : {VM_TOP, VM_BOTTOM, VM_LEFT, VM_RIGHT, VM_FRONT, VM_BACK, VM_UVMAPPER}) {
        SCOPED_TRACE(mode);
        const qlmViewDescriptor v = View(mode, 50.0f, -2.0f, -2.0f);
        tPOINT p[3];
        for (int k = 0; k < 3; ++k) p[k] = ConvertFromScreen(clockwise[k].x, clockwise[k].y, &v);
        // The viewer sits on the side the pixel grid's x-cross-y points away from.
        const tPOINT out = CrossProduct(ConvertFromScreen(0, 1, &v) - ConvertFromScreen(0, 0, &v),
                                        ConvertFromScreen(1, 0, &v) - ConvertFromScreen(0, 0, &v));
        EXPECT_GT(DotProduct(GetNormal(p[0], p[1], p[2]), out), 0.0f);
        EXPECT_GT(DotProduct(GetNormal(p[0], p[1], p[2]), ViewDepth(mode)), 0.0f);
        EXPECT_EQ(IsFaceVisible(p[0], p[1], p[2], mode), 1);
        EXPECT_EQ(IsFaceVisible(p[1], p[2], p[0], &v), 1);
        EXPECT_EQ(IsFaceVisible(p[0], p[2], p[1], mode), 0);
        // Moved off the view plane along the depth, the triangle keeps its facing.
        const tPOINT d = ViewDepth(mode) * 3.0f;
        EXPECT_EQ(IsFaceVisible(p[0] + d, p[1] + d, p[2] - d, mode), 1);
        // A triangle with no area on the screen faces nobody.
        EXPECT_EQ(IsFaceVisible(p[0], p[1], p[0] + d, mode), 0);
    }
    // The 3D and User views pass every face.
    const tPOINT a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0};
    for (int mode : {VM_3D, VM_USER}) {
        EXPECT_EQ(IsFaceVisible(a, b, c, mode), 1);
        EXPECT_EQ(IsFaceVisible(a, c, b, mode), 1);
    }
}

}  // namespace
