/*
 * Brings up an engine with an OpenGL backend for each test, takes it down again, and lets tests
 * clear and read the back buffer. SetUp installs the backend before initialising the engine. When
 * that fails it drops the engine, so a null engine tells TearDown and derived fixtures that there
 * is nothing to work with.
 */
#include "gl_fixture.h"

#include <cstdlib>
#include <cstring>

#include "support/gl_app.h"

namespace gltest {

void GLTest::SetUp() {
    qltest::EnsureGLApp();
    engine = std::make_unique<CDirect3D>();
    backend = InstallGLBackend(*engine, BUFFER_W, BUFFER_H);
    if (!engine->InitFennick(nullptr)) {
        // Copied before engine.reset(), so the message outlives the engine.
        const std::string why = backend->LastError();
        engine.reset();
        QLTEST_END_WITHOUT_GL_CONTEXT(why);
    }
    ASSERT_NE(engine->device, nullptr);
}

void GLTest::TearDown() {
    if (engine) engine->Cleanup3DEnvironment();
    engine.reset();
}

QColor GLTest::Pixel(int x, int y) {
    RECT r{x, y, x + 1, y + 1};
    QImage image = backend->GrabBackBuffer(&r);
    if (image.isNull()) return QColor(Qt::transparent);
    return QColor(image.pixel(0, 0));
}

void GLTest::ClearAll(DWORD rgb) {
    // Clear stays within the viewport, hence the switch to the full buffer and back.
    RECT viewport = Device().GetViewport();
    Device().SetViewport(RECT{0, 0, BUFFER_W, BUFFER_H});
    Device().Clear(nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, rgb, 1.0f, 0);
    Device().SetViewport(viewport);
}

::testing::AssertionResult Near(const QColor& got, int r, int g, int b, int tolerance) {
    if (std::abs(got.red() - r) <= tolerance && std::abs(got.green() - g) <= tolerance &&
        std::abs(got.blue() - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.red() << ", " << got.green() << ", " << got.blue()
                                         << "), expected (" << r << ", " << g << ", " << b << ")";
}

}  // namespace gltest
