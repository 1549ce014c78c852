// The .c3d records as written and read: the bytes of a small scene, the
// place of the texture section, labels and refused part names.
#include <QFile>
#include <cstdlib>
#include <functional>
#include <limits>

#include "dravel/math.h"
#include "rallytwo/c3d.h"
#include "rallytwo_fixture.h"

using namespace rallytest;

namespace {

// Body at the origin and a right front wheel under it, placed at (1, 0.5, 2).
void BuildWheelScene(qltest::FilterHost& host) {
    auto& scene = host.scene();
    qltest::AddMaterial(scene.engine, "paint.tga", 1, 1, 1, 1, "paint.tga");
    tObject body = Triangle("Body", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    tObject wheel =
        Triangle("RFWhl", {0.5f, 0.25f, 0.125f}, {0.25f, 0.5f, -0.25f}, {-0.5f, 0.125f, 0.25f}, {0.6f, 0, 0.8f});
    MoveObject(wheel, {1, 0.5f, 2});
    wheel.faces.items[0].SetMiscFlag(0, 0x105);
    wheel.faces.items[0].renderFlags = 0x20;
    Add(scene.objects, body);
    Add(scene.objects, wheel);
    host.links().push_back({"RFWhl", std::string("Body")});
}

}  // namespace

TEST(C3dFormat, SmallSceneIsWrittenAsTheFieldTablesSay) {
    Files files;
    qltest::FilterHost host("rallytwo.qlf");
    BuildWheelScene(host);
    const auto before = qltest::SnapshotFilterScene(host.scene());
    ASSERT_EQ(host.exportFile(files.path("car.c3d")), 1u);
    EXPECT_TRUE(host.prompts().messages().empty());
    const Bytes written = files.read("car.c3d");
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[0], 0x1F);  // one gzip stream
    EXPECT_EQ(written[1], 0x8B);
    const Bytes image = Inflate(written);
    const Bytes expected = WheelImage();
    ASSERT_EQ(image.size(), expected.size());
    for (size_t i = 0; i < image.size(); ++i) ASSERT_EQ(image[i], expected[i]) << "at byte " << i;
    // gzip itself reads the file as the same bytes.
    if (std::system("gzip --version > /dev/null 2>&1") == 0) {
        const std::string command = "gzip -dc '" + files.path("car.c3d") + "' > '" + files.path("plain.bin") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(files.read("plain.bin"), expected);
        QFile::remove(QString::fromStdString(files.path("plain.bin")));
    }
    // The scene is as it was, and nothing else was written (no companion
    // file for this name, no temporary file left).
    EXPECT_EQ(qltest::SnapshotFilterScene(host.scene()), before);
    EXPECT_EQ(files.names(), std::vector<std::string>{"car.c3d"});
}

// The texture records follow the gap block of 84 zero bytes and two words
// (92 bytes), not 84 bytes in all: the header's offsets and the image
// length agree with the sections as listed.
TEST(C3dFormat, TextureSectionFollowsTheWholeGapBlock) {
    Files files;
    qltest::FilterHost host("rallytwo.qlf");
    BuildWheelScene(host);
    ASSERT_EQ(host.exportFile(files.path("car.c3d")), 1u);
    const Bytes image = Inflate(files.read("car.c3d"));
    const size_t sections = 56 + 2 * 396 + 2 * 288 + 2 * 76 + 6 * 48 + 6 * 4 + 2 * 20;
    ASSERT_EQ(image.size(), sections + 92 + 24 + 260);
    auto word = [&](size_t at) {
        return uint32_t(image[at] | image[at + 1] << 8 | image[at + 2] << 16 | image[at + 3] << 24);
    };
    EXPECT_EQ(word(16) + 8, sections + 92);
    EXPECT_EQ(word(4) + 8, image.size());
    EXPECT_EQ(word(sections + 84), 0u);
    EXPECT_EQ(word(sections + 88), 0xFFFFFFFFu);
}

TEST(C3dFormat, TextureLabelsAreCutToTenCharacters) {
    EXPECT_EQ(c3d::TextureLabel(0), "Texture #0");
    EXPECT_EQ(c3d::TextureLabel(9), "Texture #9");
    EXPECT_EQ(c3d::TextureLabel(10), "Texture #1");
    EXPECT_EQ(c3d::TextureLabel(11), "Texture #1");
}

TEST(C3dFormat, PartNamesAreFoundByFirstEntry) {
    EXPECT_EQ(c3d::FindPartIndex("#ROOT#"), 0);
    EXPECT_EQ(c3d::FindPartIndex("Unknown"), 16);
    EXPECT_EQ(c3d::FindPartIndex("Inter"), 6);
    EXPECT_EQ(c3d::FindPartIndex("Glass"), 7);
    EXPECT_EQ(c3d::FindPartIndex("SteerClm"), 30);
    EXPECT_EQ(c3d::FindPartIndex("body"), -1);
    EXPECT_EQ(c3d::FindPartIndex(nullptr), -1);
}

TEST(C3dFormat, PartNameOutsideTheTableIsRefused) {
    struct Case {
        uint8_t name;
        bool read;
    } cases[] = {{0, true}, {32, true}, {33, false}, {0xFF, false}};
    for (const Case& c : cases) {
        Files files;
        qltest::FilterHost host("rallytwo.qlf");
        const auto before = qltest::SnapshotFilterScene(host.scene());
        const DWORD result = host.importFile(files.write("m.c3d", OnePartImage(c.name)));
        if (c.read) {
            EXPECT_EQ(result, 1u) << int(c.name);
            ASSERT_EQ(host.scene().objects.count, 1) << int(c.name);  // no companion file here
            EXPECT_STREQ(host.scene().objects.objects[0].name, c3d::kPartNames[c.name]);
        } else {
            EXPECT_EQ(result, 0u) << int(c.name);
            ASSERT_EQ(host.prompts().messages().size(), 1u);
            EXPECT_NE(host.prompts().messages()[0].text.find("part names entry"), std::string::npos);
            EXPECT_EQ(qltest::SnapshotFilterScene(host.scene()), before);
        }
    }
}

// The reader takes what the header and the mesh records say: meshes may
// share records, a record no mesh takes is read and unused, and a neighbour
// count of 0 has no neighbour records.
TEST(C3dFormat, SharedRecordsUnusedVerticesAndNoNeighboursAreRead) {
    const Bytes face = FaceRecord(0x8100, 0, {0, 1, 2});
    const Bytes vertices = Cat({VertexRecord({0, 0, 0}, {1, 0, 0}, 0, 0), VertexRecord({0, 0, 1}, {1, 0, 0}, 1, 0),
                                VertexRecord({0, 1, 0}, {1, 0, 0}, 0, 1)});
    const Bytes words = Cat({U32(0x4040), U32(0x4040), U32(0x4040)});
    const Bytes textures = Cat({Gap(), TextureRecord("Texture #0", 0), TextureName("\\tex")});
    PartFields a, b;
    a.mesh = 0;
    a.name = 8;
    b.mesh = 288;
    b.name = 9;
    // The header of one face without neighbour records: count 0, the texture
    // section and the length 20 bytes nearer.
    Bytes noLinks = Header(1, 1, 1, 3, 1);
    for (size_t at : {4u, 16u, 20u}) {
        const uint32_t value = uint32_t(noLinks[at]) | uint32_t(noLinks[at + 1]) << 8;
        noLinks[at] = uint8_t(value - 20);
        noLinks[at + 1] = uint8_t((value - 20) >> 8);
    }
    noLinks[40] = 0;
    struct Case {
        const char* what;
        Bytes image;
        std::vector<std::string> names;
        int vertices;
    } cases[] = {
        {"two meshes over the same records",
         Cat({Header(2, 2, 1, 3, 1), PartRecord(a), PartRecord(b), MeshRecord("Body", 0, 3, 0, 1),
              MeshRecord("Hood", 0, 3, 0, 1), face, vertices, words, LinksRecord(), textures}),
         {"Body", "Hood"},
         3},
        {"a vertex of no mesh",
         Cat({Header(1, 1, 1, 4, 1), PartRecord(a), MeshRecord("Body", 0, 3, 0, 1), face, vertices,
              VertexRecord({5, 5, 5}, {1, 0, 0}, 0, 0), words, U32(0x4040), LinksRecord(), textures}),
         {"Body"},
         3},
        {"no neighbour records",
         Cat({noLinks, PartRecord(a), MeshRecord("Body", 0, 3, 0, 1), face, vertices, words, textures}),
         {"Body"},
         3},
    };
    for (const Case& c : cases) {
        Files files;
        qltest::FilterHost host("rallytwo.qlf");
        EXPECT_EQ(host.importFile(files.write("m.c3d", c.image)), 1u) << c.what;
        // No companion file here: its notice alone.
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.what;
        EXPECT_NE(host.prompts().messages()[0].text.find("CIN file"), std::string::npos) << c.what;
        ASSERT_EQ(host.scene().objects.count, int(c.names.size())) << c.what;
        for (size_t i = 0; i < c.names.size(); ++i) {
            const tObject& o = host.scene().objects.objects[i];
            EXPECT_EQ(std::string(o.name), c.names[i]) << c.what;
            EXPECT_EQ(o.faces.count, 1) << c.what;
            EXPECT_EQ(o.vertices.count, c.vertices) << c.what;
        }
    }
}

// A mesh without faces gives no object, said in one message; the others come in.
TEST(C3dFormat, MeshWithoutFacesIsLeftOutAndSaid) {
    PartFields a, b;
    a.mesh = 0;
    a.name = 8;
    b.mesh = 288;
    b.name = 9;
    const Bytes image =
        Cat({Header(2, 2, 1, 3, 1), PartRecord(a), PartRecord(b), MeshRecord("Body", 0, 3, 0, 1),
             MeshRecord("Hood", 0, 0, 1, 0), FaceRecord(0x8100, 0, {0, 1, 2}), VertexRecord({0, 0, 0}, {1, 0, 0}, 0, 0),
             VertexRecord({0, 0, 1}, {1, 0, 0}, 1, 0), VertexRecord({0, 1, 0}, {1, 0, 0}, 0, 1), U32(0x4040),
             U32(0x4040), U32(0x4040), LinksRecord(), Gap(), TextureRecord("Texture #0", 0), TextureName("\\tex")});
    Files files;
    qltest::FilterHost host("rallytwo.qlf");
    EXPECT_EQ(host.importFile(files.write("m.c3d", image)), 1u);
    ASSERT_EQ(host.scene().objects.count, 1);
    EXPECT_STREQ(host.scene().objects.objects[0].name, "Body");
    ASSERT_GE(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Meshes without faces were left out\nPossible caused by: the part "
              "\"Hood\" has a mesh without faces");
}

// The model holds only objects named as parts: a scene with none of them
// with faces, or a part whose numbers are not finite, is refused with a box
// that says why; the older file and the scene stay as they were.
TEST(C3dFormat, ASceneOfNoPartsAndNotFiniteNumbersAreRefused) {
    struct Case {
        const char* name;
        std::function<void(tObjectSet&)> scene;
        const char* text;
    } cases[] = {
        {"no object named as a part",
         [](tObjectSet& s) {
             Add(s, Triangle("Piece 1", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
             Add(s, Triangle("dummy", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
         },
         "there is nothing to export"},
        {"a part that is not finite",
         [](tObjectSet& s) {
             Add(s, Triangle("Body", {0, 0, 0}, {1, 0, 0}, {0, std::numeric_limits<float>::quiet_NaN(), 0}, {0, 0, 1}));
         },
         "Body"},
    };
    for (const Case& c : cases) {
        Files files;
        qltest::FilterHost host("rallytwo.qlf");
        c.scene(host.scene().objects);
        const auto before = qltest::SnapshotFilterScene(host.scene());
        const std::string path = files.write("car.c3d", Bytes{'o', 'l', 'd'});
        host.prompts().allowUnusedAnswers();
        EXPECT_EQ(host.exportFile(path), 0u) << c.name;
        EXPECT_EQ(files.read("car.c3d"), (Bytes{'o', 'l', 'd'})) << c.name;
        EXPECT_EQ(files.names(), std::vector<std::string>{"car.c3d"}) << c.name;
        EXPECT_EQ(qltest::SnapshotFilterScene(host.scene()), before) << c.name;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.name;
        EXPECT_NE(host.prompts().messages()[0].text.find(c.text), std::string::npos)
            << host.prompts().messages()[0].text;
    }
}
