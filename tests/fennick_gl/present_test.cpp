// The back buffer and its presentation: clearing, ShowFrame into the front
// image, the overlay lock, resizing; and the engine before InitFennick.
#include <QPainter>

#include "fennick/blocks.h"
#include "fennick/dc.h"
#include "gl_fixture.h"

using namespace gltest;

using FennickGLPresent = GLTest;

TEST_F(FennickGLPresent, ClearFillsTheRectangleWithinTheViewport) {
    ClearAll(0x101010);
    Device().Clear(nullptr, D3DCLEAR_TARGET, 0x00FF00, 1.0f, 0);  // whole viewport
    EXPECT_TRUE(Near(Pixel(BUFFER_W - 1, BUFFER_H - 1), 0, 255, 0));
    Device().SetViewport(RECT{50, 40, 150, 120});
    // Given in back-buffer pixels, not relative to the viewport. Cut with {50, 40, 150, 120} it
    // leaves {50, 40, 80, 60}; right and bottom are exclusive, so (79, 59) is the last red pixel
    // and (80, 59) keeps the green.
    RECT r{0, 0, 80, 60};  // partly outside the viewport
    Device().Clear(&r, D3DCLEAR_TARGET, 0xFF0000, 1.0f, 0);
    EXPECT_TRUE(Near(Pixel(50, 40), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(79, 59), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(80, 59), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(49, 45), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(60, 39), 0, 255, 0));
}

TEST_F(FennickGLPresent, PrepareClearsTheViewToTheBackgroundWord) {
    ClearAll(0x101010);
    // The flag shares the word with the colour, and the view must still come out as plain
    // 0x336699.
    engine->renderState.background = BG_IMAGE_PLACED | 0x336699;
    RECT view{20, 20, 60, 50};
    ASSERT_EQ(engine->Prepare3DEnvironment(1, 1, &view), 1);
    EXPECT_TRUE(Near(Pixel(20, 20), 0x33, 0x66, 0x99));
    EXPECT_TRUE(Near(Pixel(59, 49), 0x33, 0x66, 0x99));
    EXPECT_TRUE(Near(Pixel(60, 49), 0x10, 0x10, 0x10));
    RECT vp = Device().GetViewport();
    EXPECT_EQ(vp.left, 20);
    EXPECT_EQ(vp.right, 60);
}

TEST_F(FennickGLPresent, ShowFrameCopiesTheSourceIntoTheFrontImage) {
    EXPECT_EQ(backend->FrontImage().size(), QSize(BUFFER_W, BUFFER_H));
    ClearAll(0x000000);
    Device().SetViewport(RECT{10, 10, 30, 20});
    Device().Clear(nullptr, D3DCLEAR_TARGET, 0xFF8000, 1.0f, 0);
    RECT presented{0, 0, 0, 0};
    int calls = 0;
    backend->onPresent = [&](const RECT& r) {
        presented = r;
        ++calls;
    };
    // Both rectangles are 20 x 10, so the pixels go over unscaled: back-buffer (10, 10) lands on
    // front (100, 50) and (29, 19) on (119, 59). Front (10, 10) stays white, as the source
    // position plays no part in the placement.
    RECT source{10, 10, 30, 20}, target{100, 50, 120, 60};
    engine->ShowFrame(&source, &target);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(presented.left, 100);
    EXPECT_EQ(presented.bottom, 60);
    const QImage& front = backend->FrontImage();
    EXPECT_TRUE(Near(QColor(front.pixel(100, 50)), 255, 128, 0, 1));
    EXPECT_TRUE(Near(QColor(front.pixel(119, 59)), 255, 128, 0, 1));
    EXPECT_TRUE(Near(QColor(front.pixel(120, 59)), 255, 255, 255, 0));  // untouched: white
    EXPECT_TRUE(Near(QColor(front.pixel(10, 10)), 255, 255, 255, 0));

    // The device-context form hands the top-left width x height pixels over.
    QImage handed;
    backend->dcPresenter = [&](CDC*, const QImage& image) { handed = image; };
    // The orange area still covers {10, 10, 30, 20} of the back buffer, so (15, 15) is orange and
    // (5, 5) black.
    engine->ShowFrame(nullptr, 40, 25);
    ASSERT_EQ(handed.size(), QSize(40, 25));
    EXPECT_TRUE(Near(QColor(handed.pixel(15, 15)), 255, 128, 0, 1));
    EXPECT_TRUE(Near(QColor(handed.pixel(5, 5)), 0, 0, 0, 1));
    // Without a presenter the pixels go into the context itself, whatever its
    // raster operation; the rest of its image stays.
    backend->dcPresenter = nullptr;
    QImage canvas(60, 30, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        CDC dc(&canvas);
        // XOR of the orange with the white canvas would give (0, 127, 255); reading (255, 128, 0)
        // shows that the pixels were stored unchanged.
        dc.SetROP2(R2_XORPEN);
        engine->ShowFrame(&dc, 40, 25);
    }
    EXPECT_TRUE(Near(QColor(canvas.pixel(15, 15)), 255, 128, 0, 1));
    EXPECT_TRUE(Near(QColor(canvas.pixel(5, 5)), 0, 0, 0, 1));
    EXPECT_TRUE(Near(QColor(canvas.pixel(45, 5)), 255, 255, 255, 0));
    engine->ShowFrame(nullptr, 40, 25);  // no context, no presenter: nothing

    // Painting the front image into a widget-sized target.
    QImage widget(20, 10, QImage::Format_RGB32);
    QPainter painter(&widget);
    // The last argument picks the part of the front image to show, so widget pixel (10, 5) comes
    // from front pixel (110, 55).
    backend->PaintFront(painter, QRect(0, 0, 20, 10), target);
    painter.end();
    EXPECT_TRUE(Near(QColor(widget.pixel(10, 5)), 255, 128, 0, 1));
}

TEST_F(FennickGLPresent, ResizeChangesTheBackBufferAndTheFrontImage) {
    ASSERT_TRUE(backend->ResizeBackBuffer(300, 90));
    EXPECT_EQ(backend->GrabBackBuffer().size(), QSize(300, 90));
    EXPECT_EQ(backend->FrontImage().size(), QSize(300, 90));
    // Cut to the 300 x 90 buffer this leaves x 280 to 300 and y 80 to 90, thus 20 x 10. A
    // rectangle with nothing left gives a null image.
    RECT partly{280, 80, 320, 100};
    EXPECT_EQ(backend->GrabBackBuffer(&partly).size(), QSize(20, 10));
    RECT outside{400, 0, 410, 10};
    EXPECT_TRUE(backend->GrabBackBuffer(&outside).isNull());
}

TEST_F(FennickGLPresent, OverlayPaintedOnTheLockedImageReachesTheBackBuffer) {
    ClearAll(0x000000);
    RECT rect{20, 30, 60, 70};
    QImage* image = engine->Backend().LockBackBuffer(*engine, &rect);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(40, 40));
    EXPECT_EQ(engine->Backend().LockBackBuffer(*engine, &rect), nullptr);  // one lock at a time
    QPainter painter(image);
    // The locked image has its own origin: its (0, 0) is back-buffer (20, 30), so this fill covers
    // x 20 to 29 and y 30 to 34.
    painter.fillRect(0, 0, 10, 5, QColor(0, 0, 255));
    // The painter has to let go of the image before the unlock passes the pixels on.
    painter.end();
    engine->Backend().UnlockBackBuffer(*engine);
    EXPECT_TRUE(Near(Pixel(20, 30), 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(29, 34), 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(30, 34), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(19, 30), 0, 0, 0));
}

// Does without the fixture and never calls InitFennick, so the device stays null. The drawing
// calls carry no expectation of their own: they only have to return without a device. Materials
// and textures are still entered as usual.
TEST(FennickGLWithoutContext, NothingDrawsAndTheDataSideWorks) {
    CDirect3D engine;
    tGLBackend* backend = InstallGLBackend(engine, 64, 48);
    EXPECT_FALSE(backend->IsReady());
    EXPECT_EQ(engine.device, nullptr);
    EXPECT_EQ(engine.materials.count(), 0);
    EXPECT_EQ(engine.CreateMaterial(1, 0, 0, 1, 0, 0, "a.png", nullptr, nullptr, nullptr, "red", 0, 4, 1, 1, 1, 5, 6, 0,
                                    0, 0, 0, 0, 0),
              0);
    tBlockVertex v[3] = {};
    tRenderBlock block{0, 0, {0, 0}, v, 3};
    engine.RenderBlocks(&block, 1);
    tWireBlock wire{};
    engine.Non3DWireDraw(&wire, nullptr, 0, 1);
    RECT r{0, 0, 10, 10};
    engine.ShowFrame(&r, &r);
    engine.DrawTexturedRect(&r, 1, 4, -1, 0, &r);
    EXPECT_EQ(engine.Prepare3DEnvironment(1, 1, &r), 0);
    EXPECT_EQ(engine.Backend().LockBackBuffer(engine, &r), nullptr);
    EXPECT_TRUE(backend->GrabBackBuffer().isNull());
    EXPECT_EQ(backend->FrontImage().size(), QSize(64, 48));
    // CreateMaterial entered its texture name as texture 0, but without a device no surface was
    // made for it.
    EXPECT_EQ(engine.materials.textures.GetTexture(0)->surface, 0u);
}
