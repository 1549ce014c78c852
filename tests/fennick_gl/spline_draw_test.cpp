// Splines in the 3D and User views: their points land where the engine
// draws the same scene points through the view's camera, and an edge that
// passes behind the eye keeps only its part in front of it.
#include <optional>

#include "dravel/global.h"
#include "dravel/splines.h"
#include "dravel/view.h"
#include "fennick/blocks.h"
#include "fennick/dc.h"
#include "fennick/splinedraw.h"
#include "gl_fixture.h"

using namespace gltest;

namespace {

const RECT VIEW_RECT{12, 8, 172, 128};

struct tCamera {
    tPOINT from, at, up;
    float fov;
};

qlmViewDescriptor CameraView(int mode, const tCamera& c) {
    qlmViewDescriptor view;
    InitViewDescriptor(&view, mode, "v");
    view.rect = VIEW_RECT;
    view.engineState.cameraFrom = c.from;
    view.engineState.cameraAt = c.at;
    view.engineState.cameraUp = c.up;
    view.engineState.fieldOfView = c.fov;
    return view;
}

class FennickGLSplines : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (!engine) return;
        InitGlobalResources();
        backend->wireColours.pointSize = 1.0f;
    }
    void TearDown() override {
        InitGlobalResources();
        GLTest::TearDown();
    }
    // Draws the splines on the view's rectangle of the back buffer.
    void Draw(const tSplines& splines, const qlmViewDescriptor& view, int pass) {
        QImage* image = backend->LockBackBuffer(*engine, &view.rect);
        ASSERT_NE(image, nullptr);
        {
            CDC dc(image);
            DrawSplines(dc, splines, view, pass);
        }
        backend->UnlockBackBuffer(*engine);
    }
    // The mean position (back-buffer pixels) of the view's pixels of that
    // colour, if any.
    std::optional<tPOINT2D> Centre(QRgb colour) {
        const QImage image = backend->GrabBackBuffer(&VIEW_RECT).convertToFormat(QImage::Format_RGB32);
        float sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((row[x] & 0xFFFFFFu) == (colour & 0xFFFFFFu)) {
                    sx += float(x + VIEW_RECT.left);
                    sy += float(y + VIEW_RECT.top);
                    ++n;
                }
        }
        if (n == 0) return std::nullopt;
        return tPOINT2D{sx / float(n), sy / float(n)};
    }
};

}  // namespace

TEST_F(FennickGLSplines, VertexMarksLandOnTheEnginesPixelsThroughTheCamera) {
    const tCamera cameras[] = {{{0, 0, 3}, {0, 0, 0}, {0, 1, 0}, 45.0f},
                               {{2.0f, 1.2f, 2.5f}, {0.3f, -0.1f, 0.2f}, {0, 1, 0}, 60.0f},
                               {{-0.5f, 4.0f, 0.5f}, {0, 0, 0}, {0, 0, 1}, 30.0f}};
    const tPOINT points[] = {{0.3f, -0.4f, 0.7f}, {-0.614f, 0.273f, -0.336f}, {0.0f, 0.0f, 0.0f}};
    for (int mode : {VM_3D, VM_USER})
        for (const tCamera& camera : cameras)
            for (const tPOINT& p : points) {
                const qlmViewDescriptor view = CameraView(mode, camera);
                ClearAll(0x808080);
                engine->SetWireView(&view, nullptr, nullptr);
                tBlockVertex v{};
                v.position = {-p.x, p.y, p.z};
                tWireBlock block{};
                block.points = &v;
                block.pointCount = 1;
                engine->Non3DWireDraw(&block, &view.rect, 1, 1);
                const std::optional<tPOINT2D> engineAt = Centre(qRgb(255, 255, 0));
                ASSERT_TRUE(engineAt) << "the engine drew no point";

                ClearAll(0x808080);
                tSplines splines;
                splines.CreateNewSpline()->AddVertex(p);
                Draw(splines, view, 1);
                const std::optional<tPOINT2D> markAt = Centre(qRgb(255, 255, 255));
                ASSERT_TRUE(markAt) << "no vertex mark";
                EXPECT_NEAR(markAt->x, engineAt->x, 0.51f) << "mode " << mode << " eye " << camera.from.x;
                EXPECT_NEAR(markAt->y, engineAt->y, 0.51f) << "mode " << mode << " eye " << camera.from.x;
            }
}

TEST_F(FennickGLSplines, EdgesFollowTheCameraAndLeaveOutWhatIsBehindTheEye) {
    const qlmViewDescriptor view = CameraView(VM_3D, {{0, 0, 3}, {0, 0, 0}, {0, 1, 0}, 45.0f});
    // From the middle of the picture to a point behind the eye, to the
    // right (+x): the line runs from the middle out of the right edge and
    // nothing is drawn left of the middle.
    tSplines splines;
    tVertReference* s = splines.CreateNewSpline();
    s->AddVertex({0, 0, 0});
    s->AddVertex({1.0f, 0, 5.0f});
    ClearAll(0x808080);
    Draw(splines, view, 0);
    const int midX = (VIEW_RECT.left + VIEW_RECT.right) / 2, midY = (VIEW_RECT.top + VIEW_RECT.bottom) / 2;
    const DWORD c = Global.pens[PEN_SPLINE].colour;
    const int r = int(c & 0xFF), g = int((c >> 8) & 0xFF), b = int((c >> 16) & 0xFF);
    EXPECT_TRUE(Near(Pixel(VIEW_RECT.right - 2, midY), r, g, b));
    EXPECT_TRUE(Near(Pixel(midX + 20, midY), r, g, b));
    EXPECT_TRUE(Near(Pixel(midX - 20, midY), 128, 128, 128));

    // The same spline in the Front view stays on ConvertToScreen's pixels.
    qlmViewDescriptor front = view;
    front.viewMode = VM_FRONT;
    front.scale = 40.0f;
    front.offset[0] = -2.0f;
    front.offset[1] = -1.5f;
    ClearAll(0x808080);
    Draw(splines, front, 0);
    const POINT a = ConvertToScreen(0, 0, 0, &front), e = ConvertToScreen(1.0f, 0, 5.0f, &front);
    EXPECT_TRUE(Near(Pixel(VIEW_RECT.left + (a.x + e.x) / 2, VIEW_RECT.top + a.y), r, g, b));
}
