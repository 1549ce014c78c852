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

    // The loader is handed what is left of the load's budget: with none left
    // it refuses the image before decoding it, and the reason is the set's.
    set.StartImageBudget(0);
    const int refused = set.AddTexture("again\\grey.png");
    EXPECT_EQ(set.GetImage(refused), nullptr);
    EXPECT_NE(set.GetTexture(refused)->loadError.find("image of 1 x 1 pixels is more than the 0 pixels left"),
              std::string::npos)
        << set.GetTexture(refused)->loadError;
    const qltest::Bytes png = zedtest::GreyPixelPng();
    files.write("damaged.png", qltest::Bytes(png.begin(), png.begin() + 40));
    set.StartImageBudget();
    const int damaged = set.AddTexture("damaged.png");
    EXPECT_EQ(set.GetImage(damaged), nullptr);
    const std::string why = set.GetTexture(damaged)->loadError;
    EXPECT_EQ(why.find("the texture loader refused the file"), std::string::npos) << why;
    EXPECT_NE(why.find("damaged.png: "), std::string::npos) << why;
    set.ClearLoaders();
}
