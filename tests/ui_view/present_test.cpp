// Presentation: a view's rectangle is its place in the engine's back buffer
// (relative to the engine's window), and painting shows that rectangle of
// what the engine presented; without a document the view is white.
#include <QPainter>

#include "fennick/d3ddevice.h"
#include "fennick/gl_backend.h"
#include "support/gl_app.h"
#include "view_fixture.h"

namespace {

bool Near(QRgb got, int r, int g, int b) {
    return std::abs(qRed(got) - r) <= 6 && std::abs(qGreen(got) - g) <= 6 && std::abs(qBlue(got) - b) <= 6;
}

}  // namespace

TEST(ViewPresent, PaintShowsTheViewsRectangleOfThePresentedImage) {
    viewtest::EnsureApp();
    qltest::SceneStateGuard guard;
    CDirect3D engine;
    tGLBackend* gl = InstallGLBackend(engine, 300, 200);
    QWidget frame;
    frame.resize(300, 200);
    if (!engine.InitFennick(&frame)) QLTEST_END_WITHOUT_GL_CONTEXT(gl->LastError());
    CScene scene;
    viewtest::TestHost host(&scene);
    auto* view = new CQLMView(&engine, &host, &frame);
    view->setGeometry(100, 50, 120, 90);
    frame.show();
    view->ready = true;
    view->RefreshRect();
    const RECT r = view->Descriptor().rect;
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right, 220);
    EXPECT_EQ(r.bottom, 140);
    EXPECT_EQ(view->ViewWidth(), 120);

    // Green in the view's rectangle, red elsewhere, all presented.
    const RECT all = {0, 0, 300, 200};
    engine.device->SetViewport(all);
    engine.device->Clear(nullptr, D3DCLEAR_TARGET, 0xFF0000, 1.0f, 0);
    engine.device->Clear(&r, D3DCLEAR_TARGET, 0x00FF00, 1.0f, 0);
    engine.ShowFrame(&all, &all);
    QImage shown = view->grab().toImage();
    ASSERT_EQ(shown.width(), 120);
    EXPECT_TRUE(Near(shown.pixel(0, 0), 0, 255, 0));
    EXPECT_TRUE(Near(shown.pixel(119, 89), 0, 255, 0));

    // No document: white.
    viewtest::TestHost noDocument(nullptr);
    auto* other = new CQLMView(&engine, &noDocument, &frame);
    other->setGeometry(0, 0, 50, 40);
    other->show();
    other->ready = true;
    shown = other->grab().toImage();
    EXPECT_TRUE(Near(shown.pixel(10, 10), 255, 255, 255));
    engine.Cleanup3DEnvironment();
}
