// Shared set-up of the OpenGL backend tests: one GUI application per run, an
// engine with the OpenGL backend initialised, and pixel helpers.
#pragma once
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <memory>

#include "fennick/direct3d.h"
#include "fennick/gl_backend.h"

namespace gltest {

// Back-buffer size of the fixture.
constexpr int BUFFER_W = 200;
constexpr int BUFFER_H = 160;

// An engine with an initialised OpenGL backend.  When no context can be
// made the test fails saying why (skipped only when no display is named).
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pixel of the back buffer (x, y from the top left).
    QColor Pixel(int x, int y);
    // The device of the backend.
    tRenderDevice& Device() { return *engine->device; }
    // Clears the whole back buffer (colour and depth); the viewport stays.
    void ClearAll(DWORD rgb);

    std::unique_ptr<CDirect3D> engine;
    tGLBackend* backend = nullptr;
};

// Channels within `tolerance` of the expected ones.
::testing::AssertionResult Near(const QColor& got, int r, int g, int b, int tolerance = 6);

}  // namespace gltest
