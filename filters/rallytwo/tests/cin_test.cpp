// The companion file: its records as written, the markers it becomes, and
// where it is looked for.
#include <cstdio>

#include "dravel/math.h"
#include "filtercommon/marker.h"
#include "rallytwo/cin.h"
#include "rallytwo_fixture.h"

using namespace rallytest;

namespace {

int32_t Word(const Bytes& b, size_t at) {
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}
uint16_t Half(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// One body part, so that the model has something to write.
void AddBody(qltest::FilterHost& host) {
    qltest::AddMaterial(host.scene().engine, "paint.tga", 1, 1, 1, 1, "paint.tga");
    Add(host.scene().objects, Triangle("Body", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
}

}  // namespace

TEST(RallyCompanion, ExportWritesDummiesAndCamerasOfTheScene) {
    Files files;
    qltest::FilterHost host("rallytwo.qlf");
    AddBody(host);
    auto& set = host.scene().objects;
    Add(set, *MakeMarkerObject(1, 2, 3, 0.25f, "Dummy:LB", 1, 0));
    Add(set, *MakeMarkerObject(-1, 0.5f, -2, 0.1f, "dummy_ex", 1, 0));
    Add(set, *MakeMarkerObject(0, 0, 0, 0.1f, "Dummy:zz", 1, 0));  // no code of the table
    Add(set, *MakeMarkerObject(4, 5, 6, 0.05f, "Camera:HO", 1, 0));
    ASSERT_EQ(host.exportFile(files.path("abcden.c3d")), 1u);
    EXPECT_EQ(files.names(), (std::vector<std::string>{"abc.cin", "abcden.c3d"}));
    const Bytes image = Inflate(files.read("abc.cin"));
    const size_t n = 3;
    ASSERT_EQ(image.size(), 332 + 40 * n);
    EXPECT_EQ(Word(image, 4), int32_t(40 * n + 324));
    EXPECT_EQ(Half(image, 16), 40 * n + 216);
    EXPECT_EQ(Word(image, 20), int32_t(n));
    // Dummy records: centre (Z, Y, X), sign of Z, size, kind.
    EXPECT_EQ(Word(image, 24), 3 * 0x10000);
    EXPECT_EQ(Word(image, 28), 2 * 0x10000);
    EXPECT_EQ(Word(image, 32), 1 * 0x10000);
    EXPECT_EQ(Word(image, 36), 0x10000);
    EXPECT_EQ(Word(image, 48), 0x8000);  // 2r
    EXPECT_EQ(Half(image, 56), 0x000);
    EXPECT_EQ(Word(image, 64 + 12), int32_t(0xFFFF0000));
    EXPECT_EQ(Half(image, 64 + 32), 0x309);
    EXPECT_EQ(Half(image, 104 + 32), 0x309);  // the kind before it
    const size_t tail = 24 + 40 * n;
    EXPECT_EQ(Word(image, tail), 0x0003060B);
    EXPECT_EQ(Word(image, tail + 304), 0x000004C1);
    for (size_t slot : {200u, 236u, 248u}) {
        EXPECT_EQ(Word(image, tail + slot), 4 * 0x10000) << slot;
        EXPECT_EQ(Word(image, tail + slot + 8), 6 * 0x10000) << slot;
    }
    for (size_t at = 212; at < 236; at += 4) EXPECT_EQ(Word(image, tail + at), 0) << at;  // BU and RE
}

// The side word follows the scene's Z, also where Z is too small for 16.16.
TEST(RallyCompanion, SideWordFollowsTheSceneZ) {
    struct Case {
        float z;
        int32_t side;
    };
    for (const Case& c :
         {Case{1e-6f, 0x10000}, Case{2, 0x10000}, Case{0, int32_t(0xFFFF0000)}, Case{-1e-6f, int32_t(0xFFFF0000)}}) {
        Files files;
        qltest::FilterHost host("rallytwo.qlf");
        AddBody(host);
        Add(host.scene().objects, *MakeMarkerObject(0, 0, c.z, 0.25f, "Dummy:RB", 1, 0));
        ASSERT_EQ(host.exportFile(files.path("abcden.c3d")), 1u);
        const Bytes image = Inflate(files.read("abc.cin"));
        ASSERT_EQ(image.size(), 332u + 40);
        EXPECT_EQ(Word(image, 24 + 12), c.side) << c.z;
    }
}

TEST(RallyCompanion, ExportWritesNoCompanionForOtherNames) {
    Files files;
    qltest::FilterHost host("rallytwo.qlf");
    AddBody(host);
    Add(host.scene().objects, *MakeMarkerObject(1, 2, 3, 0.25f, "Dummy:LB", 1, 0));
    ASSERT_EQ(host.exportFile(files.path("abcdef.c3d")), 1u);
    EXPECT_EQ(files.names(), std::vector<std::string>{"abcdef.c3d"});
}

// The companion is named from the model's first three characters, lower
// case, beside the model; a stem shorter than three gives the name without
// its extension, and a companion that would replace the model is left out.
TEST(RallyCompanion, ExportNamesTheCompanionAsTheGameDoes) {
    const struct {
        const char* model;
        std::vector<std::string> names;
    } cases[] = {
        {"abcden.c3d", {"abc.cin", "abcden.c3d"}},
        {"ABCDEN.C3D", {"ABCDEN.C3D", "abc.cin"}},
        {"ab.cdn.c3d", {"ab.cdn.c3d", "ab.cdn.cin"}},
        {"ab.cin", {"ab.cin"}},
    };
    for (const auto& c : cases) {
        Files files;
        qltest::FilterHost host("rallytwo.qlf");
        AddBody(host);
        Add(host.scene().objects, *MakeMarkerObject(1, 2, 3, 0.25f, "Dummy:LB", 1, 0));
        ASSERT_EQ(host.exportFile(files.path(c.model)), 1u) << c.model;
        EXPECT_EQ(files.names(), c.names) << c.model;
        for (const std::string& name : c.names) {
            if (name == c.model) continue;
            EXPECT_EQ(Word(Inflate(files.read(name)), 20), 1) << c.model;
        }
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(Inflate(files.read(c.model)).data()), 4), "CMPR")
            << c.model;
    }
}

// The import looks for the game's name first, then the model's own name
// with ".cin", both in any case; which one was read shows in the number of
// dummies (two in the full companion, none in the empty one).
TEST(RallyCompanion, ImportFindsTheGamesNameFirst) {
    cin::File empty;
    Bytes emptyImage;
    std::string error;
    ASSERT_TRUE(cin::WriteImage(empty, emptyImage, error));
    const struct {
        const char* model;
        const char* full;   // the companion with two dummies
        const char* other;  // an empty one, or nullptr
        int objects;        // after the import; 1 = no companion read
    } cases[] = {
        {"abcden.c3d", "ABC.CIN", "abcden.cin", 6}, {"abcden.c3d", "ABCDEN.cin", nullptr, 6},
        {"abcdef.c3d", "abcdef.cin", "abc.cin", 4}, {"xy.c3d", "xy.cin", "xy..cin", 6},
        {"ab.c.c3d", "ab.c.cin", "ab..cin", 6},     {"abcden.c3d", "abcd.cin", nullptr, 1},
    };
    for (const auto& c : cases) {
        Files files;
        {
            qltest::FilterHost host("rallytwo.qlf");
            AddBody(host);
            ASSERT_EQ(host.exportFile(files.path(c.model)), 1u);
        }
        for (const std::string& name : files.names()) {
            if (name != c.model) std::remove(files.path(name).c_str());
        }
        WriteGzipFile(files.path(c.full), CompanionImage());
        if (c.other) WriteGzipFile(files.path(c.other), emptyImage);
        qltest::FilterHost host("rallytwo.qlf");
        ASSERT_EQ(host.importFile(files.path(c.model)), 1u) << c.model;
        EXPECT_EQ(host.scene().objects.count, c.objects) << c.model << " " << c.full;
        EXPECT_EQ(host.prompts().messages().size(), c.objects == 1 ? 1u : 0u) << c.model << " " << c.full;
    }
}

// Markers exported beside abcden.c3d come back with it.
TEST(RallyCompanion, ExportedCompanionReadsBackWithItsModel) {
    Files files;
    {
        qltest::FilterHost host("rallytwo.qlf");
        AddBody(host);
        Add(host.scene().objects, *MakeMarkerObject(1, 2, 3, 0.25f, "Dummy:LB", 1, 0));
        Add(host.scene().objects, *MakeMarkerObject(4, 5, 6, 0.05f, "Camera:HO", 1, 0));
        ASSERT_EQ(host.exportFile(files.path("abcden.c3d")), 1u);
    }
    qltest::FilterHost host("rallytwo.qlf");
    ASSERT_EQ(host.importFile(files.path("abcden.c3d")), 1u);
    EXPECT_TRUE(host.prompts().messages().empty());
    const tObjectSet& set = host.scene().objects;
    std::vector<std::string> names;
    for (int i = 0; i < set.count; ++i) names.push_back(set.objects[i].name);
    EXPECT_EQ(names, (std::vector<std::string>{"Body", "Dummy:LB", "Camera:HO", "Camera:BU", "Camera:RE"}));
    EXPECT_EQ(GetMatrixPosition(host.scene().objects.objects[1].matrix).z, 3.0f);
    EXPECT_EQ(GetMatrixPosition(host.scene().objects.objects[2].matrix).x, 4.0f);
}

TEST(RallyCompanion, ImportMakesNamedMarkersLinkedToTheRoot) {
    Files files;
    {
        qltest::FilterHost host("rallytwo.qlf");
        AddBody(host);
        ASSERT_EQ(host.exportFile(files.path("Model.c3d")), 1u);
    }
    // The companion file beside the model, in another case.
    WriteGzipFile(files.path("MODEL.CIN"), CompanionImage());
    qltest::FilterHost reader("rallytwo.qlf");
    ASSERT_EQ(reader.importFile(files.path("Model.c3d")), 1u);
    EXPECT_TRUE(reader.prompts().messages().empty());
    const tObjectSet& set = reader.scene().objects;
    const std::vector<std::string> names = {"Body", "Dummy:LB", "Dummy:EX", "Camera:HO", "Camera:BU", "Camera:RE"};
    ASSERT_EQ(set.count, int(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_STREQ(set.objects[i].name, names[i].c_str());
        if (i > 0) {
            EXPECT_TRUE(set.objects[i].Hidden()) << names[i];
            EXPECT_EQ(set.objects[i].vertices.count, 6);
        }
    }
    const tPOINT lb = GetMatrixPosition(set.objects[1].matrix);
    EXPECT_EQ(lb.x, -1.0f);
    EXPECT_EQ(lb.y, 0.25f);
    EXPECT_EQ(lb.z, 0.5f);
    tPOINT max, min;
    set.objects[2].GetMaxMinPoints(&max, &min);
    EXPECT_FLOAT_EQ(max.x - min.x, 1.0f);  // size 1.0: radius 0.5
    const tPOINT ho = GetMatrixPosition(set.objects[3].matrix);
    EXPECT_EQ(ho.x, 1.0f);
    EXPECT_EQ(ho.z, 3.0f);
    EXPECT_EQ(GetMatrixPosition(set.objects[5].matrix).x, -1.0f);
    // The glow materials, and the markers' materials among them.
    const auto& m = reader.scene().engine.materials;
    ASSERT_EQ(m.count(), 5);
    EXPECT_STREQ(m.records[1].name, "Red Glow");
    EXPECT_STREQ(m.records[4].name, "Exhaust");
    EXPECT_EQ(set.objects[1].faces.items[0].materialIndex, 1);
    EXPECT_EQ(set.objects[2].faces.items[0].materialIndex, 4);
    // A model whose parts all have meshes links the markers to its first part.
    for (const char* marker : {"Dummy:LB", "Camera:RE"}) {
        bool linked = false;
        for (const auto& l : reader.links()) linked |= l.child == marker && l.parent == std::string("Body");
        EXPECT_TRUE(linked) << marker;
    }
}

TEST(RallyCompanion, OnlyTheFileBesideTheModelIsRead) {
    Files files, elsewhere;
    {
        qltest::FilterHost host("rallytwo.qlf");
        AddBody(host);
        ASSERT_EQ(host.exportFile(files.path("xy.c3d")), 1u);
    }
    // A companion in another folder, named as the old rule would look for it.
    WriteGzipFile(elsewhere.path("xy..cin"), CompanionImage());
    qltest::FilterHost host("rallytwo.qlf");
    ASSERT_EQ(host.importFile(files.path("xy.c3d")), 1u);
    EXPECT_EQ(host.scene().objects.count, 1);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].style, 0x40u);
}

TEST(RallyCompanion, EmptyCompanionStillGivesMaterialsAndCameras) {
    cin::File empty;
    Bytes image;
    std::string error;
    ASSERT_TRUE(cin::WriteImage(empty, image, error));
    EXPECT_EQ(image.size(), 332u);
    Files files;
    {
        qltest::FilterHost host("rallytwo.qlf");
        AddBody(host);
        ASSERT_EQ(host.exportFile(files.path("car.c3d")), 1u);
    }
    WriteGzipFile(files.path("car.cin"), image);
    qltest::FilterHost host("rallytwo.qlf");
    ASSERT_EQ(host.importFile(files.path("car.c3d")), 1u);
    EXPECT_EQ(host.scene().objects.count, 4);
    EXPECT_EQ(host.scene().engine.materials.count(), 5);
}

TEST(RallyCompanion, CutCompanionIsReportedAndAddsNothing) {
    Files files;
    {
        qltest::FilterHost host("rallytwo.qlf");
        AddBody(host);
        ASSERT_EQ(host.exportFile(files.path("car.c3d")), 1u);
    }
    Bytes cut = CompanionImage();
    cut.resize(60);
    WriteGzipFile(files.path("car.cin"), cut);
    qltest::FilterHost host("rallytwo.qlf");
    ASSERT_EQ(host.importFile(files.path("car.c3d")), 1u);
    EXPECT_EQ(host.scene().objects.count, 1);
    EXPECT_EQ(host.prompts().messages().size(), 1u);
}
