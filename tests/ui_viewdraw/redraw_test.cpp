// RedrawView and DrawCaption on a recording engine: the order of a view's
// drawing, the disabled view, the stop of the wire-render list, the
// overlay context of the post procedures, the caption's button and frame.
#include <gtest/gtest.h>

#include "app_support.h"
#include "core/scene/scene.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "fennick/dc.h"
#include "recording.h"
#include "sdk/eventlists.h"
#include "sdk/results.h"
#include "support/view_driver.h"
#include "ui/viewdraw/view_drawing.h"
#include "ui/viewdraw/view_geometry.h"

using namespace viewdraw_test;

namespace {

QRgb Rgb(DWORD colorRef) {
    return qRgb(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

DWORD gPreResult = 0;
CDC* gPostDc = nullptr;
DWORD WirePre(tProcParams*) { return gPreResult; }
DWORD WirePost(tProcParams* p) {
    gPostDc = p->dc;
    if (p->dc) {
        p->dc->SetPen(0x0000FF);  // red
        p->dc->MoveTo(40, 50);
        p->dc->LineTo(80, 50);
    }
    return 0;
}

class ViewDrawRedraw : public ::testing::Test {
protected:
    void SetUp() override {
        qltest::EnsureGLApp();
        InitGlobalResources();
        gPreResult = 0;
        gPostDc = nullptr;
        scene.SetEngine(&rec.engine);
        scene.SetBusy(0);
        view = MakeView(VM_FRONT, RECT{20, 10, 320, 210});
        in.view = &view;
        in.engine = &rec.engine;
        in.scene = &scene;
        in.params = &scene.Params();
        in.ready = in.frameReady = true;
    }
    void TearDown() override { InitGlobalResources(); }
    QRgb At(int x, int y) const { return rec.backend->buffer.pixel(x, y); }
    // Pixels of the caption text box that stand out from `ground`.
    int TextPixels(QRgb ground) const {
        int n = 0;
        for (int y = view.rect.top + 1; y < view.rect.top + 14; ++y)
            for (int x = view.rect.left + 17; x < view.rect.left + 110; ++x)
                if (qGray(At(x, y)) > qGray(ground) + 40) ++n;
        return n;
    }

    qltest::SceneStateGuard guard;
    RecordingEngine rec;
    CScene scene;
    qlmViewDescriptor view{};
    tViewDrawInput in;
};

TEST_F(ViewDrawRedraw, DisabledViewShowsDisabledOnItsBrushAndNoScene) {
    in.enabled = false;
    RedrawView(in);
    EXPECT_EQ(rec.backend->wireViews, 0);
    EXPECT_EQ(rec.backend->renderBlocks, 0);
    EXPECT_EQ(rec.backend->wireDraws, 0);
    EXPECT_EQ(rec.device.clears.size(), 1u);  // the background still
    EXPECT_EQ(rec.backend->frames, 1);
    EXPECT_EQ(rec.backend->shown.left, 20);
    const QRgb brush = Rgb(Global.brushes[BRUSH_DISABLED_VIEW]);
    EXPECT_EQ(At(200, 150), brush);
    EXPECT_GT(TextPixels(brush), 10);
    // Not ready: nothing at all.
    in.ready = false;
    RedrawView(in);
    EXPECT_EQ(rec.backend->frames, 1);
    EXPECT_EQ(rec.backend->locks, 1);
}

TEST_F(ViewDrawRedraw, EnabledWireViewDrawsBackgroundSceneCaptionOverlayAndPresents) {
    scene.Lists()->AddProc(HM_WIRE_RENDER, "wire", &WirePre, &WirePost, nullptr, nullptr, &scene.Params(), nullptr);
    in.frameReady = false;  // the frame still starting: nothing
    RedrawView(in);
    EXPECT_EQ(rec.backend->wireViews, 0);
    in.frameReady = true;
    RedrawView(in);
    EXPECT_EQ(rec.backend->wireViews, 1);
    EXPECT_EQ(scene.Params().view, &view);
    EXPECT_EQ(rec.backend->locks, 2);  // caption, overlay
    EXPECT_EQ(rec.backend->frames, 1);
    // The post procedure drew on the overlay in view pixels; the block
    // does not keep the finished context.
    EXPECT_NE(gPostDc, nullptr);
    EXPECT_EQ(At(20 + 60, 10 + 50), qRgb(255, 0, 0));
    EXPECT_EQ(scene.Params().dc, nullptr);
    // The caption text of an enabled view.
    EXPECT_GT(TextPixels(At(200, 150)), 10);

    // A stop from the list's Pre: caption and presentation only.
    gPreResult = PR_STOP;
    gPostDc = nullptr;
    RedrawView(in);
    EXPECT_EQ(rec.backend->locks, 3);
    EXPECT_EQ(rec.backend->frames, 2);
    EXPECT_EQ(gPostDc, nullptr);
}

TEST_F(ViewDrawRedraw, UVMapperEndsWithoutOverlayAndNoBackBufferMeansNoPresentation) {
    view = MakeView(VM_UVMAPPER, RECT{20, 10, 320, 210}, "UV Mapper");
    RedrawView(in);
    EXPECT_EQ(rec.backend->locks, 1);
    EXPECT_EQ(rec.backend->frames, 1);
    view = MakeView(VM_FRONT, RECT{20, 10, 320, 210});
    rec.backend->failLock = true;
    RedrawView(in);
    EXPECT_EQ(rec.backend->frames, 1);
}

TEST_F(ViewDrawRedraw, ViewStateGoesIntoTheEngineBeforeTheScene) {
    view.engineState.background = 0x00ABCDEF;
    view.engineState.deviceFlags = 0xFFFFFFFF;
    rec.engine.deviceFlags = 0;
    RedrawView(in);
    EXPECT_EQ(rec.engine.renderState.background, 0x00ABCDEFu);
    EXPECT_EQ(rec.engine.deviceFlags, ENG_VIEW_MASK);
    int restored = 0;
    in.restoreCameraState = [&] { ++restored; };
    RedrawView(in);
    EXPECT_EQ(restored, 1);
}

TEST_F(ViewDrawRedraw, CornerButtonRaisedPressedAndTheFrame) {
    const int l = view.rect.left, t = view.rect.top;
    DrawCaption(in);
    EXPECT_EQ(At(l + 1, t + 1), Rgb(Global.pens[PEN_CORNER_1].colour));
    EXPECT_EQ(At(l + 14, t + 14), Rgb(Global.pens[PEN_CORNER_2].colour));
    EXPECT_EQ(At(l + 3, t + 12), Rgb(Global.brushes[BRUSH_CORNER_1]));
    EXPECT_EQ(At(l, t + 100), Rgb(Global.pens[PEN_VIEW_FRAME].colour));
    EXPECT_EQ(At(l + 299, t + 199), Rgb(Global.pens[PEN_VIEW_FRAME].colour));
    // The direction mark toward the origin (right and down).
    EXPECT_EQ(At(l + 10, t + 10), Rgb(Global.pens[PEN_VIEW_FRAME_ACTIVE].colour));

    in.cornerRaised = false;
    in.active = true;
    DrawCaption(in);
    EXPECT_EQ(At(l + 1, t + 1), Rgb(Global.pens[PEN_CORNER_2].colour));
    EXPECT_EQ(At(l + 14, t + 14), Rgb(Global.pens[PEN_CORNER_1].colour));
    EXPECT_EQ(At(l + 3, t + 12), Rgb(Global.brushes[BRUSH_CORNER_2]));
    EXPECT_EQ(At(l, t + 100), Rgb(Global.pens[PEN_VIEW_FRAME_ACTIVE].colour));

    // With the Editor bit no frame is drawn.
    rec.backend->buffer.fill(Qt::black);
    in.editorBit = true;
    DrawCaption(in);
    EXPECT_EQ(At(l, t + 100), qRgb(0, 0, 0));
}

TEST_F(ViewDrawRedraw, ShowViewFrameFillsTheWindowWhiteWithoutADocument) {
    QImage window(300, 200, QImage::Format_RGB32);
    window.fill(Qt::black);
    CDC dc(&window);
    in.windowDc = &dc;
    in.scene = nullptr;
    ShowViewFrame(in);
    EXPECT_EQ(rec.backend->frames, 0);
    EXPECT_EQ(window.pixel(299, 199), qRgb(255, 255, 255));
    in.scene = &scene;
    ShowViewFrame(in);
    EXPECT_EQ(rec.backend->frames, 1);
}

}  // namespace
