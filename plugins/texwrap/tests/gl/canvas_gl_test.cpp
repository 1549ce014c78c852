// The Remapper's canvas over the real OpenGL backend: the target material's
// texture fills the unit square as placed by the scroll offsets and zoom,
// the rest shows gray, and the rectangles are drawn over it.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "dravel/global.h"
#include "fennick/direct3d.h"
#include "fennick/gl_backend.h"
#include "support/bmp_writer.h"
#include "support/gl_app.h"
#include "texwrap/logic/remap_canvas.h"

namespace {

::testing::AssertionResult Near(QColor c, int r, int g, int b) {
    if (std::abs(c.red() - r) <= 6 && std::abs(c.green() - g) <= 6 && std::abs(c.blue() - b) <= 6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}

class RemapCanvasGL : public ::testing::Test {
protected:
    void SetUp() override {
        qltest::EnsureGLWidgetApp("test_tools_texwrap_gl");
        InitGlobalResources();
        backend = InstallGLBackend(engine, 400, 400);
        if (!engine.InitFennick(nullptr)) QLTEST_END_WITHOUT_GL_CONTEXT(backend->LastError());
        ASSERT_TRUE(folder.isValid());
        // An 8 x 8 bitmap: red left half, blue right half.
        qltest::BmpLayout bmp;
        bmp.width = bmp.height = 8;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) bmp.argb.push_back(x < 4 ? 0xFFFF0000u : 0xFF0000FFu);
        const std::vector<uint8_t> bytes = qltest::WriteBmp(bmp);
        std::ofstream(QDir(folder.path()).filePath("halves.bmp").toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        engine.materials.textures.AddPath(folder.path().toStdString().c_str());
        for (const char* name : {"default", "halves"}) {
            tMaterialRecord r{};
            std::strncpy(r.name, name, sizeof r.name - 1);
            for (int32_t& t : r.textureIndex) t = -1;
            engine.materials.Add(r);
        }
        engine.materials.records[1].textureIndex[0] = engine.materials.textures.AddTexture("halves.bmp");
        params.engine = &engine;
    }
    void TearDown() override {
        engine.Cleanup3DEnvironment();
        InitGlobalResources();
    }

    QTemporaryDir folder;
    CDirect3D engine;
    tGLBackend* backend = nullptr;
    tProcParams params{};
};

TEST_F(RemapCanvasGL, TheTargetTextureFillsTheUnitSquareOverGray) {
    texwrap::CRemapCanvas canvas(nullptr);
    canvas.resize(330, 320);
    canvas.Init(&params);
    canvas.View().ShowListed({});  // no rectangles
    // Material 0 has no texture: all gray.
    canvas.DrawItems();
    EXPECT_TRUE(Near(QColor(canvas.WorkImage().pixel(165, 160)), 0x80, 0x80, 0x80));
    canvas.SetTargetMaterial(1);
    const QImage& shown = canvas.WorkImage();
    const texwrap::tPixelRect t = canvas.View().TextureRect();  // (37, 32) .. (293, 288)
    EXPECT_TRUE(Near(QColor(shown.pixel(t.left + 20, t.top + 20)), 255, 0, 0));
    EXPECT_TRUE(Near(QColor(shown.pixel(t.right - 20, t.bottom - 20)), 0, 0, 255));
    EXPECT_TRUE(Near(QColor(shown.pixel(t.left - 10, t.top + 20)), 0x80, 0x80, 0x80));
    EXPECT_TRUE(Near(QColor(shown.pixel(t.right + 10, t.bottom - 10)), 0x80, 0x80, 0x80));
    EXPECT_EQ(engine.renderState.background, 0x808080u);

    // Scrolled by a quarter unit: the square moves with it.
    canvas.View().originU += 0.25;
    canvas.Redraw(texwrap::REDRAW_ALL);
    EXPECT_TRUE(Near(QColor(canvas.WorkImage().pixel(t.left + 20, t.top + 20)), 0x80, 0x80, 0x80));
    EXPECT_TRUE(Near(QColor(canvas.WorkImage().pixel(t.left + 84, t.top + 20)), 255, 0, 0));

    // A listed material's rectangle is drawn over the texture.
    canvas.View().ShowListed({false, true});
    canvas.DrawItems();
    const texwrap::tPixelRect r = canvas.View().ItemRect(canvas.View().items[1]);
    EXPECT_FALSE(Near(QColor(canvas.WorkImage().pixel(r.left, r.top + 40)), 255, 0, 0));
}

}  // namespace
