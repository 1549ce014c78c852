// The texture loaders of plug-ins installed into the engine's texture set,
// and plug-in resources read for CreateTextureFromResource, with the fixture
// texture loader (tests/fixtures/textureloader).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/plugins/plugin_manager.h"
#include "core/plugins/texture_loaders.h"
#include "core/startup/render_engine.h"
#include "dravel/state.h"
#include "fennick/blocks.h"
#include "fennick/direct3d.h"
#include "fixtures/textureloader/texture_fixture.h"
#include "platform/module.h"
#include "platform/resource.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

namespace {

// Checks two ways in which a plug-in supplies textures, using one fixture library copied into a
// temporary Filters folder. In the first, the manager probes the library, InstallTextureLoaders
// hands its loader to a texture set, and the set decodes files found under its search path. In the
// second, the library is loaded directly and CreateTextureFromResource reads a bitmap out of it
// through the engine's resource reader. Both tests also follow when the library is in memory.
std::string LoaderFixture() {
    return std::string(QUILLON_BIN_DIR) + "/../fixtures/textureloader/" + kFixtureTextureLoaderFile;
}

// The QByteArray takes its own copy, so passing a temporary vector is fine.
QByteArray Bytes(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

class TextureLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.valid());
        loaderPath_ = folder_.file(std::string("Filters/") + kFixtureTextureLoaderFile);
        // QFile::copy does not create missing folders, so the target folder has to exist first.
        QDir().mkpath(QString::fromStdString(folder_.file("Filters")));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(LoaderFixture()), QString::fromStdString(loaderPath_)));
    }

    qltest::ScriptedPrompts prompts_;
    qltest::TempProgramFolder folder_;
    std::string loaderPath_;
};

TEST_F(TextureLoaderTest, InstalledLoaderDecodesItsFilesAndItsRecordsAreChecked) {
    CPluginManager manager;
    tProcParams params{};
    ASSERT_EQ(manager.ProbePlugin(folder_.path() + "Filters/", kFixtureTextureLoaderFile, &params), 1);
    EXPECT_EQ(manager.counts.textureLoaders, 1);

    const std::vector<uint32_t> pixels = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x80808080};
    ASSERT_TRUE(folder_.writeFile("maps/Checker.FXT", Bytes(MakeFixtureTexture(2, 2, pixels))));
    // The extra argument makes the file's record claim 24 bits, while the pixels are the same as
    // in the good file.
    ASSERT_TRUE(folder_.writeFile("maps/lying.fxt", Bytes(MakeFixtureTexture(2, 2, pixels, true))));
    ASSERT_TRUE(folder_.writeFile("maps/junk.fxt", "not a texture"));

    tTextureSet set;
    ASSERT_EQ(InstallTextureLoaders(manager, set), 1);
    EXPECT_EQ(set.GetLoaderCount(), 1);
    set.AddPath(folder_.file("maps/").c_str());
    // The file on disk is maps/Checker.FXT. It is found although the given folder does not exist
    // here and the letter case differs, so the search goes by file name under the added path.
    const int checker = set.AddTexture("C:\\game\\checker.fxt");
    const int lying = set.AddTexture("lying.fxt");
    const int junk = set.AddTexture("junk.fxt");

    const tTextureImage* image = set.GetImage(checker);
    ASSERT_NE(image, nullptr) << set.GetTexture(checker)->loadError;
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels, std::vector<DWORD>(pixels.begin(), pixels.end()));
    // The loader is loaded around each use: it is gone again.
    EXPECT_FALSE(platform::isModuleLoaded(loaderPath_));

    // A record claiming 24 bits is refused (and freed: the sanitizer checks).
    EXPECT_EQ(set.GetImage(lying), nullptr);
    // The refusal must also leave a reason in the texture's record, not just a null image.
    EXPECT_NE(set.GetTexture(lying)->loadError.find("refused"), std::string::npos);
    EXPECT_EQ(set.GetImage(junk), nullptr);
    EXPECT_FALSE(platform::isModuleLoaded(loaderPath_));
    set.ClearLoaders();
}

TEST_F(TextureLoaderTest, ResourcesOfAPluginGiveTexturesThroughTheHostsReader) {
    tRenderEngineOwner engine = CreateRenderEngine();
    ASSERT_TRUE(engine->resourceReader);
    std::string error;
    QLModule module = platform::loadModule(loaderPath_, error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(platform::moduleResourcePath(module, kFixtureBitmapResource), ":/texloader/106");

    tProcParams params{};
    // The reader comes from the engine and the module from pluginInstance, so both must be set
    // before the call.
    params.engine = engine.get();
    params.pluginInstance = module;
    tTextureBlock block{};
    ASSERT_EQ(CreateTextureFromResource(&params, &block, kFixtureBitmapResource), 1);
    const qltest::BmpLayout bmp = FixtureResourceBitmap();
    EXPECT_EQ(block.width, bmp.width);
    EXPECT_EQ(block.height, bmp.height);
    ASSERT_NE(block.pixels, nullptr);
    EXPECT_EQ(block.pixels[0], 0xFFFFFFFFu);                                               // top row white
    // Rows are stored from the top without gaps, so index width is the first pixel of the second
    // row and 2 * width - 1 is its last.
    EXPECT_EQ(block.pixels[size_t(bmp.width)], 0xFFFF0000u);                               // then red on the left
    EXPECT_EQ(block.pixels[size_t(2 * bmp.width - 1)], 0xFF0000FFu);                       // and blue on the right
    EXPECT_EQ(CreateTextureFromResource(&params, &block, kFixtureBitmapResource + 1), 0);  // no such resource
    EXPECT_EQ(block.width, bmp.width);                                                     // left as it was

    params.pluginInstance = platform::programModule();  // the program has no module resources
    // The bitmap is still registered, as the next line shows, yet the call fails: the search is
    // bound to the given module and does not cover all resources in the process.
    EXPECT_EQ(CreateTextureFromResource(&params, &block, kFixtureBitmapResource), 0);
    EXPECT_TRUE(QFile::exists(":/texloader/106"));
    ASSERT_TRUE(platform::unloadModule(module));
    EXPECT_FALSE(QFile::exists(":/texloader/106"));  // the resources went with the module
    EXPECT_FALSE(platform::isModuleLoaded(loaderPath_));
    std::vector<uint8_t> bytes;
    // A null module is answered with false.
    EXPECT_FALSE(engine->resourceReader(nullptr, kFixtureBitmapResource, bytes));
    // The block is released after the module is gone, so its pixels must not live in the library.
    ReleaseTextureBlock(&block, nullptr);
}

}  // namespace
