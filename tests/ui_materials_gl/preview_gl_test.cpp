// The material preview drawn by the real OpenGL backend: the body in the
// material's colour over the background, the editing views' colour word
// kept, nothing without a body, and the left-button camera.
#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <cstdlib>

#include "dravel/global.h"
#include "fennick/d3d.h"
#include "fennick/direct3d.h"
#include "fennick/gl_backend.h"
#include "platform/keys.h"
#include "sdk/levels.h"
#include "support/gl_app.h"
#include "support/temp_folders.h"
#include "ui/view/material_view.h"

namespace {

::testing::AssertionResult Mostly(QColor c, char channel) {
    // Any letter other than 'r' and 'g' selects blue. The channel must beat the larger of the
    // other two by more than 30, so (100, 69, 0) passes for 'r' while (100, 70, 0) and any grey
    // fail.
    const int main = channel == 'r' ? c.red() : channel == 'g' ? c.green() : c.blue();
    const int others = channel == 'r'   ? std::max(c.green(), c.blue())
                       : channel == 'g' ? std::max(c.red(), c.blue())
                                        : std::max(c.red(), c.green());
    if (main > others + 30) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}

::testing::AssertionResult IsBackground(QColor c, DWORD background) {
    // The word is read as 0xRRGGBB with the top byte ignored: 0x123456 gives 18, 52 and 86. Each
    // channel may then be off by up to 6.
    const int r = int((background >> 16) & 0xFF), g = int((background >> 8) & 0xFF), b = int(background & 0xFF);
    if (std::abs(c.red() - r) <= 6 && std::abs(c.green() - g) <= 6 && std::abs(c.blue() - b) <= 6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}

// Gives each test its own engine drawing through the GL backend, with a red and a blue material
// ready. SetUp must install the backend before the engine starts, and the materials come last.
class MaterialPreviewGL : public ::testing::Test {
protected:
    void SetUp() override {
        qltest::EnsureGLWidgetApp("test_ui_materials_gl");
        InitGlobalResources();
        backend = InstallGLBackend(engine, 400, 300);
        if (!engine.InitFennick(nullptr)) QLTEST_END_WITHOUT_GL_CONTEXT(backend->LastError());
        // The ONE/ZERO blend writes the source colour with nothing of the destination mixed in, so
        // the pixel checks below see the material's colour and not a mix with the background.
        const auto make = [this](float r, float g, float b, const char* name) {
            return engine.CreateMaterial(r, g, b, 1, 0, 10, "", "", "", "", name, 0, D3DTOP_MODULATE, D3DTOP_DISABLE,
                                         D3DTOP_DISABLE, D3DTOP_DISABLE, D3DBLEND_ONE, D3DBLEND_ZERO, 0, 0,
                                         D3DCMP_ALWAYS, 0, 0, 0);
        };
        // Made first and its index dropped; the tests use only the two materials that follow.
        make(0.7f, 0.7f, 0.7f, "<default material>");
        red = make(0.6f, 0, 0, "red");
        blue = make(0, 0, 1, "blue");
    }
    void TearDown() override {
        // The engine is a member, so it is still alive here: gtest destroys the fixture only after
        // TearDown.
        engine.Cleanup3DEnvironment();
        InitGlobalResources();
    }
    CDirect3D engine;
    tGLBackend* backend = nullptr;
    // Indexes returned by CreateMaterial; -1 until SetUp has made the materials.
    int red = -1, blue = -1;
};

TEST_F(MaterialPreviewGL, BodiesInTheirMaterialOverTheBackground) {
    CMaterialView view(&engine, nullptr, nullptr);
    view.resize(160, 160);
    // A marker value, checked again after the drawing to show that the preview leaves this word of
    // the engine alone.
    engine.renderState.colour1 = 0x123456;
    view.Redraw();
    EXPECT_TRUE(view.Shown().isNull());  // no body chosen yet

    view.ShowMaterial(MATERIAL_BODY_SPHERE, red);
    const QImage& shown = view.Shown();
    ASSERT_EQ(shown.size(), QSize(160, 160));
    // Setting PREVIEW_DUMP to a file path saves the image for looking at; no check depends on it.
    if (std::getenv("PREVIEW_DUMP")) shown.save(std::getenv("PREVIEW_DUMP"));
    const DWORD background = view.Descriptor().engineState.background;
    // (80, 80) is the centre of the 160 by 160 image, and the next point lies 40 pixels below it,
    // still on the sphere.
    EXPECT_TRUE(Mostly(QColor(shown.pixel(80, 80)), 'r'));
    EXPECT_TRUE(Mostly(QColor(shown.pixel(80, 120)), 'r'));
    // The near side faces the camera and its light: brightest in the middle.
    EXPECT_GT(QColor(shown.pixel(80, 80)).red(), QColor(shown.pixel(80, 22)).red() + 20);
    // Two points near the lower corners, outside the sphere's outline.
    EXPECT_TRUE(IsBackground(QColor(shown.pixel(12, 148)), background));
    EXPECT_TRUE(IsBackground(QColor(shown.pixel(150, 150)), background));
    EXPECT_EQ(engine.renderState.colour1, 0x123456u);
    // Every bit of the mask has to be set, not just one of them, while bit 0x200 has to stay
    // clear.
    EXPECT_EQ(engine.deviceFlags & MATERIAL_VIEW_DEVICE_FLAGS, MATERIAL_VIEW_DEVICE_FLAGS);
    EXPECT_EQ(engine.deviceFlags & 0x200u, 0u);

    // The same view changes body and material without being made anew, and the body remembers the
    // material index it was given.
    view.ShowMaterial(MATERIAL_BODY_CUBE, blue);
    EXPECT_EQ(view.bodies[MATERIAL_BODY_CUBE].material, blue);
    EXPECT_TRUE(Mostly(QColor(view.Shown().pixel(80, 80)), 'b'));
    view.ShowMaterial(MATERIAL_BODY_CYLINDER, red);
    EXPECT_TRUE(Mostly(QColor(view.Shown().pixel(80, 80)), 'r'));
}

TEST_F(MaterialPreviewGL, TheLeftButtonTurnsTheCamera) {
    CMaterialView view(&engine, nullptr, nullptr);
    view.resize(160, 160);
    view.ShowMaterial(MATERIAL_BODY_CUBE, red);
    // A deep copy, so the redraws during the drag cannot change the picture it is compared with.
    const QImage before = view.Shown().copy();
    const tPOINT from = view.Descriptor().engineState.cameraFrom;
    // The drag goes 40 pixels right and 10 down. The release passes 0 because the button is no
    // longer held.
    view.OnCameraButtonDown(MK_LBUTTON, POINT{80, 80});
    view.OnCameraMouseMove(MK_LBUTTON, POINT{120, 90});
    view.OnCameraButtonUp(0, POINT{120, 90});
    const tPOINT to = view.Descriptor().engineState.cameraFrom;
    EXPECT_TRUE(from.x != to.x || from.y != to.y || from.z != to.z);
    EXPECT_NE(view.Shown(), before);
}

// The preview starts from the camera saved when it last closed, whatever
// camera the engine has: a sphere seen from 7 units away fills only the
// middle of the box, and showing it moves no camera.
TEST_F(MaterialPreviewGL, ABodyIsShownFromTheCameraSavedWhenThePreviewLastClosed) {
    // Declared before both views, so the profile outlives them and carries the camera from one to
    // the other.
    qltest::TempProfile temp;
    {
        // This view exists only to be closed: the camera set through its descriptor reaches the
        // profile when the block ends.
        CMaterialView first(&engine, &temp.profile(), nullptr);
        qlmEngineState& camera = first.DescriptorPointer()->engineState;
        camera.cameraFrom = {0, 0, 7};
        camera.cameraAt = {0, 0, 0};
        camera.cameraUp = {0, 1, 0};
    }
    // A decoy: had the preview taken this camera, the sphere would cover the points expected to be
    // background below.
    engine.renderState.cameraFrom = {0, 0, 2.2f};  // the 3D view zoomed close in
    CMaterialView view(&engine, &temp.profile(), nullptr);
    view.resize(160, 160);
    view.ShowMaterial(MATERIAL_BODY_SPHERE, red);
    const QImage& shown = view.Shown();
    ASSERT_EQ(shown.size(), QSize(160, 160));
    const DWORD background = view.Descriptor().engineState.background;
    EXPECT_TRUE(Mostly(QColor(shown.pixel(80, 80)), 'r'));
    // Points 56 to 60 pixels from the centre in four directions, all of which must lie outside the
    // smaller sphere.
    for (const QPoint p : {QPoint(80, 24), QPoint(80, 140), QPoint(20, 80), QPoint(140, 80)})
        EXPECT_TRUE(IsBackground(QColor(shown.pixel(p)), background)) << p.x() << "," << p.y();
    const tPOINT from = view.Descriptor().engineState.cameraFrom;
    // Exact comparison works because 0 and 7 have exact float values and the camera should come
    // back unchanged.
    EXPECT_EQ(from.x, 0.0f);
    EXPECT_EQ(from.y, 0.0f);
    EXPECT_EQ(from.z, 7.0f);
}

}  // namespace
