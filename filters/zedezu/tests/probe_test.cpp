// The program's plug-in manager takes zedezu.qlf as a filter, a texture
// loader and a plug-in with procedures, and its texture set then loads PNG
// files through it.
#include <QFile>

#include "core/plugins/plugin_manager.h"
#include "core/plugins/texture_loaders.h"
#include "fennick/textureset.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "zedezu_fixture.h"

TEST(ZedezuProbe, TheProgramTakesTheFilterAndItsTextureLoader) {
    qltest::ScriptedPrompts prompts;
    qltest::TempProgramFolder folder;
    ASSERT_FALSE(folder.copyPlugin("Filters", "zedezu.qlf").empty());
    CPluginManager manager;
    tProcParams params{};
    ASSERT_EQ(manager.ProbePlugin(folder.path() + "Filters/", "zedezu.qlf", &params), 1);
    EXPECT_EQ(manager.counts.filters, 1);
    EXPECT_EQ(manager.counts.textureLoaders, 1);
    EXPECT_EQ(manager.counts.tools, 1);

    qltest::TempFiles files;
    files.write("Grey.PNG", zedtest::GreyPixelPng());
    tTextureSet set;
    ASSERT_EQ(InstallTextureLoaders(manager, set), 1);
    set.AddPath(files.path("").c_str());
    const int index = set.AddTexture("textures\\grey.png");
    const tTextureImage* image = set.GetImage(index);
    ASSERT_NE(image, nullptr) << set.GetTexture(index)->loadError;
    EXPECT_EQ(image->pixels, (std::vector<DWORD>{0x808080FF}));
    set.ClearLoaders();
}
