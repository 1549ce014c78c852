// DrawBackground on a recording engine: clears, axes, grids, the UV
// backdrop, the background image, the tripod and the axis cross.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app_support.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "recording.h"
#include "support/view_driver.h"
#include "ui/viewdraw/view_drawing.h"
#include "ui/viewdraw/view_geometry.h"

using namespace viewdraw_test;

namespace {

// The input struct points at the view and engine members, so a test changes or reassigns the view
// in place and the next Draw sees it. Draw empties the recorded primitives, clears and textured
// rectangles first, so counts cover one pass; render states and materials carry over from one Draw
// to the next.
class ViewDrawBackground : public ::testing::Test {
protected:
    void SetUp() override {
        qltest::EnsureGLApp();
        InitGlobalResources();
        // The rectangle starts at (10, 20) rather than zero, so a position that leaves out the
        // view's place in the back buffer fails. It is 300 by 200 pixels.
        view = MakeView(VM_FRONT, RECT{10, 20, 310, 220});
        in.view = &view;
        in.engine = &rec.engine;
        in.ready = in.frameReady = true;
    }
    void TearDown() override { InitGlobalResources(); }
    void Draw() {
        rec.device.primitives.clear();
        rec.device.clears.clear();
        rec.backend->texturedRects.clear();
        DrawBackground(in);
    }
    // The tests tell axes and grids apart by line colour alone, so the three pens must differ in
    // colour for the counts to mean anything.
    DWORD AxisColour() const { return ColorRefToRGB(Global.pens[PEN_AXIS].colour); }
    DWORD FineColour() const { return ColorRefToRGB(Global.pens[PEN_GRID_FINE].colour); }
    DWORD CoarseColour() const { return ColorRefToRGB(Global.pens[PEN_GRID_COARSE].colour); }

    qltest::SceneStateGuard guard;
    RecordingEngine rec;
    qlmViewDescriptor view{};
    tViewDrawInput in;
};

TEST_F(ViewDrawBackground, AxesCrossAtTheOriginPixelAndGoWithTheNoAxesFlag) {
    struct Case {
        float scale, ox, oy;
        float x, y;  // back-buffer pixel of the origin
    };
    // The origin lies at the rectangle's corner minus offset times scale: 10 + 1.5 * 100 = 160 and
    // 20 + 150 = 170. In the last case x is 10 - 0.25 * 200 = -40, left of the view, and the
    // vertical axis is still issued there.
    const Case cases[] = {{100, -1.5f, -1.5f, 160, 170}, {50, -0.4f, -2.0f, 30, 120}, {200, 0.25f, -0.5f, -40, 120}};
    for (const Case& c : cases) {
        view.scale = c.scale;
        view.offset[0] = c.ox;
        view.offset[1] = c.oy;
        Draw();
        // The vertical axis comes first and spans the view's height from 20 to 220; the horizontal
        // one follows and spans its width from 10 to 310.
        auto axes = rec.device.Lines(AxisColour());
        ASSERT_EQ(axes.size(), 2u);
        EXPECT_FLOAT_EQ(axes[0].first.sx, c.x);
        EXPECT_FLOAT_EQ(axes[0].second.sx, c.x);
        EXPECT_FLOAT_EQ(axes[0].first.sy, 20);
        EXPECT_FLOAT_EQ(axes[0].second.sy, 220);
        EXPECT_FLOAT_EQ(axes[1].first.sy, c.y);
        EXPECT_FLOAT_EQ(axes[1].first.sx, 10);
        EXPECT_FLOAT_EQ(axes[1].second.sx, 310);
        EXPECT_FLOAT_EQ(axes[0].first.sz, 0.5f);
        EXPECT_FLOAT_EQ(axes[0].first.rhw, 1.0f);
    }
    view.flags |= VF_NO_AXES;
    Draw();
    EXPECT_TRUE(rec.device.Lines(AxisColour()).empty());
    EXPECT_FALSE(rec.device.Lines(FineColour()).empty());
    // Depth writing is back on, the depth test stays off.
    EXPECT_EQ(rec.device.GetRenderState(D3DRENDERSTATE_ZWRITEENABLE), 1u);
    EXPECT_EQ(rec.device.GetRenderState(D3DRENDERSTATE_ZENABLE), 0u);
}

TEST_F(ViewDrawBackground, FineAndCoarseGridsFollowTheStepAndTheirFlags) {
    Draw();  // step 10 pixels at scale 100; 300 x 200 pixels
    auto fine = rec.device.Lines(FineColour());
    auto coarse = rec.device.Lines(CoarseColour());
    // The origin falls on pixel 150, a multiple of the step, so lines land on both borders: 200/10
    // + 1 horizontal and 300/10 + 1 vertical. Places shared with coarse lines and axes are counted
    // too.
    EXPECT_EQ(fine.size(), 21u + 31u);
    // Coarse lines every 100 pixels from 50 (the origin is at 150).
    ASSERT_EQ(coarse.size(), 2u + 3u);
    // Horizontal lines come first, at 50 and 150 of the 200 pixel height, then the vertical ones
    // at 50, 150 and 250. Index 2 is therefore the first vertical line.
    EXPECT_FLOAT_EQ(coarse[0].first.sy, 20 + 50);
    EXPECT_FLOAT_EQ(coarse[2].first.sx, 10 + 50);
    EXPECT_FLOAT_EQ(coarse[4].first.sx, 10 + 250);
    // The flags add up: first only the fine grid goes and all five coarse lines stay, then both
    // are gone.
    view.flags |= VF_NO_FINE_GRID;
    Draw();
    EXPECT_TRUE(rec.device.Lines(FineColour()).empty());
    EXPECT_EQ(rec.device.Lines(CoarseColour()).size(), 5u);
    view.flags |= VF_NO_COARSE_GRID;
    Draw();
    EXPECT_TRUE(rec.device.Lines(CoarseColour()).empty());
    // A scale that is zero or not a number draws no grid and still ends.
    view.flags = VF_DEFAULT;
    // A step of zero would never advance a loop, and NaN compares false with everything, so a
    // plain test for "less than or equal to zero" lets it through. The single clear shows that the
    // background itself is still painted.
    for (float bad : {0.0f, std::numeric_limits<float>::quiet_NaN(), -4.0f}) {
        view.scale = bad;
        Draw();
        EXPECT_TRUE(rec.device.Lines(FineColour()).empty());
        EXPECT_EQ(rec.device.clears.size(), 1u);
    }
}

TEST_F(ViewDrawBackground, OwnBackgroundClearsTheDepthBufferWhateverTheEngineFlag) {
    // With the engine's flag off, a depth clear in the first pass can only come from
    // VF_OWN_BACKGROUND.
    rec.engine.deviceFlags &= ~ENG_CLEAR_DEPTH;
    // The flags word also carries the colour in its low 24 bits. It reaches the clear unchanged,
    // while the global background colour goes through ColorRefToRGB.
    view.flags = VF_DEFAULT | VF_OWN_BACKGROUND | 0x123456;
    Draw();
    ASSERT_EQ(rec.device.clears.size(), 1u);
    EXPECT_TRUE(rec.device.clears[0].flags & D3DCLEAR_ZBUFFER);
    EXPECT_TRUE(rec.device.clears[0].flags & D3DCLEAR_TARGET);
    EXPECT_EQ(rec.device.clears[0].colour, 0x123456u);
    EXPECT_EQ(rec.device.clears[0].rect.left, 10);
    EXPECT_EQ(rec.device.clears[0].rect.bottom, 220);

    view.flags = VF_DEFAULT;
    Draw();
    // Compared for equality, not as a bit test, so this fails if the depth buffer is cleared as
    // well.
    EXPECT_EQ(rec.device.clears[0].flags, D3DCLEAR_TARGET);
    EXPECT_EQ(rec.device.clears[0].colour, ColorRefToRGB(Global.colours[COL_BACKGROUND]));
    rec.engine.deviceFlags |= ENG_CLEAR_DEPTH;
    Draw();
    EXPECT_TRUE(rec.device.clears[0].flags & D3DCLEAR_ZBUFFER);
}

TEST_F(ViewDrawBackground, UVMapperWithoutAValidMaterialDrawsOnlyTheFrame) {
    view = MakeView(VM_UVMAPPER, RECT{10, 20, 310, 320}, "UV Mapper");
    // The unit square starts at x 10 + 0.2 * 200 = 50 and y 20 + 40 = 60 and is 200 pixels wide
    // and high. The frame lines run 20 pixels past its corners, which gives y 40 to 280 and x 30
    // to 270.
    view.scale = 200.0f;
    view.offset[0] = view.offset[1] = -0.2f;
    // Index 0 is as invalid as -1 and 7 while the material list is empty; the same index is
    // accepted below once a material exists.
    for (int bad : {-1, 0, 7}) {  // no materials at all
        rec.engine.uvMaterialIndex = bad;
        Draw();
        EXPECT_EQ(rec.device.primitives.size(), 1u);
        EXPECT_EQ(rec.device.LineCount(), 4u);
        auto frame = rec.device.Lines(AxisColour());
        ASSERT_EQ(frame.size(), 4u);
        EXPECT_FLOAT_EQ(frame[0].first.sx, 50);
        EXPECT_FLOAT_EQ(frame[0].first.sy, 40);
        EXPECT_FLOAT_EQ(frame[0].second.sy, 280);
        EXPECT_FLOAT_EQ(frame[3].first.sx, 30);
        EXPECT_FLOAT_EQ(frame[3].second.sx, 270);
    }
    // A valid material: the textured unit square, then the same frame.
    rec.engine.CreateMaterial(1, 1, 1, 1, 0, 0, "", "", "", "", "uv", 0, 4, 1, 1, 1, 5, 6, 0, 0, 8, 0, 0, 0);
    rec.engine.uvMaterialIndex = 0;
    // Switched on beforehand so that the check after the pass shows lighting is on again when the
    // square has been drawn.
    rec.device.SetRenderState(D3DRENDERSTATE_LIGHTING, 1);
    Draw();
    ASSERT_EQ(rec.device.primitives.size(), 2u);
    const tPrimitive& square = rec.device.primitives[0];
    EXPECT_EQ(square.type, D3DPT_TRIANGLESTRIP);
    // Vertex 0 is on the left edge and vertex 3 is the opposite corner, at (250, 260), where the
    // texture's u reaches 1.
    ASSERT_EQ(square.screen.size(), 4u);
    EXPECT_FLOAT_EQ(square.screen[0].sx, 50);
    EXPECT_FLOAT_EQ(square.screen[3].sx, 250);
    EXPECT_FLOAT_EQ(square.screen[3].sy, 260);
    EXPECT_FLOAT_EQ(square.screen[3].tu, 1);
    EXPECT_FLOAT_EQ(square.screen[2].tv, 1);
    EXPECT_EQ(rec.device.GetRenderState(D3DRENDERSTATE_LIGHTING), 1u);
    EXPECT_EQ(rec.device.LineCount(), 4u);
    EXPECT_EQ(rec.engine.materials.GetCurrentMaterial(), 0);
}

TEST_F(ViewDrawBackground, BackgroundImageIsPlacedAndSkippedWhereItMustNotShow) {
    const int texture = rec.engine.materials.textures.AddTexture("back.png");
    // At 128 image pixels to a scene unit, 256 by 128 is 2 by 1 units, or 200 by 100 pixels at
    // scale 100. It is centred on the origin at (150, 150): x from 50 to 250, y from 100 to 200.
    view.engineState.backTexture = texture;
    view.backImageWidth = 256;
    view.backImageHeight = 128;
    Draw();
    ASSERT_EQ(rec.backend->texturedRects.size(), 1u);
    const auto& t = rec.backend->texturedRects[0];
    EXPECT_EQ(t.texture, texture);
    EXPECT_EQ(t.material, -1);
    EXPECT_EQ(t.mode, 4);
    EXPECT_EQ(t.placement.left, 10 + 50);
    EXPECT_EQ(t.placement.top, 20 + 100);
    EXPECT_EQ(t.placement.right, 10 + 250);
    EXPECT_EQ(t.placement.bottom, 20 + 200);

    view.flags |= VF_NO_BACK_IMAGE;
    Draw();
    EXPECT_TRUE(rec.backend->texturedRects.empty());
    // Each case puts back what the one before it changed, so a single condition is responsible for
    // each missing image.
    view.flags = VF_DEFAULT;
    view.engineState.backTexture = texture + 3;  // not in the texture set
    Draw();
    EXPECT_TRUE(rec.backend->texturedRects.empty());
    view.engineState.backTexture = texture;
    view.backImageHeight = 0;
    Draw();
    EXPECT_TRUE(rec.backend->texturedRects.empty());
    view.backImageHeight = 128;
    // The origin moves to pixel -500, so the image would span -600 to -400.
    view.offset[0] = 5.0f;  // the image lies left of the view
    Draw();
    EXPECT_TRUE(rec.backend->texturedRects.empty());
}

TEST_F(ViewDrawBackground, UserViewDrawsTheTripodAndNoGrid) {
    view = MakeView(VM_USER, RECT{0, 0, 300, 200}, "User View");
    Draw();
    EXPECT_TRUE(rec.device.Lines(FineColour()).empty());
    EXPECT_TRUE(rec.device.Lines(CoarseColour()).empty());
    int tripods = 0;
    // The tripod is recognised by its shape: untransformed, lit vertices in a line list with a
    // count of 6, three lines of two vertices each.
    for (const tPrimitive& p : rec.device.primitives)
        if (p.fvf == D3DFVF_LVERTEX && p.type == D3DPT_LINELIST && p.count == 6) ++tripods;
    EXPECT_EQ(tripods, 1);
    EXPECT_EQ(rec.device.GetRenderState(D3DRENDERSTATE_AMBIENT), 0x404040u);
    EXPECT_EQ(rec.device.GetRenderState(D3DRENDERSTATE_COLORVERTEX), 0u);
    view.flags |= VF_NO_AXES;
    Draw();
    // With the axes off, this view type issues no primitive at all.
    EXPECT_TRUE(rec.device.primitives.empty());
}

TEST_F(ViewDrawBackground, AxisCrossAroundTheGlobalAxisInDrawAxisMode) {
    // Scene y points up here: x is (0.5 + 1.5) * 100 = 200, but y is (1.5 - 0.5) * 100 = 100.
    Axis = {0.5f, 0.5f, 0.0f};  // pixel (200, 100) of the view
    Draw();
    // Setting the axis point alone draws nothing more; the cross also needs the mode bit, which is
    // added below without touching the others.
    EXPECT_EQ(rec.device.Lines(AxisColour()).size(), 2u);
    CurrentState.SetMode(CurrentState.GetMode() | MODE_DRAW_AXIS);
    Draw();
    auto lines = rec.device.Lines(AxisColour());
    ASSERT_EQ(lines.size(), 4u);
    // The cross follows the two axes in the same colour. Its strokes are diagonals reaching 10
    // pixels each way from (210, 120).
    EXPECT_FLOAT_EQ(lines[2].first.sx, 210 - 10);
    EXPECT_FLOAT_EQ(lines[2].first.sy, 120 + 10);
    EXPECT_FLOAT_EQ(lines[2].second.sx, 210 + 10);
    EXPECT_FLOAT_EQ(lines[2].second.sy, 120 - 10);
    EXPECT_FLOAT_EQ(lines[3].first.sx, 210 + 10);
    EXPECT_FLOAT_EQ(lines[3].second.sy, 120 - 10);
}

}  // namespace
