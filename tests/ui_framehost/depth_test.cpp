// The 3D view hides what lies behind: a green box on the line of sight
// behind a red cube shows neither its faces nor its edges through the
// cube's front face, although the box is drawn after the cube and the flat
// views drew without a depth test just before.  The picture is kept as "depth_screenshot.png".
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "core/document/document.h"
#include "core/scene/scene.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "fennick/d3d.h"
#include "fennick/direct3d.h"
#include "fennick/gl_backend.h"
#include "framehost_app.h"
#include "sdk/results.h"
#include "sdk/viewdesc.h"
#include "ui/frame/main_frame.h"
#include "ui/view/qlm_view.h"

namespace {

int Material(CDirect3D& engine, float r, float g, float b, const char* name) {
    return engine.CreateMaterial(r, g, b, 1.0f, 0.0f, 10.0f, "", "", "", "", name, 0x40, D3DTOP_MODULATE,
                                 D3DTOP_DISABLE, D3DTOP_ADD, D3DTOP_DISABLE, D3DBLEND_ONE, D3DBLEND_ZERO, 0, 0x80,
                                 D3DCMP_ALWAYS, 0, 0, 1);
}

// An axis-aligned box; every face wound as the program's own objects are.
std::unique_ptr<tObject> Box(const char* name, tPOINT centre, float half, int material) {
    auto box = std::make_unique<tObject>(name, 8, 12);
    for (int i = 0; i < 8; ++i) {
        const tPOINT p{centre.x + ((i & 1) ? half : -half), centre.y + ((i & 2) ? half : -half),
                       centre.z + ((i & 4) ? half : -half)};
        box->vertices.items[i].MakeVertex(p, {0, 0, 0});
    }
    // Corners: bit 0 x, bit 1 y, bit 2 z.
    static const int kFaces[12][3] = {
        {6, 7, 4}, {7, 5, 4},  // +z
        {2, 0, 3}, {3, 0, 1},  // -z
        {3, 1, 7}, {7, 1, 5},  // +x
        {2, 6, 0}, {6, 4, 0},  // -x
        {2, 3, 6}, {6, 3, 7},  // +y
        {0, 4, 1}, {1, 4, 5},  // -y
    };
    for (int f = 0; f < 12; ++f) {
        box->faces.items[f].MakeFace(kFaces[f][0], kFaces[f][1], kFaces[f][2]);
        box->faces.items[f].materialIndex = material;
        box->faces.items[f].renderFlags = 0;
    }
    box->vertices.MarkAll();
    box->CalculateNormals(1, 0, 0);
    box->vertices.UnMarkAll();
    box->DoWhatRequire(RQ_REBUILD);
    return box;
}

bool Reddish(QRgb c) { return qRed(c) > qGreen(c) + 40 && qRed(c) > qBlue(c) + 40; }
bool Greenish(QRgb c) { return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40; }

struct tPatch {
    int red = 0;
    int green = 0;
};

// A 7 x 7 patch inside the box's outline, off the faces' diagonals (the
// edges are drawn over the faces).
tPatch PatchOf(CMainFrame& frame, CQLMView& view) {
    frame.RedrawViews();
    QApplication::processEvents();
    const QImage image = view.grab().toImage();
    const int cx = image.width() / 2 + 15, cy = image.height() / 2 - 5;
    tPatch patch;
    for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx - 3; x <= cx + 3; ++x) {
            patch.red += Reddish(image.pixel(x, y));
            patch.green += Greenish(image.pixel(x, y));
        }
    return patch;
}

TEST(DepthScreenshot, ABoxBehindACubeDoesNotShowThroughIt) {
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
    ASSERT_NE(engine->deviceFlags & ENG_CLEAR_DEPTH, 0u);

    CScene& scene = run.host.Document()->Scene();
    const int red = Material(*engine, 1.0f, 0.0f, 0.0f, "Red");
    const int green = Material(*engine, 0.0f, 1.0f, 0.0f, "Green");
    // The 3D view looks from +z at the origin: the box lies behind the cube.
    const qlmEngineState& camera = view3d->Descriptor().engineState;
    ASSERT_GT(camera.cameraFrom.z, camera.cameraAt.z);
    const std::unique_ptr<tObject> box = Box("Behind", {0, 0, -1.5f}, 0.3f, green);
    const std::unique_ptr<tObject> cube = Box("Front", {0, 0, 0}, 0.5f, red);

    // Alone, the box is seen in the middle of the view.
    scene.Objects()->AddObject(box.get());
    scene.UpdateScene(PR_REBUILD);
    const tPatch boxAlone = PatchOf(*frame, *view3d);
    EXPECT_GT(boxAlone.green, 40);

    // The cube goes in front (first in the set, so the box draws after it).
    scene.Objects()->DeleteObject(0);
    scene.Objects()->AddObject(cube.get());
    scene.Objects()->AddObject(box.get());
    scene.UpdateScene(PR_REBUILD);
    const tPatch both = PatchOf(*frame, *view3d);
    EXPECT_GT(both.red, 40);
    EXPECT_EQ(both.green, 0);
    EXPECT_TRUE(frame->grab().toImage().save("depth_screenshot.png"));

    run.host.Document()->SetModifiedFlag(false);
    frame->close();
    run.Stop();
}

}  // namespace
