// The textures an import finds: EVO1's paletted .RAW files in the game's
// ART folder turned into Targa files beside the model, EVO2's texture line
// looked up beside the model.
#include <gtest/gtest.h>

#include <filesystem>

#include "dravel/objectset.h"
#include "evolution/art_texture.h"
#include "evolution/texture_files.h"
#include "evolution_fixture.h"
#include "fennick/direct3d.h"
#include "fennick/imagefile.h"
#include "filtercommon/handover.h"

namespace {

namespace fs = std::filesystem;
using evotest::PressVersion;
using evotest::Text;
using qltest::Bytes;

constexpr const char* kFilter = "evolution.qlf";
constexpr int kSide = 16;

// A model with one object per texture token (EVO1) or texture line (EVO2).
std::string ModelNaming(const std::vector<std::string>& textures, smf::Dialect dialect) {
    std::string text = "C3DModel\n4\n" + std::to_string(textures.size()) + "\n0,50.0\n";
    for (size_t i = 0; i < textures.size(); ++i) {
        text += "part" + std::to_string(i) + "\n1\n1\n3,1,1,0\n";
        if (dialect == smf::kEvo2)
            text += "v1\n1,1,1,0,1,tex\n" + textures[i] + "\n";
        else
            text += "1,1,1,0,1," + textures[i] + "\n";
        text += "0,0,0,0,1,0,0,0\n1,0,0,0,1,0,1,0\n0,0,1,0,1,0,0,1\n0,1,2\n";
    }
    return text;
}

// The index plane: row r, column c holds r * 16 + c; the palette maps index
// i to red i, green 255 - i, blue i / 2; the alpha plane gives pixel p the
// value 255 - p.
Bytes IndexPlane(int side = kSide) {
    Bytes b(size_t(side * side));
    for (size_t p = 0; p < b.size(); ++p) b[p] = uint8_t(p);
    return b;
}
Bytes Palette() {
    Bytes b;
    for (int i = 0; i < 256; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    return b;
}
Bytes AlphaPlane() {
    Bytes b(kSide * kSide);
    for (size_t p = 0; p < b.size(); ++p) b[p] = uint8_t(255 - p);
    return b;
}

// A game's tree: <root>/ART for the textures, <root>/models for the model.
struct GameTree {
    qltest::TempFiles files;
    GameTree() {
        fs::create_directories(files.path("game/ART"));
        fs::create_directories(files.path("game/models"));
    }
    std::string art(const std::string& name, const Bytes& b) const { return files.write("game/ART/" + name, b); }
    std::string model(const std::string& text) const { return files.write("game/models/car.smf", Text(text)); }
    Bytes modelFolderFile(const std::string& name) const { return files.read("game/models/" + name); }
    std::string modelFolder() const { return files.path("game/models"); }
};

std::string PrimaryTexture(qltest::FilterHost& host, int object) {
    const tObject& o = host.scene().objects.objects[object];
    const tMaterialRecord* m = host.scene().engine.materials.Get(o.faces.items[0].materialIndex);
    const char* name = EngineTextureName(host.scene().engine, m->textureIndex[0]);
    return name ? name : "";
}

}  // namespace

// The header says 32 bits with 8 alpha bits and descriptor 8: bit 5 clear,
// the origin at the lower left, so the first row stored is the image's
// bottom row.  Colour and alpha rows are both turned: the engine's decoder
// finds each pixel with its own colour and alpha.
TEST(EvolutionTextures, TargaKeepsEachPixelsColourAndAlpha) {
    for (bool alpha : {true, false}) {
        Bytes tga;
        std::string error;
        const Bytes opa = AlphaPlane();
        std::optional<std::span<const uint8_t>> plane;
        if (alpha) plane = std::span<const uint8_t>(opa);
        ASSERT_TRUE(arttexture::BuildTga(IndexPlane(), Palette(), plane, tga, error)) << error;
        ASSERT_EQ(tga.size(), 18u + kSide * kSide * (alpha ? 4 : 3));
        const Bytes header(tga.begin(), tga.begin() + 18);
        EXPECT_EQ(header, (Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, kSide, 0, kSide, 0, uint8_t(alpha ? 32 : 24),
                                 uint8_t(alpha ? 8 : 0)}));
        // The first pixel stored: the bottom row's first, index 240.
        EXPECT_EQ(tga[18], 120);
        EXPECT_EQ(tga[19], 15);
        EXPECT_EQ(tga[20], 240);
        if (alpha) {
            EXPECT_EQ(tga[21], 255 - 240);
        }
        tTextureImage image;
        ASSERT_TRUE(DecodeTga(tga, image, error)) << error;
        for (int p : {0, 1, 17, 240, 255}) {
            const DWORD rgba = image.pixels[size_t(p)];  // rows from the top
            EXPECT_EQ(rgba >> 24, DWORD(p)) << p;
            EXPECT_EQ((rgba >> 16) & 0xFF, DWORD(255 - p)) << p;
            EXPECT_EQ((rgba >> 8) & 0xFF, DWORD(p / 2)) << p;
            EXPECT_EQ(rgba & 0xFF, alpha ? DWORD(255 - p) : 0xFFu) << p;
        }
    }
}

TEST(EvolutionTextures, RawSides) {
    for (int side : {512, 256, 128, 64, 32, 16}) EXPECT_EQ(arttexture::RawSide(size_t(side) * size_t(side)), side);
    for (size_t length : {0, 1, 4, 64, 100, 262145, 1048576}) EXPECT_EQ(arttexture::RawSide(length), 0) << length;
}

// The first import converts: the Targa lands beside the model and is the
// material's texture; the material is named after the game's "..\ART\"
// reference.  A second import takes that Targa as it is.
TEST(EvolutionTextures, Evo1ConvertsOnceAndReuses) {
    GameTree tree;
    tree.art("car.RAW", IndexPlane());
    tree.art("car.act", Palette());
    tree.art("car.opa", AlphaPlane());
    const std::string model = tree.model(ModelNaming({"C:\\4x4\\ART\\car.RAW"}, smf::kEvo1));
    qltest::FilterHost host(kFilter);
    ASSERT_EQ(host.importFile(model), 1u);
    EXPECT_TRUE(host.prompts().messages().empty());
    EXPECT_EQ(PrimaryTexture(host, 0), "car.tga");
    const tObject& o = host.scene().objects.objects[0];
    EXPECT_STREQ(host.scene().engine.materials.Get(o.faces.items[0].materialIndex)->name,
                 "Textured Material: ..\\ART\\car.RAW");
    const Bytes first = tree.modelFolderFile("car.tga");
    Bytes expected;
    std::string error;
    const Bytes opa = AlphaPlane();
    ASSERT_TRUE(arttexture::BuildTga(IndexPlane(), Palette(), std::span<const uint8_t>(opa), expected, error));
    EXPECT_EQ(first, expected);

    tree.art("car.act", Bytes(768, 7));
    ASSERT_EQ(host.importFile(model), 1u);
    EXPECT_EQ(tree.modelFolderFile("car.tga"), first);
    EXPECT_EQ(PrimaryTexture(host, 1), "car.tga");
}

// An empty Targa left behind is no conversion: it is made again.
TEST(EvolutionTextures, EmptyTargaIsConvertedAgain) {
    GameTree tree;
    tree.art("car.raw", IndexPlane());
    tree.art("CAR.ACT", Palette());
    tree.files.write("game/models/car.tga", {});
    qltest::FilterHost host(kFilter);
    ASSERT_EQ(host.importFile(tree.model(ModelNaming({"car.RAW"}, smf::kEvo1))), 1u);
    EXPECT_TRUE(host.prompts().messages().empty()) << host.prompts().texts()[0];
    EXPECT_EQ(tree.modelFolderFile("car.tga").size(), 18u + kSide * kSide * 3);
    EXPECT_EQ(PrimaryTexture(host, 0), "car.tga");
}

// What cannot be converted warns for the first object only, leaves the
// material without texture and no Targa behind; the import goes on.
TEST(EvolutionTextures, Evo1FailuresWarnOnceAndLeaveNoFile) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Bytes>> art;
        std::string token;
        const char* why;
    } cases[] = {
        {"missing", {}, "car.RAW", "Texture file missing, or according palette (PAL/ACT) is missing."},
        {"no palette",
         {{"car.RAW", IndexPlane()}},
         "car.RAW",
         "Texture file missing, or according palette (PAL/ACT) is missing."},
        {"odd size",
         {{"car.RAW", Bytes(1000)}, {"car.act", Palette()}},
         "car.RAW",
         "Error creating TGA file. Unrecognized size."},
        {"too big",
         {{"car.RAW", Bytes(512 * 512 + 1)}, {"car.act", Palette()}},
         "car.RAW",
         "Error creating TGA file. Unrecognized size."},
        {"short palette", {{"car.RAW", IndexPlane()}, {"car.act", Bytes(767)}}, "car.RAW", "fewer than 256 colours"},
        {"short alpha",
         {{"car.RAW", IndexPlane()}, {"car.act", Palette()}, {"car.opa", Bytes(255)}},
         "car.RAW",
         "The alpha plane (OPA) is shorter than the image."},
        {"no name left", {}, "ART\\..", "Texture file missing"},
        {"only an extension", {{".RAW", IndexPlane()}, {".act", Palette()}}, ".RAW", "Texture file missing"},
    };
    for (const Case& c : cases) {
        GameTree tree;
        for (const auto& [name, bytes] : c.art) tree.art(name, bytes);
        qltest::FilterHost host(kFilter);
        ASSERT_EQ(host.importFile(tree.model(ModelNaming({c.token, c.token}, smf::kEvo1))), 1u) << c.name;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.name;
        const auto& m = host.prompts().messages()[0];
        EXPECT_NE(m.text.find(c.why), std::string::npos) << c.name << ": " << m.text;
        EXPECT_EQ(m.style, MB_ICONWARNING);
        EXPECT_EQ(host.scene().objects.count, 2);
        EXPECT_EQ(PrimaryTexture(host, 0), "") << c.name;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(tree.modelFolder())) left.push_back(entry.path().filename());
        EXPECT_EQ(left, std::vector<std::string>{"car.smf"}) << c.name;
    }
}

// A token that climbs out of the ART folder keeps only its file name: the
// file beside the tree is not taken, the one in ART is.
TEST(EvolutionTextures, Evo1NamesStayInsideTheArtFolder) {
    GameTree tree;
    tree.files.write("outside.RAW", IndexPlane());
    tree.files.write("outside.act", Palette());
    tree.files.write("game/outside.RAW", IndexPlane());
    tree.files.write("game/outside.act", Palette());
    const std::string model = tree.model(ModelNaming({"../../outside.RAW", "..\\..\\inside.RAW"}, smf::kEvo1));
    tree.art("inside.RAW", IndexPlane());
    tree.art("inside.act", Palette());
    qltest::FilterHost host(kFilter);
    ASSERT_EQ(host.importFile(model), 1u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("..\\ART\\outside.RAW"), std::string::npos);
    EXPECT_EQ(PrimaryTexture(host, 0), "");
    EXPECT_EQ(PrimaryTexture(host, 1), "inside.tga");
    EXPECT_TRUE(tree.modelFolderFile("outside.tga").empty());
    const tObject& o = host.scene().objects.objects[0];
    EXPECT_STREQ(host.scene().engine.materials.Get(o.faces.items[0].materialIndex)->name,
                 "Textured Material: ..\\ART\\outside.RAW");
}

// EVO2: the quoted name lower-cased, ".tga" for a missing ".tif", no
// texture when neither is there or the name is no file name of the model's
// folder.
TEST(EvolutionTextures, Evo2TextureLine) {
    GameTree tree;
    tree.files.write("game/models/Body.TGA", Bytes{1});
    tree.files.write("game/models/glass.tif", Bytes{1});
    tree.files.write("game/models/glass.tga", Bytes{1});
    tree.files.write("game/secret.tga", Bytes{1});
    struct Case {
        std::string line;
        std::string found;
    } cases[] = {
        {"\"BODY.TIF\"", "Body.TGA"},
        {"\"glass.tif\"", "glass.tif"},
        {"glass.TIF", "glass.tif"},
        {"\"null.tif\"", ""},
        {"\"..\\secret.tif\"", ""},
        {"\"../secret.tga\"", ""},
        {"\"\"", ""},
        {"\"", ""},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases) lines.push_back(c.line);
    qltest::FilterHost host(kFilter);
    host.prompts().answerDialog(PressVersion(evolution::IDC_EVO2));
    ASSERT_EQ(host.importFile(tree.model(ModelNaming(lines, smf::kEvo2))), 1u);
    EXPECT_TRUE(host.prompts().messages().empty());
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(PrimaryTexture(host, int(i)), cases[i].found) << i;
    const tObject& o = host.scene().objects.objects[0];
    EXPECT_STREQ(host.scene().engine.materials.Get(o.faces.items[0].materialIndex)->name, "Textured Material: tex");
}
