// A texture loader plug-in in the program's Filters/ folder is installed at
// start-up: a view whose background image names a texture of its made-up
// format shows that texture's pixels (OpenGL; skipped without a context).
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdlib>

#include "dravel/global.h"
#include "fennick/direct3d.h"
#include "fennick/gl_backend.h"
#include "fixtures/textureloader/texture_fixture.h"
#include "framehost_app.h"
#include "sdk/levels.h"
#include "sdk/viewdesc.h"
#include "ui/frame/main_frame.h"
#include "ui/view/qlm_view.h"
#include "ui/viewdraw/view_geometry.h"

namespace {

// Even, so that kSide / 2 cuts the texture into four equal quarters of 4 x 4 pixels.
constexpr int kSide = 8;
// The four quarters of the texture (RGBA words): red, green / blue, yellow.
constexpr DWORD kQuarters[4] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFF00FF};

// Row by row from y = 0. The two comparisons count as 0 or 1: pixel (5, 1) takes 0 * 2 + 1, green,
// and pixel (2, 6) takes 1 * 2 + 0, blue.
std::vector<uint32_t> QuarterTexture() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) pixels.push_back(kQuarters[(y >= kSide / 2) * 2 + (x >= kSide / 2)]);
    return pixels;
}

// Red is the top byte of the word, and alpha is not compared. The quarters' channels are 0 or 255,
// so a tolerance of 40 still tells them apart.
bool Near(QRgb c, DWORD rgba) {
    const int tolerance = 40;
    return std::abs(qRed(c) - int(rgba >> 24)) <= tolerance &&
           std::abs(qGreen(c) - int((rgba >> 16) & 0xFF)) <= tolerance &&
           std::abs(qBlue(c) - int((rgba >> 8) & 0xFF)) <= tolerance;
}

TEST(TextureLoaderView, AViewShowsATextureOfAPluginsFormat) {
    framehosttest::ProgramRun run;
    const std::string fixture =
        std::string(QUILLON_BIN_DIR) + "/../fixtures/textureloader/" + kFixtureTextureLoaderFile;
    // QFile::copy makes no folders, so Filters/ has to exist first. The plug-in and the texture
    // are both in place before Start, because loaders are installed during start-up.
    QDir().mkpath(QString::fromStdString(run.folder.file("Filters")));
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString(fixture),
                    QString::fromStdString(run.folder.file(std::string("Filters/") + kFixtureTextureLoaderFile))));
    const std::vector<uint8_t> texture = MakeFixtureTexture(kSide, kSide, QuarterTexture());
    ASSERT_TRUE(run.folder.writeFile(
        "maps/quarters.fxt", QByteArray(reinterpret_cast<const char*>(texture.data()), qsizetype(texture.size()))));
    ASSERT_TRUE(run.Start());
    CMainFrame* frame = run.host.Frame();
    ASSERT_NE(frame, nullptr);
    CQLMView* view = frame->View(0);
    CDirect3D* engine = view->Engine();
    ASSERT_NE(engine, nullptr);
    // Checked before the OpenGL test below, so that the loader's installation is covered even
    // where the drawing part is skipped.
    EXPECT_EQ(engine->materials.textures.GetLoaderCount(), 1);
    auto* gl = dynamic_cast<tGLBackend*>(&engine->Backend());
    if (!gl || !gl->IsReady()) {
        frame->close();
        run.Stop();
        GTEST_SKIP() << "no OpenGL context";
    }
    frame->show();
    QApplication::processEvents();

    // What a scene names: a search path and a texture, the view's background image.
    engine->materials.textures.AddPath(run.folder.file("maps/").c_str());
    // The bare file name is found through the path added just before; the index is what the view's
    // descriptor refers to.
    const int index = engine->materials.textures.AddTexture("quarters.fxt");
    qlmViewDescriptor d = view->Descriptor();
    d.engineState.backTexture = index;
    d.engineState.background &= ~DWORD(BG_IMAGE_PLACED);
    // One size for width, height and unit keeps the image square, like the texture.
    d.backImageWidth = d.backImageHeight = d.backImageUnit = kSide;
    d.flags &= ~DWORD(VF_NO_BACK_IMAGE);
    EXPECT_EQ(view->SetDescriptor(d), 0u);
    frame->RedrawViews();
    QApplication::processEvents();
    const QImage image = view->grab().toImage();
    // Looked at only after the redraw and the grab, when the view has had cause to use the
    // texture; on failure the loader's own error text is printed.
    ASSERT_NE(engine->materials.textures.GetTexture(index)->image, nullptr)
        << engine->materials.textures.GetTexture(index)->loadError;

    const tBackImageRect placed =
        BackImagePlacement(view->Descriptor(), view->ViewWidth(), view->ViewHeight(), Global.unitFactor);
    ASSERT_TRUE(placed.valid);
    int seen = 0;
    for (int q = 0; q < 4; ++q) {
        // The centre of each quarter, away from the blended borders: with a width of 80, the left
        // quarters are read at left + 20 and the right ones at left + 60.
        const int x = placed.left + placed.width * (1 + 2 * (q % 2)) / 4;
        const int y = placed.top + placed.height * (1 + 2 * (q / 2)) / 4;
        // The placed image may reach beyond the view, so a centre outside the picture is passed
        // over. The count below keeps the loop from passing with hardly anything compared.
        if (!image.rect().contains(x, y)) continue;
        ++seen;
        const QRgb c = image.pixel(x, y);
        EXPECT_TRUE(Near(c, kQuarters[q])) << "quarter " << q << " at " << x << ", " << y << ": " << std::hex << c;
    }
    EXPECT_GE(seen, 2) << "placed " << placed.left << ", " << placed.top << ", " << placed.width << " x "
                       << placed.height << " in " << image.width() << " x " << image.height();

    // Queued before close, so that a question asked while the frame closes finds its answer.
    run.prompts.answer(IDNO);
    frame->close();
    run.Stop();
}

}  // namespace
