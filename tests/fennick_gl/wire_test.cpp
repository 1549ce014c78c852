// Editing views: wire blocks and scene-space drawing land on the pixels that
// dravel's ConvertToScreen gives, for every view type.
#include <vector>

#include "dravel/view.h"
#include "fennick/blocks.h"
#include "gl_fixture.h"

using namespace gltest;

namespace {

// 160 x 120 pixels, set away from the back-buffer corner so that mixing up view-relative and
// back-buffer coordinates shows.
const RECT WIRE_RECT{10, 20, 170, 140};

// Blocks store x negated: scene (0.3, -0.4, 0.7) becomes (-0.3, -0.4, 0.7).
tBlockVertex Vertex(const tPOINT& p) {
    tBlockVertex v{};
    v.position = {-p.x, p.y, p.z};
    return v;
}

qlmViewDescriptor View(int mode, float scale, float ox, float oy) {
    qlmViewDescriptor view;
    InitViewDescriptor(&view, mode, "v");
    view.scale = scale;
    view.offset[0] = ox;
    view.offset[1] = oy;
    view.rect = WIRE_RECT;
    return view;
}

// Starts each test on a grey (128) buffer, so grey means that nothing was drawn there, and with
// one-pixel points, so a marker's neighbours can be checked. The expected pixels come from
// ConvertToScreen, independently of the matrices the engine sets.
class FennickGLWire : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A base SetUp that ends early does not end this one, so a missing engine must be caught
        // before ClearAll uses its device.
        if (!engine) return;
        ClearAll(0x808080);
        backend->wireColours.pointSize = 1.0f;
    }
    // Back-buffer pixel of a scene point in the view.
    QColor At(const tPOINT& p, const qlmViewDescriptor& view, int dx = 0, int dy = 0) {
        POINT s = ConvertToScreen(p.x, p.y, p.z, &view);
        // ConvertToScreen counts from the view's top left corner, hence the shift by WIRE_RECT.
        return Pixel(WIRE_RECT.left + s.x + dx, WIRE_RECT.top + s.y + dy);
    }
    // The colour at the point's pixel or a pixel next to it (line ends may
    // leave out their last pixel).
    ::testing::AssertionResult NearAt(const tPOINT& p, const qlmViewDescriptor& view, int r, int g, int b) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Near(At(p, view, dx, dy), r, g, b)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no pixel of that colour around " << p.x << ", " << p.y;
    }
};

}  // namespace

TEST_F(FennickGLWire, MarkerPointsLandOnConvertToScreenInEveryViewType) {
    // Pixel coordinates with fractions away from .5, and whole ones.
    const tPOINT points[] = {{0.3f, -0.4f, 0.7f}, {-0.614f, 0.273f, -0.336f}, {0.0f, 0.0f, 0.0f}};
    // Relies on the view modes being consecutive numbers from VM_TOP to VM_UVMAPPER.
    for (int mode = VM_TOP; mode <= VM_UVMAPPER; ++mode) {
        qlmViewDescriptor view = View(mode, 50.0f, -1.5f, -1.2f);
        engine->SetWireView(&view, nullptr, nullptr);
        for (const tPOINT& p : points) {
            // Wipes the previous marker; ClearAll puts the viewport back, so the SetWireView
            // before this loop still holds.
            ClearAll(0x808080);
            tBlockVertex v = Vertex(p);
            tWireBlock block{};
            block.points = &v;
            block.pointCount = 1;
            engine->Non3DWireDraw(&block, &view.rect, 1, 1);
            EXPECT_TRUE(Near(At(p, view), 255, 255, 0)) << "mode " << mode << " at " << p.x << "," << p.y;
            // Grey neighbours to the right and below pin the marker to its exact pixel.
            EXPECT_TRUE(Near(At(p, view, 1, 0), 128, 128, 128)) << "mode " << mode;
            EXPECT_TRUE(Near(At(p, view, 0, 1), 128, 128, 128)) << "mode " << mode;
        }
    }
}

TEST_F(FennickGLWire, GroupsAreDrawnAsEdgesInTheirColours) {
    qlmViewDescriptor view = View(VM_FRONT, 40.0f, -2.0f, -1.5f);
    tPOINT min{-2, -2, -1}, max{2, 2, 1};
    engine->SetWireView(&view, &min, &max);
    // Two triangles facing the Front view (clockwise as it sees them): a
    // plain one and a selected one.
    const tPOINT plain[3] = {{-1.5f, -1.0f, 0}, {-1.0f, 0.0f, 0}, {-0.5f, -1.0f, 0}};
    const tPOINT selected[3] = {{0.5f, -1.0f, 0}, {1.0f, 0.0f, 0}, {1.5f, -1.0f, 0}};
    // All groups share one array, three vertices per face, and faceCount says how many faces
    // belong to each. The plain triangle has to go in first, or the two would swap colours.
    std::vector<tBlockVertex> triangles;
    for (const tPOINT& p : plain) triangles.push_back(Vertex(p));
    for (const tPOINT& p : selected) triangles.push_back(Vertex(p));
    tWireBlock block{};
    block.triangles = triangles.data();
    block.faceCount[WG_PLAIN] = 1;
    block.faceCount[WG_SELECTED] = 1;
    engine->Non3DWireDraw(&block, &view.rect, 1, 1);

    for (const tPOINT& p : selected) EXPECT_TRUE(NearAt(p, view, 255, 0, 0));
    EXPECT_TRUE(Near(At({1.0f, -1.0f, 0}, view), 255, 0, 0));      // on an edge
    // At y = -0.5 the sides are at x = 0.75 and 1.25, so at 40 pixels per unit this point is 10
    // pixels from either.
    EXPECT_TRUE(Near(At({1.0f, -0.5f, 0}, view), 128, 128, 128));  // inside: not filled
    EXPECT_TRUE(NearAt(plain[1], view, 0, 0, 0));
    EXPECT_TRUE(Near(At({-1.0f, -1.0f, 0}, view), 0, 0, 0));
    // Outside the view rectangle nothing is drawn.
    EXPECT_TRUE(Near(Pixel(WIRE_RECT.left - 1, WIRE_RECT.top + 10), 128, 128, 128));
}

TEST_F(FennickGLWire, HiddenLinesFollowTheDepthStateUnlessSeeThrough) {
    qlmViewDescriptor view = View(VM_FRONT, 40.0f, -2.0f, -1.5f);
    tPOINT min{-2, -2, -2}, max{2, 2, 2};
    engine->SetWireView(&view, &min, &max);
    // A solid triangle in the background colour at z = 1, in front of the point.
    std::vector<tBlockVertex> front = {Vertex({-2, -2, 1}), Vertex({2, -2, 1}), Vertex({0, 2, 1})};
    // Unlit and unculled, the triangle keeps its vertex colour and is drawn whichever way it
    // winds. It matches the background, so it shows only through its effect on depth.
    Device().SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    Device().SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    D3DLVERTEX solid[3];
    for (int i = 0; i < 3; ++i)
        solid[i] = {front[size_t(i)].position.x,
                    front[size_t(i)].position.y,
                    front[size_t(i)].position.z,
                    0,
                    0xFF808080u,
                    0,
                    0,
                    0};
    Device().DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, solid, 3);

    // At y = -0.2 the solid triangle reaches from x = -1.1 to 1.1, so it covers this point. With 0
    // as third argument the depth test hides the marker; with 1 the same block shows through, over
    // the same depth buffer.
    tBlockVertex behind = Vertex({0.3f, -0.2f, -1.0f});
    tWireBlock block{};
    block.points = &behind;
    block.pointCount = 1;
    engine->Non3DWireDraw(&block, &view.rect, 0, 1);
    EXPECT_TRUE(Near(At({0.3f, -0.2f, -1.0f}, view), 128, 128, 128));
    engine->Non3DWireDraw(&block, &view.rect, 1, 1);
    EXPECT_TRUE(Near(At({0.3f, -0.2f, -1.0f}, view), 255, 255, 0));
}

TEST_F(FennickGLWire, ViewTransformHasTheOffsetRowAndTheScaleWord) {
    qlmViewDescriptor view = View(VM_RIGHT, 80.0f, -0.75f, 1.25f);
    engine->SetWireView(&view, nullptr, nullptr);
    D3DMATRIX m = Device().GetTransform(D3DTRANSFORMSTATE_VIEW);
    // The x offset appears with its sign turned, in keeping with the negated x of the vertices;
    // the y offset goes in as it is.
    EXPECT_FLOAT_EQ(m.m[3][0], 0.75f);
    EXPECT_FLOAT_EQ(m.m[3][1], 1.25f);
    EXPECT_FLOAT_EQ(m.m[3][2], 0.0f);
    // Half the view height in scene units: 60 pixels at 80 pixels per unit gives 0.75.
    EXPECT_FLOAT_EQ(m.m[3][3], float(WIRE_RECT.bottom - WIRE_RECT.top) / 2.0f / 80.0f);
    RECT vp = Device().GetViewport();
    EXPECT_EQ(vp.left, WIRE_RECT.left);
    EXPECT_EQ(vp.bottom, WIRE_RECT.bottom);
}

TEST_F(FennickGLWire, LinesInScreenAndSceneSpace) {
    qlmViewDescriptor view = View(VM_TOP, 50.0f, -1.5f, -1.0f);
    engine->SetWireView(&view, nullptr, nullptr);
    // Pre-transformed: back-buffer pixels, pixel centres at whole numbers.
    const D3DTLVERTEX screen[4] = {{30, 40, 0.5f, 1, 0x00FF00, 0, 0, 0},
                                   {100, 40, 0.5f, 1, 0x00FF00, 0, 0, 0},
                                   {50, 30, 0.5f, 1, 0x0000FF, 0, 0, 0},
                                   {50, 100, 0.5f, 1, 0x0000FF, 0, 0, 0}};
    Device().SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
    Device().DrawPrimitive(D3DPT_LINELIST, D3DFVF_TLVERTEX, screen, 4);
    // These vertices bypass the view, so the pixel is read without the WIRE_RECT shift. Grey in
    // rows 39 and 41 shows that the line fills row 40 alone.
    EXPECT_TRUE(Near(Pixel(70, 40), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(70, 41), 128, 128, 128));
    EXPECT_TRUE(Near(Pixel(70, 39), 128, 128, 128));
    EXPECT_TRUE(Near(Pixel(50, 80), 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(51, 80), 128, 128, 128));

    // Scene space, through the view: an x axis line of the Top view.
    Device().SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    tPOINT a{-1.0f, 0.0f, 0.4f}, b{1.0f, 0.0f, 0.4f};
    // Built without Vertex(), so x is negated by hand here, while At() takes the scene point as it
    // is.
    const D3DLVERTEX scene[2] = {{-a.x, a.y, a.z, 0, 0xFF0000, 0, 0, 0}, {-b.x, b.y, b.z, 0, 0xFF0000, 0, 0, 0}};
    Device().DrawPrimitive(D3DPT_LINELIST, D3DFVF_LVERTEX, scene, 2);
    EXPECT_TRUE(Near(At({0.0f, 0.0f, 0.4f}, view), 255, 0, 0));
    EXPECT_TRUE(Near(At({0.5f, 0.0f, 0.4f}, view), 255, 0, 0));
    EXPECT_TRUE(Near(At({0.0f, 0.0f, 0.4f}, view, 0, 1), 128, 128, 128));
}

TEST_F(FennickGLWire, WiresOverTheSolidBlockOfTheSameFacesStayVisible) {
    qlmViewDescriptor view = View(VM_FRONT, 40.0f, -2.0f, -1.5f);
    tPOINT min{-2, -2, -2}, max{2, 2, 2};
    engine->SetWireView(&view, &min, &max);
    int green = engine->CreateMaterial(0, 1, 0, 1, 0, 0, nullptr, nullptr, nullptr, nullptr, "g", 0, 4, 1, 1, 1, 5, 6,
                                       0, 0, 0, 0, 0, 0);
    engine->deviceFlags = ENG_VIEW_DEFAULT;
    const tPOINT corners[3] = {{-1.0f, -1.0f, 0.5f}, {1.0f, -1.0f, 0.2f}, {0.0f, 1.0f, -0.4f}};
    std::vector<tBlockVertex> tri;
    for (const tPOINT& p : corners) {
        tri.push_back(Vertex(p));
        // Vertex() leaves the normal at zero, and the lit solid draw needs one.
        tri.back().normal = {0, 0, 1};
    }
    tRenderBlock block{green, 0, {0, 0}, tri.data(), 3};
    // The solid goes first so that its depth is in place when the wires of the same face are drawn
    // with the depth test on. The corners differ in z, so the wires must win along a slanted face
    // too.
    engine->RenderBlocks(&block, 1);
    // Only a lower bound, since the lighting decides how bright the green comes out.
    EXPECT_GT(At({0.0f, 0.0f, 0.0f}, view).green(), 100);
    tWireBlock wire{};
    wire.triangles = tri.data();
    wire.faceCount[WG_SELECTED] = 1;
    engine->Non3DWireDraw(&wire, &view.rect, 0, 1);
    EXPECT_TRUE(NearAt({-0.5f, -1.0f, 0.35f}, view, 255, 0, 0));
    // Halfway between the second and third corners: x (1 + 0) / 2 = 0.5, y (-1 + 1) / 2 = 0, z
    // (0.2 - 0.4) / 2 = -0.1.
    EXPECT_TRUE(NearAt({0.5f, 0.0f, -0.1f}, view, 255, 0, 0));
}
