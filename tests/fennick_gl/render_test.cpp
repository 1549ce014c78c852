// Solid rendering: material colours, culling, alpha test, blending and
// textures, through the 3D camera into the back buffer.
#include <vector>

#include "fennick/blocks.h"
#include "fennick/textureset.h"
#include "gl_fixture.h"

using namespace gltest;

namespace {

// The 3D view of these tests: 100 x 100 pixels at (20, 10); the default
// camera looks at the origin from (0, 0, 3) with 45 degrees.
const RECT VIEW_RECT{20, 10, 120, 110};
constexpr int CX = 70, CY = 60;            // pixel of the origin
constexpr float PIXELS_PER_UNIT = 40.24f;  // at depth 0: 50 / (3 tan 22.5)

// A block vertex of scene point (x, y, z): x is stored negated.
tBlockVertex Vertex(float x, float y, float z, float u = 0, float v = 0) {
    tBlockVertex out{};
    out.position = {-x, y, z};
    out.normal = {-0.0f, 0.0f, 1.0f};
    out.u = u;
    out.v = v;
    return out;
}

int Px(float x) { return CX + int(x * PIXELS_PER_UNIT); }
int Py(float y) { return CY - int(y * PIXELS_PER_UNIT); }

int Material(CDirect3D& e, float r, float g, float b, float alpha, DWORD kind = 0, DWORD ref = 0, DWORD func = 0,
             const char* texture = nullptr, DWORD op = D3DTOP_MODULATE) {
    return e.CreateMaterial(r, g, b, alpha, 0.0f, 0.0f, texture, nullptr, nullptr, nullptr, "m", 0, op, D3DTOP_DISABLE,
                            D3DTOP_DISABLE, D3DTOP_DISABLE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, kind, ref, func, 0,
                            0, 0);
}

class FennickGLRender : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (!engine) return;
        ClearAll(0x203040);
        engine->renderState.background = 0x0000FF;
        engine->deviceFlags = ENG_VIEW_DEFAULT;  // smooth shading, clear depth
        ASSERT_EQ(engine->Prepare3DEnvironment(1, 1, &VIEW_RECT), 1);
        engine->ChangeViewPosition();
    }
    void Draw(std::vector<tBlockVertex>& vertices, int material, DWORD flags = 0) {
        tRenderBlock block{material, flags, {0, 0}, vertices.data(), int32_t(vertices.size())};
        engine->RenderBlocks(&block, 1);
    }
};

// A triangle in the plane z = 0 around scene point (x, y), facing the camera
// (clockwise as the camera sees it).
std::vector<tBlockVertex> Triangle(float x, float y, float size) {
    return {Vertex(x - size, y - size, 0), Vertex(x, y + size, 0), Vertex(x + size, y - size, 0)};
}

}  // namespace

TEST_F(FennickGLRender, MaterialColourWhereTheCameraProjectsTheTriangleOnly) {
    int red = Material(*engine, 1, 0, 0, 1);
    auto tri = Triangle(0.5f, 0.0f, 0.2f);  // right of the origin
    Draw(tri, red);
    EXPECT_TRUE(Near(Pixel(Px(0.5f), Py(-0.05f)), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(Px(-0.5f), Py(-0.05f)), 0, 0, 255));  // the mirror side stays clear
    EXPECT_TRUE(Near(Pixel(CX, CY), 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(5, 5), 0x20, 0x30, 0x40));  // outside the view
}

TEST_F(FennickGLRender, BackFacesAreCulledUnlessTheBlockIsTwoSided) {
    int red = Material(*engine, 1, 0, 0, 1);
    auto tri = Triangle(0.0f, 0.0f, 0.3f);
    std::swap(tri[1], tri[2]);
    Draw(tri, red);
    EXPECT_TRUE(Near(Pixel(CX, Py(-0.1f)), 0, 0, 255));
    Draw(tri, red, 2);  // face render flags 2: both sides
    EXPECT_GT(Pixel(CX, Py(-0.1f)).red(), 0);
    EXPECT_EQ(Pixel(CX, Py(-0.1f)).blue(), 0);
}

TEST_F(FennickGLRender, AlphaTestDropsFragmentsBelowTheReference) {
    struct Case {
        DWORD reference;
        DWORD func;
        bool drawn;
    };
    // The material's alpha is 0.4, i.e. 102 of 255.
    const Case cases[] = {{128, D3DCMP_GREATEREQUAL, false},
                          {90, D3DCMP_GREATEREQUAL, true},
                          {128, D3DCMP_LESS, true},
                          {102, D3DCMP_NEVER, false}};
    for (const Case& c : cases) {
        ClearAll(0x0000FF);
        int m = Material(*engine, 1, 0, 0, 0.4f, ALPHA_TEST, c.reference, c.func);
        auto tri = Triangle(0.0f, 0.0f, 0.3f);
        Draw(tri, m);
        QColor got = Pixel(CX, Py(-0.1f));
        if (c.drawn)
            EXPECT_TRUE(Near(got, 255, 0, 0)) << c.reference << " " << c.func;
        else
            EXPECT_TRUE(Near(got, 0, 0, 255)) << c.reference << " " << c.func;
    }
}

TEST_F(FennickGLRender, SourceAlphaBlendMixesWithTheBackground) {
    int m = Material(*engine, 1, 0, 0, 0.5f, ALPHA_BLEND);
    auto tri = Triangle(0.0f, 0.0f, 0.3f);
    Draw(tri, m);
    EXPECT_TRUE(Near(Pixel(CX, Py(-0.1f)), 128, 0, 127, 3));
    // Blending stays with the block: a later line draws opaque.
    EXPECT_EQ(Device().GetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE), 0u);
}

TEST_F(FennickGLRender, WireShadingDrawsOnlyTheEdges) {
    int red = Material(*engine, 1, 0, 0, 1);
    engine->deviceFlags &= ~ENG_SHADING_MASK;
    auto tri = Triangle(0.0f, 0.0f, 0.4f);
    Draw(tri, red);
    EXPECT_TRUE(Near(Pixel(CX, Py(-0.1f)), 0, 0, 255));     // inside: empty
    EXPECT_GT(Pixel(Px(-0.4f) + 1, Py(-0.4f)).red(), 200);  // on the bottom edge
}

namespace {

// A 2 x 2 texture: red, green / blue, white; alpha 0x40, 0x80 / 0xC0, 0xFF
// or all 0xFF.
int AddCheckerTexture(CDirect3D& e, const char* name, bool opaque = false) {
    int index = e.materials.textures.AddTexture(name);
    tTexture* t = e.materials.textures.GetTexture(index);
    t->image = std::make_unique<tTextureImage>();
    t->image->width = 2;
    t->image->height = 2;
    t->image->pixels = {0xFF000040u, 0x00FF0080u, 0x0000FFC0u, 0xFFFFFFFFu};
    if (opaque)
        for (DWORD& p : t->image->pixels) p |= 0xFF;
    t->loadTried = true;
    return index;
}

}  // namespace

TEST_F(FennickGLRender, TexturedMaterialSamplesItsPrimaryTexture) {
    AddCheckerTexture(*engine, "checker.tst");
    int m = Material(*engine, 1, 1, 1, 1, 0, 0, 0, "checker.tst");
    // A square from (-0.5, -0.5) to (0.5, 0.5), v = 0 at its top, facing the camera.
    std::vector<tBlockVertex> quad = {
        Vertex(-0.5f, -0.5f, 0, 0, 1), Vertex(0.5f, 0.5f, 0, 1, 0),  Vertex(0.5f, -0.5f, 0, 1, 1),
        Vertex(-0.5f, -0.5f, 0, 0, 1), Vertex(-0.5f, 0.5f, 0, 0, 0), Vertex(0.5f, 0.5f, 0, 1, 0),
    };
    Draw(quad, m);
    EXPECT_TRUE(Near(Pixel(Px(-0.25f), Py(0.25f)), 255, 0, 0, 12));
    EXPECT_TRUE(Near(Pixel(Px(0.25f), Py(0.25f)), 0, 255, 0, 12));
    EXPECT_TRUE(Near(Pixel(Px(-0.25f), Py(-0.25f)), 0, 0, 255, 12));
    EXPECT_TRUE(Near(Pixel(Px(0.25f), Py(-0.25f)), 255, 255, 255, 12));
    // The surface was made on first use and is kept by the texture set.
    EXPECT_NE(engine->materials.textures.GetTexture(0)->surface, 0u);
}

TEST_F(FennickGLRender, TextureOperationsCombineTextureAndMaterial) {
    AddCheckerTexture(*engine, "checker.tst");
    struct Case {
        DWORD op;
        int r, g, b;  // at the white texel, material colour (0.5, 0.25, 0)
    };
    const Case cases[] = {{D3DTOP_MODULATE, 128, 64, 0},      {D3DTOP_MODULATE2X, 255, 128, 0},
                          {D3DTOP_SELECTARG1, 255, 255, 255}, {D3DTOP_SELECTARG2, 128, 64, 0},
                          {D3DTOP_ADD, 255, 255, 255},        {D3DTOP_SUBTRACT, 127, 191, 255}};
    for (const Case& c : cases) {
        ClearAll(0);
        Device().SetRenderState(D3DRENDERSTATE_AMBIENT, 0);  // lit head-on by the light alone
        int m = Material(*engine, 0.5f, 0.25f, 0, 1, 0, 0, 0, "checker.tst", c.op);
        std::vector<tBlockVertex> tri = {Vertex(-0.4f, -0.4f, 0, 0.75f, 0.75f), Vertex(0.0f, 0.4f, 0, 0.75f, 0.75f),
                                         Vertex(0.4f, -0.4f, 0, 0.75f, 0.75f)};
        Draw(tri, m);
        EXPECT_TRUE(Near(Pixel(CX, Py(-0.1f)), c.r, c.g, c.b, 4)) << "op " << c.op;
    }
}

TEST_F(FennickGLRender, ColourKeyMakesTheKeyedTexelsTransparent) {
    AddCheckerTexture(*engine, "checker.tst", true);
    // Key: pure red (COLORREF 0x0000FF).
    int m = engine->CreateMaterial(1, 1, 1, 1, 0, 0, "checker.tst", nullptr, nullptr, nullptr, "k", 0, D3DTOP_MODULATE,
                                   D3DTOP_DISABLE, D3DTOP_DISABLE, D3DTOP_DISABLE, 0, 0, ALPHA_COLOR_KEY, 0, 0,
                                   0x0000FF, 0x0000FF, 0);
    std::vector<tBlockVertex> quad = {
        Vertex(-0.5f, -0.5f, 0, 0, 1), Vertex(0.5f, 0.5f, 0, 1, 0),  Vertex(0.5f, -0.5f, 0, 1, 1),
        Vertex(-0.5f, -0.5f, 0, 0, 1), Vertex(-0.5f, 0.5f, 0, 0, 0), Vertex(0.5f, 0.5f, 0, 1, 0),
    };
    Draw(quad, m);
    EXPECT_TRUE(Near(Pixel(Px(-0.25f), Py(0.25f)), 0, 0, 255, 12));  // red texel keyed out
    EXPECT_TRUE(Near(Pixel(Px(0.25f), Py(0.25f)), 0, 255, 0, 12));
}

TEST_F(FennickGLRender, DrawTexturedRectStretchesTheTextureOverThePlacement) {
    int t = AddCheckerTexture(*engine, "checker.tst");
    engine->renderState.background = 0x808080;
    RECT viewport{0, 0, BUFFER_W, BUFFER_H}, placement{40, 40, 80, 80};
    engine->DrawTexturedRect(&viewport, 1, 4, -1, t, &placement);
    EXPECT_TRUE(Near(Pixel(50, 50), 255, 0, 0, 12));
    EXPECT_TRUE(Near(Pixel(70, 50), 0, 255, 0, 12));
    EXPECT_TRUE(Near(Pixel(50, 70), 0, 0, 255, 12));
    EXPECT_TRUE(Near(Pixel(70, 70), 255, 255, 255, 12));
    EXPECT_TRUE(Near(Pixel(39, 60), 0x80, 0x80, 0x80));
    EXPECT_TRUE(Near(Pixel(80, 60), 0x80, 0x80, 0x80));
    // Mode 2 shows the alpha as grey; through a material its primary texture.
    int m = Material(*engine, 1, 1, 1, 1, 0, 0, 0, "checker.tst");
    engine->DrawTexturedRect(&viewport, 0, 2, m, -1, &placement);
    EXPECT_TRUE(Near(Pixel(50, 50), 0x40, 0x40, 0x40, 12));
    EXPECT_TRUE(Near(Pixel(50, 70), 0xC0, 0xC0, 0xC0, 12));
}

TEST_F(FennickGLRender, TexturesGetSurfacesAgainAfterTheDeviceIsRemade) {
    int t = AddCheckerTexture(*engine, "checker.tst");
    engine->materials.textures.AddTexture("missing.tst");  // no image: no surface
    EXPECT_EQ(engine->materials.textures.RestoreTextures(engine->device), 1);
    uintptr_t first = engine->materials.textures.GetTexture(t)->surface;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(engine->materials.textures.GetTexture(1)->surface, 0u);

    engine->Cleanup3DEnvironment();
    EXPECT_EQ(engine->device, nullptr);
    EXPECT_EQ(engine->materials.textures.GetTexture(t)->surface, 0u);
    ASSERT_EQ(engine->InitFennick(nullptr), 1);
    EXPECT_NE(engine->materials.textures.GetTexture(t)->surface, 0u);

    // The remade surface draws.
    RECT viewport{0, 0, BUFFER_W, BUFFER_H}, placement{0, 0, 40, 40};
    engine->DrawTexturedRect(&viewport, 0, 4, -1, t, &placement);
    EXPECT_TRUE(Near(Pixel(10, 10), 255, 0, 0, 12));
    // Deleting the texture gives its surface back; its slot draws nothing then.
    EXPECT_TRUE(engine->materials.textures.DeleteTexture(t));
    ClearAll(0x000000);
    engine->DrawTexturedRect(&viewport, 0, 4, -1, 0, &placement);
    EXPECT_TRUE(Near(Pixel(10, 10), 0, 0, 0));
}
