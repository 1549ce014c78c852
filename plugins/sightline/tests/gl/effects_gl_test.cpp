// sightline's drawing through the real OpenGL backend: the local frames in
// an editing view, the Dummy Light sprite in the 3D view, and the
// always-wireframe effect in a shaded view.
#include <gtest/gtest.h>

#include <QColor>
#include <cstdlib>
#include <string>

#include "core/builders/default_visual.h"
#include "core/scene/scene.h"
#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/object.h"
#include "dravel/state.h"
#include "fennick/d3d.h"
#include "fennick/gl_backend.h"
#include "platform/module.h"
#include "platform/resource.h"
#include "sdk/eventlists.h"
#include "sdk/plugin.h"
#include "support/view_driver.h"
#include "ui/viewdraw/view_drawing.h"
#include "ui_viewdraw/app_support.h"

using namespace viewdraw_test;

namespace {

QLModule Sightline() {
    static QLModule module = [] {
        std::string error;
        QLModule m = platform::loadModule(std::string(QUILLON_BIN_DIR) + "/Plugins/sightline.qlp", error);
        if (!m) ADD_FAILURE() << "cannot load sightline.qlp: " << error;
        return m;
    }();
    return module;
}

template <typename F>
F Export(const char* name) {
    return reinterpret_cast<F>(platform::moduleExport(Sightline(), name));
}

tSystemRequest LightRequests() {
    auto map = Export<tSystemRequestMapProc>(ql_export::SystemRequestMap);
    DWORD code = 0;
    for (tSystemRequest h = map ? map(&code) : nullptr; h; h = map(&code))
        if (code == 0x8010) return h;
    return nullptr;
}

// A triangle with the corners given (counter-clockwise seen from +z), turned
// to face the viewer of a front view, normals toward that viewer.
tObject Triangle(const char* name, tPOINT a, tPOINT b, tPOINT c) {
    tObject o(name, 3, 1);
    o.vertices.items[0].MakeVertex(a, {0, 0, 1});
    o.vertices.items[1].MakeVertex(b, {0, 0, 1});
    o.vertices.items[2].MakeVertex(c, {0, 0, 1});
    o.faces.items[0].MakeFace(0, 2, 1);
    return o;
}

class SightlineGL : public ::testing::Test {
protected:
    void SetUp() override {
        qltest::EnsureGLApp();
        InitGlobalResources();
        backend = InstallGLBackend(engine, 600, 300);
        if (!engine.InitFennick(nullptr)) QLTEST_END_WITHOUT_GL_CONTEXT(backend->LastError());
        engine.resourceReader = platform::readModuleResource;
        InstallDefaultVisualUpdaters();
        scene.SetEngine(&engine);
        CurrentState.params.engine = &engine;
        scene.SetBusy(0);
        engine.CreateMaterial(1, 0, 0, 1, 0, 0, "", "", "", "", "red", 0, D3DTOP_MODULATE, D3DTOP_DISABLE,
                              D3DTOP_DISABLE, D3DTOP_DISABLE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0, 0x80,
                              D3DCMP_ALWAYS, 0, 0, 1);
        ASSERT_NE(Sightline(), nullptr);
    }
    void TearDown() override {
        if (auto cleanUp = Export<tProcedure>("CleanUpRenderEffectsPre")) cleanUp(nullptr);
        if (scene.Lists()) scene.Lists()->RemoveModule(Sightline());
        engine.Cleanup3DEnvironment();
        InitGlobalResources();
    }
    tObject& Add(const tObject& o) {
        scene.Objects()->AddObject(&o);
        tObject& added = scene.Objects()->objects[scene.Objects()->count - 1];
        added.DoWhatRequire(RQ_REBUILD);
        return added;
    }
    void Redraw(qlmViewDescriptor& view) {
        view.engineState = engine.renderState;
        if (view.viewMode == VM_3D) {
            view.engineState.cameraFrom = {0, 0, 3};
            view.engineState.cameraAt = {0, 0, 0};
            view.engineState.cameraUp = {0, 1, 0};
        }
        tViewDrawInput in;
        in.view = &view;
        in.engine = &engine;
        in.scene = &scene;
        in.params = &scene.Params();
        in.ready = in.frameReady = true;
        RedrawView(in);
    }
    QColor Pixel(int x, int y) const { return QColor(backend->FrontImage().pixel(x, y)); }
    void Dump(const char* tag) const {
        if (const char* dir = std::getenv("SIGHTLINE_DUMP"))
            backend->FrontImage().save(QString(dir) + "/" + tag + ".png");
    }

    qltest::SceneStateGuard guard;
    CDirect3D engine;
    tGLBackend* backend = nullptr;
    CScene scene;
};

::testing::AssertionResult Dominant(QColor c, int channel) {
    const int v[3] = {c.red(), c.green(), c.blue()};
    for (int k = 0; k < 3; ++k)
        if (k != channel && v[channel] < v[k] + 80)
            return ::testing::AssertionFailure() << "(" << v[0] << ", " << v[1] << ", " << v[2] << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(SightlineGL, LocalAxesShowInTheirColoursFromTheObjectsOrigin) {
    // The frame at (0.5, 0.25) in a front view of scale 100 whose top left is
    // (-1.5, -1.5): its origin at pixel (200, 125); X runs 40 pixels right,
    // Y 40 pixels up.
    tObject& o = Add(Triangle("far", {1.2f, -1.2f, 0}, {1.3f, -1.2f, 0}, {1.2f, -1.1f, 0}));
    SetMatrixPosition(o.matrix, {0.5f, 0.25f, 0});
    auto draw = Export<tProcedure>("LocalAxisStandardDrawingPre");
    ASSERT_NE(draw, nullptr);
    scene.Lists()->AddProc(HM_WIRE_RENDER, "LocalAxisStandardDrawing", draw, nullptr, nullptr, nullptr, &scene.Params(),
                           Sightline());
    qlmViewDescriptor front = MakeView(VM_FRONT, RECT{0, 0, 300, 300});
    Redraw(front);
    Dump("axes");
    EXPECT_TRUE(Dominant(Pixel(234, 125), 0)) << "X axis";
    EXPECT_TRUE(Dominant(Pixel(200, 91), 1)) << "Y axis";
    // Nothing beyond the ends.
    EXPECT_FALSE(Dominant(Pixel(250, 125), 0));
    EXPECT_FALSE(Dominant(Pixel(200, 75), 1));

    // At the vertex level only marked objects show their frame.
    CurrentState.SetLevel(LV_VERTICES);
    Redraw(front);
    EXPECT_FALSE(Dominant(Pixel(234, 125), 0));
    o.Mark();
    Redraw(front);
    EXPECT_TRUE(Dominant(Pixel(234, 125), 0));
}

TEST_F(SightlineGL, DummyLightDrawsASpriteOfItsColourAtTheDummy) {
    auto textures = Export<tProcedure>("InternalTexturesPost");
    tSystemRequest lights = LightRequests();
    ASSERT_TRUE(textures && lights);
    tProcParams p = scene.Params();
    p.pluginInstance = Sightline();
    textures(&p);  // the glow texture on this device

    struct Record {
        uint32_t id, reserved, phases;
        char name[64];
        uint32_t sample;
        float size;
        uint32_t options, duration;
        uint32_t phase[20][8];
        uint32_t frame;
        void* next;
    };
    const uintptr_t id = lights(0x8010, 0, reinterpret_cast<uintptr_t>("Red"), 0, 0);
    const int idWord = int(id);
    Record* r = nullptr;
    ASSERT_EQ(lights(0x8015, 0, 0, reinterpret_cast<uintptr_t>(&idWord), reinterpret_cast<uintptr_t>(&r)), 1u);
    r->size = 3.0f;
    r->options = 0;  // no depth test
    r->phase[0][1] = r->phase[1][1] = 0xFF0000;

    // The dummy at the origin, its Z axis toward the camera at (0, 0, 3).
    tObject& dummy = Add(Triangle("lamp", {0, 0, 0}, {0.001f, 0, 0}, {0, 0.001f, 0}));
    ASSERT_EQ(lights(0x8012, 0, 0, reinterpret_cast<uintptr_t>(&idWord), reinterpret_cast<uintptr_t>(&dummy)), 1u);

    qlmViewDescriptor view3d = MakeView(VM_3D, RECT{0, 0, 300, 300}, "3D");
    Redraw(view3d);
    Dump("dummylight");
    const DWORD bg = engine.renderState.background;
    const QColor background(int((bg >> 16) & 0xFF), int((bg >> 8) & 0xFF), int(bg & 0xFF));
    // Around the projected centre (150, 150): brighter red than the ground,
    // the ground again well outside the sprite.
    for (QPoint at : {QPoint(150, 150), QPoint(165, 150), QPoint(150, 138)}) {
        const QColor c = Pixel(at.x(), at.y());
        EXPECT_GT(c.red(), background.red() + 60) << at.x() << "," << at.y();
        EXPECT_GE(c.red(), c.green()) << at.x() << "," << at.y();
    }
    // Toward its rim the glow takes the record's colour.
    const QColor rim = Pixel(178, 150);
    EXPECT_GT(rim.red(), rim.green() + 15) << rim.red() << "," << rim.green() << "," << rim.blue();
    EXPECT_GT(rim.red(), background.red() + 10);
    const QColor outside = Pixel(280, 20);
    EXPECT_NEAR(outside.red(), background.red(), 8);

    // An object whose record has gone drops the effect when next drawn.
    ASSERT_EQ(lights(0x8011, 0, 0, reinterpret_cast<uintptr_t>(&idWord), 0), 1u);
    Redraw(view3d);
    EXPECT_EQ(dummy.GetMiscFlag(3), 0u);
    EXPECT_EQ(dummy.visual.render, nullptr);
}

TEST_F(SightlineGL, AlwaysWireframeObjectIsWireInAShadedView) {
    auto presets = Export<tPresetDescProc>(ql_export::GetRenderingPresets);
    ASSERT_NE(presets, nullptr);
    tProcParams p{};
    p.intArg = 0;
    qlmRenderPresetDescriptor* wire = presets(&p);
    ASSERT_NE(wire, nullptr);
    // Two large triangles side by side: the left plain, the right always wire.
    Add(Triangle("plain", {-1.4f, -1.0f, 0}, {-0.1f, -1.0f, 0}, {-1.4f, 1.2f, 0}));
    tObject right = Triangle("wire", {0.1f, -1.0f, 0}, {1.4f, -1.0f, 0}, {0.1f, 1.2f, 0});
    right.visual = wire->visual;
    Add(right);
    delete wire;

    qlmViewDescriptor front = MakeView(VM_FRONT, RECT{0, 0, 300, 300});
    front.flags = VF_SHADED | VF_ZBUFFER;
    Redraw(front);
    Dump("wireframe");
    // Inside the plain triangle: filled.  Inside the wire one: the ground.
    const QColor plain = Pixel(53, 203);
    const QColor hollow = Pixel(183, 203);
    const QColor ground = Pixel(283, 203);  // outside, on the same grid phase
    EXPECT_FALSE(std::abs(plain.red() - ground.red()) < 8 && std::abs(plain.green() - ground.green()) < 8);
    EXPECT_NEAR(hollow.red(), ground.red(), 8);
    EXPECT_NEAR(hollow.green(), ground.green(), 8);
    EXPECT_NEAR(hollow.blue(), ground.blue(), 8);
    // Its edges are drawn: the bottom edge (y = -1) lies on pixel row 250.
    bool edge = false;
    for (int y = 245; y <= 255; ++y) {
        const QColor c = Pixel(200, y);
        if (std::abs(c.red() - ground.red()) > 20 || std::abs(c.green() - ground.green()) > 20) edge = true;
    }
    EXPECT_TRUE(edge) << "no wire at the bottom edge";
}

}  // namespace
