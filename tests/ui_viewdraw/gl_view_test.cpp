// A cube drawn by the real OpenGL backend in a shaded Front view and in the
// 3D view: shape pixels where it projects, the background elsewhere.
#include <gtest/gtest.h>

#include <QColor>
#include <cstdlib>

#include "app_support.h"
#include "core/builders/default_visual.h"
#include "core/scene/scene.h"
#include "dravel/global.h"
#include "dravel/object.h"
#include "dravel/state.h"
#include "fennick/d3d.h"
#include "fennick/gl_backend.h"
#include "support/view_driver.h"
#include "ui/viewdraw/view_drawing.h"

using namespace viewdraw_test;

namespace {

// A unit cube around the origin, faces clockwise seen from outside (as the
// Cube tool winds them).
void AddCube(CScene& scene) {
    // Bit 0 of the vertex index gives the sign of x, bit 1 of y and bit 2 of z, so vertex 5
    // (binary 101) is (0.5, -0.5, 0.5). The face table relies on this numbering.
    tObject cube("cube", 8, 12);
    for (int i = 0; i < 8; ++i)
        cube.vertices.items[i].MakeVertex({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f},
                                          {0, 0, 0});
    const int faces[12][3] = {{4, 7, 5}, {4, 6, 7}, {0, 3, 2}, {0, 1, 3}, {1, 7, 3}, {1, 5, 7},
                              {0, 6, 4}, {0, 2, 6}, {2, 7, 6}, {2, 3, 7}, {0, 5, 1}, {0, 4, 5}};
    for (int f = 0; f < 12; ++f) cube.faces.items[f].MakeFace(faces[f][0], faces[f][1], faces[f][2]);
    scene.Objects()->AddObject(&cube);
    // The calls below work on the scene's own last entry, not on the local cube.
    tObject& o = scene.Objects()->objects[scene.Objects()->count - 1];
    o.vertices.MarkAll();
    o.CalculateNormals(1, 0, 0);
    o.vertices.UnMarkAll();
    o.DoWhatRequire(RQ_REBUILD);
    // The bounds are set by hand to the cube's half size, so a different cube needs new bounds and
    // new sample pixels in the test.
    scene.boundsMin = {-0.5f, -0.5f, -0.5f};
    scene.boundsMax = {0.5f, 0.5f, 0.5f};
}

::testing::AssertionResult Reddish(QColor c) {
    // The test is relative, so shading may darken the red: (120, 80, 80) passes, while a grey of
    // any brightness fails.
    if (c.red() > c.green() + 30 && c.red() > c.blue() + 30) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}

::testing::AssertionResult Near(QColor c, int r, int g, int b, int tolerance = 6) {
    if (std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance &&
        std::abs(c.blue() - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.red() << ", " << c.green() << ", " << c.blue() << ") not near ("
                                         << r << ", " << g << ", " << b << ")";
}

class ViewDrawGL : public ::testing::Test {
protected:
    void SetUp() override {
        qltest::EnsureGLApp();
        InitGlobalResources();
        // One 400 x 150 target holds both views side by side, each 200 pixels wide.
        backend = InstallGLBackend(engine, 400, 150);
        if (!engine.InitFennick(nullptr)) QLTEST_END_WITHOUT_GL_CONTEXT(backend->LastError());
        InstallDefaultVisualUpdaters();
        scene.SetEngine(&engine);
        scene.SetBusy(0);
        engine.CreateMaterial(1, 0, 0, 1, 0, 0, "", "", "", "", "red", 0, D3DTOP_MODULATE, D3DTOP_DISABLE,
                              D3DTOP_DISABLE, D3DTOP_DISABLE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0, 0x80,
                              D3DCMP_ALWAYS, 0, 0, 1);
        AddCube(scene);
    }
    void TearDown() override {
        engine.Cleanup3DEnvironment();
        InitGlobalResources();
    }
    void Redraw(qlmViewDescriptor& view) {
        // RedrawView loads the view's engine state into the engine, so the current state is copied
        // in first. Otherwise the descriptor's own values would replace it.
        view.engineState = engine.renderState;
        tViewDrawInput in;
        in.view = &view;
        in.engine = &engine;
        in.scene = &scene;
        in.params = &scene.Params();
        // With either flag false RedrawView draws nothing.
        in.ready = in.frameReady = true;
        RedrawView(in);
    }
    QColor Front(int x, int y) const { return QColor(backend->FrontImage().pixel(x, y)); }

    // Members are destroyed in reverse order: the scene goes before the engine it was given, and
    // the guard goes last.
    qltest::SceneStateGuard guard;
    CDirect3D engine;
    tGLBackend* backend = nullptr;
    CScene scene;
};

TEST_F(ViewDrawGL, CubeInAShadedFrontViewAndInThe3DView) {
    // Front: the cube covers pixels 50..150 x 25..125 of the left view.
    qlmViewDescriptor front = MakeView(VM_FRONT, RECT{0, 0, 200, 150});
    // These offsets put the origin at pixel (100, 75). At 100 pixels per unit the left edge is
    // (-0.5 + 1.0) x 100 = 50 and the top edge (-0.5 + 0.75) x 100 = 25.
    front.offset[0] = -1.0f;
    front.offset[1] = -0.75f;
    front.flags = VF_SHADED | VF_ZBUFFER;
    Redraw(front);
    // Global colours keep red in the lowest byte, unlike the engine background read further down,
    // which has red in bits 16 to 23.
    const QColor background(int(Global.colours[COL_BACKGROUND] & 0xFF),
                            int((Global.colours[COL_BACKGROUND] >> 8) & 0xFF),
                            int((Global.colours[COL_BACKGROUND] >> 16) & 0xFF));
    EXPECT_TRUE(Reddish(Front(80, 100)));
    EXPECT_TRUE(Reddish(Front(140, 110)));
    // Both background points also miss a 10-pixel grid through the origin: around (185, 142) its
    // lines run at x 180 and 190, y 135 and 145.
    EXPECT_TRUE(Near(Front(185, 142), background.red(), background.green(), background.blue()));
    EXPECT_TRUE(Near(Front(33, 133), background.red(), background.green(), background.blue()));

    // 3D: camera at (0, 0, 3) looking at the origin; the cube sits in the
    // middle of the right view, the engine background around it.
    qlmViewDescriptor view3d = MakeView(VM_3D, RECT{200, 0, 400, 150}, "3D");
    Redraw(view3d);
    // The right view's centre is (300, 75); the two samples lie on opposite sides of it, well
    // inside the cube.
    EXPECT_TRUE(Reddish(Front(290, 60)));
    EXPECT_TRUE(Reddish(Front(310, 95)));
    const DWORD bg = engine.renderState.background;
    EXPECT_TRUE(Near(Front(390, 140), int((bg >> 16) & 0xFF), int((bg >> 8) & 0xFF), int(bg & 0xFF)));
    EXPECT_TRUE(Near(Front(215, 75), int((bg >> 16) & 0xFF), int((bg >> 8) & 0xFF), int(bg & 0xFF)));
    // Set the variable to a file path to keep the finished frame for inspection; unset, nothing is
    // written.
    if (std::getenv("VIEWDRAW_DUMP")) backend->FrontImage().save(std::getenv("VIEWDRAW_DUMP"));
    // The front view kept its image.
    EXPECT_TRUE(Reddish(Front(80, 100)));
}

}  // namespace
