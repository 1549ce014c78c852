// Part kinds through the file, the colour key and a merged TGA kept as found.
#include <gtest/gtest.h>

#include <filesystem>

#include <QDir>

#include "lostheaven/fourds_codec.h"
#include "lostheaven/scene_adapter.h"
#include "lostheaven_fixture.h"
#include "support/bmp_writer.h"

using namespace lhtest;

// Each case is checked twice: the codec's own reading shows the text stored in the frame, and an
// import into a fresh host shows the kind that text turns into. Kinds 0 and 9 have no text of
// their own, so they are written as the empty string and come back as 2.
TEST(LostHeavenKinds, EveryKindTravelsAsItsParameterText) {
    struct Case {
        DWORD kind;
        const char* text;
        DWORD back;
    } cases[] = {{2, "", 2},
                 {3, "[DEFORM BODY]", 3},
                 {4, "[DEFORM BUMPER]", 4},
                 {5, "[DEFORM GLASS]", 5},
                 {6, "[DEFORM LIGHT]", 6},
                 {0, "", 2},
                 {9, "", 2}};
    // Declared outside the block so that the file outlives the exporting host; the second host can
    // then know the kinds only from the file.
    qltest::TempFiles files;
    {
        qltest::FilterHost host("lostheaven.qlf");
        for (size_t i = 0; i < std::size(cases); ++i) {
            // The names P0 to P6 carry no level suffix and no links are set, so each object
            // becomes a frame of its own and frame i belongs to case i.
            tObject o = Triangle(("P" + std::to_string(i)).c_str(), {0, 0, float(i)}, 0, cases[i].kind);
            host.scene().objects.AddObject(&o);
        }
        // The 3 is the value the filter returns on success, not a count: seven objects are written
        // here.
        ASSERT_EQ(host.exportFile(files.path("k.4ds")), 3u);
    }
    const fourds::ReadResult r = fourds::ReadFile(files.read("k.4ds"));
    ASSERT_TRUE(r.ok) << r.error;
    // An ASSERT, because the loop below indexes the frames by case number.
    ASSERT_EQ(r.file.frames.size(), std::size(cases));
    qltest::FilterHost host("lostheaven.qlf");
    ASSERT_EQ(host.importFile(files.path("k.4ds")), 3u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(r.file.frames[i].parameters, cases[i].text) << i;
        EXPECT_EQ(host.scene().objects.objects[i].GetMiscFlag(0), cases[i].back) << i;
    }
}

TEST(LostHeavenMaterials, ColourKeyAndAnExistingTga) {
    qltest::TempFiles files;
    QDir().mkpath(QString::fromStdString(files.path("m")));
    QDir().mkpath(QString::fromStdString(files.path("Maps")));
    // Palette entry 0 is also the colour of the first pixel, and the key expected below,
    // 0x00112233, is that colour.
    qltest::BmpLayout key;
    key.width = 6;
    key.height = 1;
    key.bits = 8;
    key.palette = {0x112233, 0xFFFFFF};
    key.indices = {0, 1, 1, 0, 1, 0};
    files.write("Maps/KEY.BMP", qltest::WriteBmp(key));
    // Three bytes are no image, only a mark: the checks at the end compare them to see that
    // neither TGA was rewritten.
    files.write("Maps/old.TGA", {1, 2, 3});
    files.write("m/OLD.tga", {4, 5, 6});  // beside the model: not the one
    MaterialBytes keyed;
    // Neither 0x80000 nor 0x40000000 is set, so Material() writes the diffuse name as the only
    // string.
    keyed.flags = 0x1001 | 0x40000 | 0x8000 | 0x20000000;
    keyed.diffuseName = "KEY.BMP";
    MaterialBytes merged;
    // 0x40000000 makes Material() write the alpha name too. Neither OLD.BMP nor OLDA.BMP is on
    // disk, so the texture can come only from the TGA that is already there.
    merged.flags = 0x801001 | 0x40000 | 0x8000 | 0x40000000 | 0x80000000 | 0x300;
    merged.diffuseName = "OLD.BMP";
    merged.alpha = "OLDA.BMP";
    // Header(2) has to agree with the two materials that follow; after them come a frame count of
    // 0 and the closing value.
    const Bytes model = Cat({Header(2), Material(keyed), Material(merged), U16(0), U16(0)});
    qltest::FilterHost host("lostheaven.qlf");
    ASSERT_EQ(host.importFile(files.write("m/x.4ds", model)), 3u);
    const tMaterials& list = host.scene().engine.materials;
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.records[0].alpha.kind, 3);
    EXPECT_EQ(list.records[0].colorKey.low, 0x00112233u);
    EXPECT_EQ(list.records[0].colorKey.high, 0x00112233u);
    EXPECT_EQ(list.records[0].blend.dest, 6u);
    // The TGA already beside the diffuse bitmap (the case of its name aside)
    // is taken as it is, without its bitmaps.
    EXPECT_STREQ(list.textures.GetName(list.records[1].textureIndex[TS_PRIMARY]), "../Maps/old.TGA");
    // The material's name still shows the bitmap named in the model, although the texture is the
    // TGA.
    EXPECT_STREQ(list.records[1].name, "Textured Material: ../Maps/OLD.BMP");
    EXPECT_EQ(files.read("Maps/old.TGA"), (Bytes{1, 2, 3}));
    EXPECT_EQ(files.read("m/OLD.tga"), (Bytes{4, 5, 6}));
    EXPECT_EQ(files.names(), (std::vector<std::string>{"Maps", "m"}));
    // The model and OLD.tga are all that "m" holds, and KEY.BMP and old.TGA all that "Maps" holds:
    // a newly merged TGA would raise one of the counts.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.path("m")), {}), 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.path("Maps")), {}), 2);
    EXPECT_EQ(list.records[1].blend.dest, 2u);
}

// The faces' render flags follow the environment string: none (also one of
// length 0 behind the environment bit) gives 0x20, a ratio of 0.5 or more
// 0x40, a smaller one none.
TEST(LostHeavenMaterials, FacesTakeTheirRenderFlagsFromTheEnvironmentString) {
    // In the first row the flags lack 0x80000, so Material() leaves out both the name and the
    // ratio, and its 0.5 never reaches the file. The third and fourth rows differ only in the
    // name, the last two only in the ratio.
    struct Case {
        uint32_t flags;
        const char* env;
        float ratio;
        DWORD renderFlags;
    } cases[] = {{0x801001, "", 0.5f, 0x20},
                 {0x801001 | 0x80000, "", 0.5f, 0x20},
                 {0x801001 | 0x80000, "", 0.15f, 0x20},
                 {0x801001 | 0x80000, "ENV2.BMP", 0.15f, 0},
                 {0x801001 | 0x80000, "ENV2.BMP", 0.5f, 0x40}};
    for (const Case& c : cases) {
        MaterialBytes m;
        m.flags = c.flags;
        m.env = c.env;
        m.envRatio = c.ratio;
        // The bytes 0, 0, 1 are a two-byte 0 for a mesh of its own and then the level count. The
        // triangle's material 1 is the first one, since 0 stands for none.
        const Bytes model = Cat({Header(1), Material(m), U16(1), MeshHead(0, {}, "M", ""), U8s({0, 0, 1}),
                                 TriangleLevel(4000, 1, 1), U16(0)});
        qltest::TempFiles files;
        qltest::FilterHost host("lostheaven.qlf");
        ASSERT_EQ(host.importFile(files.write("e.4ds", model)), 3u);
        ASSERT_EQ(host.scene().objects.count, 1);
        EXPECT_EQ(host.scene().objects.objects[0].faces.items[0].renderFlags, c.renderFlags)
            << std::hex << c.flags << " " << c.env << " " << c.ratio;
    }
}
