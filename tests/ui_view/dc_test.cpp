// The device context of a dispatch: under OpenGL a tool draws on what the
// view shows, its drawing appears in the view, and after a PR_OVERLAY
// result the next move restores the view before the tool draws again.
// Without OpenGL the tool gets no context.
#include <QImage>

#include "fennick/dc.h"
#include "fennick/gl_backend.h"
#include "sdk/results.h"
#include "support/gl_app.h"
#include "ui/view/view_descriptor.h"
#include "view_fixture.h"

namespace {

std::vector<bool>& ContextsSeen() {
    static std::vector<bool> seen;
    return seen;
}

// Inverts the 10 x 10 square around the pointer, rubber-band style.
DWORD InvertSquare(tProcParams* p) {
    ContextsSeen().push_back(p->dc != nullptr);
    if (!p->dc || !p->mousePoint) return 0;
    const POINT m = *p->mousePoint;
    p->dc->SetROP2(R2_XORPEN);
    p->dc->SelectNullPen();
    p->dc->SetBrush(0xFFFFFF);
    p->dc->Rectangle(m.x - 5, m.y - 5, m.x + 5, m.y + 5);
    return PR_OVERLAY;
}

void InstallInvertingTool() {
    viewtest::InstallRecordingTool();
    CurrentState.toolSet.onMouseMove = &InvertSquare;
    ContextsSeen().clear();
}

QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

}  // namespace

TEST(ViewDeviceContext, ToolDrawsOnTheShownImageAndTheNextMoveRestoresIt) {
    viewtest::EnsureApp();
    qltest::SceneStateGuard guard;
    CDirect3D engine;
    tGLBackend* gl = InstallGLBackend(engine, 320, 240);
    QWidget frame;
    frame.resize(320, 240);
    if (!engine.InitFennick(&frame)) QLTEST_END_WITHOUT_GL_CONTEXT(gl->LastError());
    CScene scene;
    scene.SetBusy(0);
    InstallInvertingTool();
    viewtest::TestHost host(&scene);
    auto* view = new CQLMView(&engine, &host, &frame);
    view->setGeometry(100, 50, 160, 120);
    frame.show();
    view->ready = view->active = view->input = true;
    view->RefreshRect();
    view->Redraw();
    const QImage before = view->grab().toImage();

    viewtest::Pointer pointer(*view);
    pointer.Move(40, 60);
    ASSERT_EQ(ContextsSeen(), std::vector<bool>{true});
    EXPECT_EQ(CurrentState.params.dc, nullptr) << "the released context stays in the parameter block";
    QImage shown = view->grab().toImage();
    EXPECT_EQ(Rgb(shown, 40, 60), ~Rgb(before, 40, 60) & 0xFFFFFF);
    EXPECT_EQ(Rgb(shown, 80, 60), Rgb(before, 80, 60));

    // The overlay result restores the view first: the old square is gone.
    pointer.Move(80, 60);
    ASSERT_EQ(ContextsSeen().size(), 2u);
    EXPECT_TRUE(ContextsSeen()[1]);
    shown = view->grab().toImage();
    EXPECT_EQ(Rgb(shown, 40, 60), Rgb(before, 40, 60));
    EXPECT_EQ(Rgb(shown, 80, 60), ~Rgb(before, 80, 60) & 0xFFFFFF);

    // A redraw of the view shows the presented image again.
    view->Redraw();
    shown = view->grab().toImage();
    EXPECT_EQ(Rgb(shown, 80, 60), Rgb(before, 80, 60));
    engine.Cleanup3DEnvironment();
}

TEST(ViewDeviceContext, WithoutOpenGLTheToolGetsNoContext) {
    qltest::SceneStateGuard guard;
    CScene scene;
    scene.SetBusy(0);
    InstallInvertingTool();
    viewtest::TestHost host(&scene);
    qlmViewDescriptor d{};
    InitNewView(d, qlmEngineState{});
    auto view = viewtest::MakeView(nullptr, &host, d);
    viewtest::Pointer(*view).Move(40, 60);
    EXPECT_EQ(ContextsSeen(), std::vector<bool>{false});
}
