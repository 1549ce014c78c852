// The 3D view lights faces by their normals: a cube in the default white
// material, its faces wound as the Cube tool winds them (clockwise seen from
// outside) and its normals computed from the faces, shows its faces in
// shades of grey, the face turned most toward the camera's light the
// brightest; none is drawn flat white or black, and a frame drawn after
// another shades the same.  The picture is kept as "shading_screenshot.png".
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "core/document/document.h"
#include "core/scene/scene.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "fennick/d3ddevice.h"
#include "fennick/device.h"
#include "fennick/direct3d.h"
#include "fennick/gl_backend.h"
#include "framehost_app.h"
#include "sdk/results.h"
#include "sdk/viewdesc.h"
#include "ui/frame/main_frame.h"
#include "ui/view/qlm_view.h"

namespace {

// The Cube tool's corners and faces (half side 0.5 about the origin), each
// face with corners of its own so that every vertex normal is its face's.
std::unique_ptr<tObject> WhiteCube() {
    static const float kSigns[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    static const int kFaces[12][3] = {{0, 4, 1}, {4, 5, 1}, {1, 5, 2}, {5, 6, 2}, {2, 6, 3}, {6, 7, 3},
                                      {3, 7, 0}, {7, 4, 0}, {0, 1, 2}, {2, 3, 0}, {4, 6, 5}, {6, 4, 7}};
    auto cube = std::make_unique<tObject>("Cube", 36, 12);
    for (int f = 0; f < 12; ++f) {
        for (int k = 0; k < 3; ++k) {
            const float* s = kSigns[kFaces[f][k]];
            cube->vertices.items[3 * f + k].MakeVertex({0.5f * s[0], 0.5f * s[1], 0.5f * s[2]}, {0, 0, 0});
        }
        cube->faces.items[f].MakeFace(3 * f, 3 * f + 1, 3 * f + 2);
        cube->faces.items[f].materialIndex = 0;
        cube->faces.items[f].renderFlags = 0;
    }
    cube->vertices.MarkAll();
    cube->CalculateNormals(1, 0, 0);
    cube->vertices.UnMarkAll();
    cube->DoWhatRequire(RQ_REBUILD);
    return cube;
}

// Mean grey of a 5 x 5 patch at the pixel where a scene point is drawn.
int GreyAt(const QImage& image, const CQLMView& view, const tPOINT& p, CDirect3D& engine) {
    D3DMATRIX viewMatrix = engine.device->GetTransform(D3DTRANSFORMSTATE_VIEW);
    D3DMATRIX projection = engine.device->GetTransform(D3DTRANSFORMSTATE_PROJECTION);
    // Engine axes: x negated.
    const float in[4] = {-p.x, p.y, p.z, 1.0f};
    float eye[4] = {0, 0, 0, 0}, clip[4] = {0, 0, 0, 0};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) eye[c] += in[r] * viewMatrix.m[r][c];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) clip[c] += eye[r] * projection.m[r][c];
    const int w = view.width(), h = view.height();
    const int x = int((clip[0] / clip[3] + 1.0f) * 0.5f * float(w));
    const int y = int((1.0f - clip[1] / clip[3]) * 0.5f * float(h));
    int sum = 0, n = 0;
    for (int yy = y - 2; yy <= y + 2; ++yy)
        for (int xx = x - 2; xx <= x + 2; ++xx) {
            if (xx < 0 || yy < 0 || xx >= image.width() || yy >= image.height()) continue;
            const QRgb c = image.pixel(xx, yy);
            sum += (qRed(c) + qGreen(c) + qBlue(c)) / 3;
            ++n;
        }
    return n ? sum / n : -1;
}

TEST(ShadingScreenshot, AWhiteCubeShadesItsFacesByTheirNormals) {
    framehosttest::ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame* frame = run.host.Frame();
    ASSERT_NE(frame, nullptr);
    CQLMView* view3d = frame->View(3);
    ASSERT_EQ(view3d->ViewMode(), VM_3D);
    CDirect3D* engine = view3d->Engine();
    auto* gl = engine ? dynamic_cast<tGLBackend*>(&engine->Backend()) : nullptr;
    if (!gl || !gl->IsReady()) {
        frame->close();
        run.Stop();
        GTEST_SKIP() << "no OpenGL context";
    }
    frame->show();
    QApplication::processEvents();

    // The camera looks at the cube's +z face from in front, from the right
    // and above, so that +z faces the light most, then +x, then +y.
    qlmEngineState& camera = view3d->DescriptorPointer()->engineState;
    camera.cameraFrom = {-2.0f, 1.2f, 2.2f};  // engine axes: scene x = +2
    camera.cameraAt = {0, 0, 0};
    camera.cameraUp = {0, 1, 0};

    CScene& scene = run.host.Document()->Scene();
    const std::unique_ptr<tObject> cube = WhiteCube();
    scene.Objects()->AddObject(cube.get());
    scene.UpdateScene(PR_REBUILD);

    struct tShades {
        int front, right, top;
    };
    const auto shades = [&] {
        frame->RedrawViews();
        QApplication::processEvents();
        // The 3D view drawn last leaves its camera in the device.
        view3d->Redraw();
        QApplication::processEvents();
        const QImage image = view3d->grab().toImage();
        // Points inside each face, off its diagonal (edges are drawn over).
        return tShades{GreyAt(image, *view3d, {0.15f, -0.25f, 0.5f}, *engine),
                       GreyAt(image, *view3d, {0.5f, -0.25f, 0.15f}, *engine),
                       GreyAt(image, *view3d, {0.15f, 0.5f, -0.25f}, *engine)};
    };
    const tShades first = shades();
    const tShades again = shades();
    EXPECT_TRUE(frame->grab().toImage().save("shading_screenshot.png"));
    for (const tShades& s : {first, again}) {
        for (int grey : {s.front, s.right, s.top}) {
            EXPECT_GT(grey, 40);
            EXPECT_LT(grey, 245);
        }
        EXPECT_GT(s.front, s.right + 10);
        EXPECT_GT(s.right, s.top + 10);
    }
    EXPECT_NEAR(first.front, again.front, 2);

    run.host.Document()->SetModifiedFlag(false);
    frame->close();
    run.Stop();
}

}  // namespace
