// The 3D camera: reset values, the matrices it gives the device, and the
// mouse and key moves (these need no context).
#include <cmath>

#include "dravel/math.h"
#include "gl_fixture.h"

using namespace gltest;

namespace {

constexpr DWORD MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_MBUTTON = 0x10;
constexpr DWORD VK_HOME = 0x24, VK_LEFT = 0x25, VK_PRIOR = 0x21, VK_F1 = 0x70;

class FennickGLCamera : public ::testing::Test {
protected:
    FennickGLCamera() { InstallGLBackend(engine, 200, 100); }
    float Distance() const { return Dist3D(engine.renderState.cameraFrom, engine.renderState.cameraAt); }
    CDirect3D engine;
};

}  // namespace

TEST_F(FennickGLCamera, ResetPutsTheEyeOnThePositiveZAxis) {
    engine.renderState.cameraFrom = {5, 6, 7};
    engine.renderState.cameraAt = {1, 1, 1};
    engine.renderState.cameraUp = {1, 0, 0};
    engine.renderState.fieldOfView = 0.0f;
    engine.ResetCamera();
    EXPECT_EQ(engine.renderState.cameraFrom, (tPOINT{0, 0, 3}));
    EXPECT_EQ(engine.renderState.cameraAt, (tPOINT{0, 0, 0}));
    EXPECT_EQ(engine.renderState.cameraUp, (tPOINT{0, 1, 0}));
    EXPECT_EQ(engine.renderState.fieldOfView, 45.0f);
}

TEST_F(FennickGLCamera, LeftDragOrbitsAboutTheTarget) {
    EXPECT_EQ(engine.OnButtonDown(MK_LBUTTON, POINT{50, 50}), 0);
    EXPECT_EQ(engine.OnMouseMove(MK_LBUTTON, POINT{50, 50}), 0);  // no movement
    EXPECT_EQ(engine.OnMouseMove(MK_LBUTTON, POINT{80, 35}), 1);
    EXPECT_NEAR(Distance(), 3.0f, 1e-4f);
    // Dragging right moves the eye to the picture's left (engine +x), down lifts it.
    EXPECT_GT(engine.renderState.cameraFrom.x, 0.0f);
    EXPECT_LT(engine.renderState.cameraFrom.y, 0.0f);
    // Far past the pole the eye stops short of the up axis.
    engine.OnMouseMove(MK_LBUTTON, POINT{80, 5000});
    tPOINT offset = engine.renderState.cameraFrom - engine.renderState.cameraAt;
    EXPECT_LT(GetCosAB(offset, engine.renderState.cameraUp), 0.9999f);
    EXPECT_NEAR(Distance(), 3.0f, 1e-3f);
    EXPECT_EQ(engine.OnMouseMove(0, POINT{0, 0}), 0);  // no button: no move
}

TEST_F(FennickGLCamera, RightDragZoomsAndMiddleDragPans) {
    // One wheel notch up: a right drag of 12 pixels up comes closer.
    engine.OnButtonDown(MK_RBUTTON, POINT{100, 50});
    EXPECT_EQ(engine.OnMouseMove(MK_RBUTTON, POINT{100, 38}), 1);
    EXPECT_NEAR(Distance(), 3.0f * std::exp(-0.12f), 1e-4f);
    engine.OnMouseMove(MK_RBUTTON, POINT{100, 50});
    EXPECT_NEAR(Distance(), 3.0f, 1e-4f);

    tPOINT eye = engine.renderState.cameraFrom, at = engine.renderState.cameraAt;
    engine.OnButtonDown(MK_MBUTTON, POINT{100, 50});
    EXPECT_EQ(engine.OnMouseMove(MK_MBUTTON, POINT{110, 50}), 1);
    tPOINT moved = engine.renderState.cameraAt - at;
    EXPECT_EQ(engine.renderState.cameraFrom - eye, moved);
    // The scene follows the pointer to the right: the camera goes left (engine +x).
    EXPECT_GT(moved.x, 0.0f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
}

TEST_F(FennickGLCamera, KeysOrbitZoomAndReset) {
    EXPECT_EQ(engine.OnKeyDown(VK_HOME, 1, 0), 0);  // already reset
    EXPECT_EQ(engine.OnKeyDown(VK_LEFT, 1, 0), 1);
    EXPECT_NEAR(Distance(), 3.0f, 1e-4f);
    EXPECT_EQ(engine.OnKeyDown(VK_PRIOR, 1, 0), 1);
    EXPECT_NEAR(Distance(), 2.7f, 1e-4f);
    EXPECT_EQ(engine.OnKeyDown(VK_F1, 1, 0), 0);
    EXPECT_EQ(engine.OnKeyDown(VK_HOME, 1, 0), 1);
    EXPECT_EQ(engine.renderState.cameraFrom, (tPOINT{0, 0, 3}));
}

TEST_F(FennickGLCamera, ADegenerateCameraDoesNotMove) {
    engine.renderState.cameraAt = engine.renderState.cameraFrom;
    engine.OnButtonDown(MK_LBUTTON, POINT{0, 0});
    EXPECT_EQ(engine.OnMouseMove(MK_LBUTTON, POINT{30, 30}), 0);
    engine.renderState.cameraFrom = {NAN, 0, 0};
    EXPECT_EQ(engine.OnKeyDown(VK_PRIOR, 1, 0), 0);
}

using FennickGLCameraDevice = GLTest;

TEST_F(FennickGLCameraDevice, ChangeViewPositionLooksFromTheEyeAtTheTarget) {
    RECT view{0, 0, 100, 50};
    engine->Prepare3DEnvironment(0, 1, &view);
    engine->ResetCamera();
    engine->ChangeViewPosition();
    D3DMATRIX v = Device().GetTransform(D3DTRANSFORMSTATE_VIEW);
    D3DMATRIX p = Device().GetTransform(D3DTRANSFORMSTATE_PROJECTION);
    EXPECT_NEAR(v.m[3][2], 3.0f, 1e-6f);  // the origin is 3 units ahead
    // Scene +x (engine -x) is to the right; the aspect follows the viewport.
    EXPECT_GT(-v.m[0][0], 0.0f);
    EXPECT_NEAR(p.m[1][1] / p.m[0][0], 2.0f, 1e-5f);
    EXPECT_NEAR(p.m[1][1], 1.0f / std::tan(float(M_PI) / 8.0f), 1e-5f);
}
