// The file as written and read: exact bytes of small scenes against files
// built from the format's layout, the reader's edge cases, and damaged files.
#include <cstring>

#include "coaster_fixture.h"
#include "dravel/math.h"
#include "platform/prompt.h"
#include "support/filter_sweep.h"
#include "support/write_failures.h"

using namespace coastertest;

namespace {

// One triangle "Tri" placed at (3, 0, 0), its corners with UVs, painted with
// a textured material.
void AddTriangleScene(qltest::FilterScene& scene) {
    AddMaterial(scene.engine, "Paint", 0.25f, 0.5f, 0.75f, 1.0f, "road.bmp");
    tObject tri("Tri");
    tri.vertices.AddVertex(tPOINT{3, 0, 0}, tPOINT{0, 1, 0});
    tri.vertices.AddVertex(tPOINT{4, 0, 0}, tPOINT{0, 1, 0});
    tri.vertices.AddVertex(tPOINT{3, 0, 2}, tPOINT{0, 1, 0});
    tFace face;
    face.MakeFace(0, 1, 2);
    const float us[3] = {0, 1, 0}, vs[3] = {0, 0, 0.5f};
    for (int c = 0; c < 3; ++c) {
        face.u[c] = us[c];
        face.v[c] = vs[c];
    }
    tri.faces.AddFace(face);
    tri.matrix = TranslationMatrix(3, 0, 0);
    tri.Select();
    scene.objects.AddObject(&tri);
}

// The fragment of that triangle as the layout tables give it: object space,
// texture w = 1 - V, triangle corners (0, 2, 1), texture triangle (0, 2, 1).
Bytes TriangleSceneFragment() {
    const Bytes block = Floats({0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1, 0.5f, 0.5f, 0.5f, 1, 0, 0, 0, 1, 10});
    return Chunk(
        "GFRG", {PointList("GVER", {{0, 0, 0}, {1, 0, 0}, {0, 0, 2}}),
                 PointList("NVER", {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}), CoordList({{0, 1}, {1, 1}, {0, 0.5f}}),
                 Chunk("MATR", {Chunk("MBAS", {block, U8s({1}), Text("road.bmp")})}), TriangleList("GIND", {{0, 2, 1}}),
                 TriangleList("NIND", {{0, 2, 1}}), TriangleList("TIND", {{0, 2, 1}}), Chunk("GLMP", U16(256))});
}

Bytes ExportTriangleScene(const std::string& name) {
    qltest::FilterHost host("coaster.qlf");
    AddTriangleScene(host.scene());
    Files files;
    EXPECT_EQ(host.exportFile(files.path(name)), kExported);
    EXPECT_TRUE(host.prompts().messages().empty());
    return files.read(name);
}

}  // namespace

TEST(CoasterFormat, HierarchyFileHasTheLayoutsBytes) {
    const Bytes expected = Cat(
        {Header(2),
         Chunk("MHIE", {Chunk("HLEV", {Chunk("NNAM", Text("Tri")), Translation(3, 0, 0), TriangleSceneFragment()})})});
    EXPECT_EQ(ExportTriangleScene("car.mhx"), expected);
}

TEST(CoasterFormat, MeshOnlyFileHoldsTheFragmentAlone) {
    EXPECT_EQ(ExportTriangleScene("CAR.MX"), Cat({Header(128), TriangleSceneFragment()}));
}

TEST(CoasterFormat, EdgeCasesOfTheReader) {
    const Bytes dummyNode = Chunk("HLEV", {Chunk("NNAM", Text("Point")), Translation(0, 0, 0)});
    struct Case {
        const char* what;
        Bytes file;
        std::vector<std::string> names;
    } cases[] = {
        {"header only", Header(2), {"#ROOT#"}},
        {"a node without geometry",
         Cat({Header(2), Chunk("MHIE", {dummyNode, dummyNode})}),
         {"Point", "Point", "#ROOT#"}},
        {"two fragments, no name",
         Cat({Header(128), TriangleFragment(), TriangleFragment()}),
         {"Untitled", "Untitled"}},
        {"a name before two fragments",
         Cat({Header(128), Chunk("NNAM", Text("Body")), TriangleFragment(), TriangleFragment()}),
         {"Body", "Untitled"}},
        {"one root, no top-level geometry",
         Cat({Header(2), Chunk("MHIE", {Chunk("HLEV", {Chunk("NNAM", Text("Car")), TriangleFragment()})})}),
         {"Car"}},
        {"\"MSSK\" like \"HLEV\"",
         Cat({Header(2, "TWFB"), Chunk("MSSK", {Chunk("NNAM", Text("Car")), TriangleFragment()})}),
         {"Car"}},
        {"unknown and empty chunks skipped",
         Cat({Header(2), Chunk("ABCD", U32(7)), Chunk("GFRG", Bytes{}),
              Chunk("HLEV", {Chunk("NNAM", Text("Car")), TriangleFragment()})}),
         {"Car"}},
    };
    for (const Case& c : cases) {
        qltest::FilterHost host("coaster.qlf");
        Files files;
        EXPECT_EQ(host.importFile(files.write("in.mhx", c.file)), kImported) << c.what;
        EXPECT_EQ(Names(host.scene().objects), c.names) << c.what;
        EXPECT_TRUE(host.prompts().messages().empty()) << c.what;
        for (int i = 0; i < host.scene().objects.count; ++i) {
            const tObject& o = host.scene().objects.objects[i];
            const bool marker = o.vertices.count == 6 && o.faces.count == 8;
            EXPECT_EQ(o.HasFlag(AF_MISC1) != 0, marker) << c.what << ": " << o.name;
            EXPECT_FALSE(o.Hidden()) << c.what;
        }
    }
}

// A node with a name and a matrix but no fragment reads as a dummy marked
// AF_MISC1, and is written back as its name and matrix alone.
TEST(CoasterFormat, DummyNodeIsWrittenBackWithoutAFragment) {
    const Bytes file =
        Cat({Header(2), Chunk("MHIE", {Chunk("HLEV", {Chunk("NNAM", Text("Point")), Translation(1, 2, 3)})})});
    qltest::FilterHost host("coaster.qlf");
    Files files;
    ASSERT_EQ(host.importFile(files.write("in.mhx", file)), kImported);
    ASSERT_EQ(Names(host.scene().objects), std::vector<std::string>{"Point"});
    tObject& point = host.scene().objects.objects[0];
    EXPECT_TRUE(point.HasFlag(AF_MISC1));
    point.Select();
    ASSERT_EQ(host.exportFile(files.path("out.mhx")), kExported);
    EXPECT_TRUE(host.prompts().messages().empty());
    EXPECT_EQ(files.read("out.mhx"), file);
}

TEST(CoasterFormat, HeaderOnlyGivesOneDummyAtTheOrigin) {
    qltest::FilterHost host("coaster.qlf");
    Files files;
    ASSERT_EQ(host.importFile(files.write("in.mx", Header(128))), kImported);
    ASSERT_EQ(host.scene().objects.count, 1);
    tPOINT max, min;
    host.scene().objects.objects[0].GetMaxMinPoints(&max, &min);
    EXPECT_FLOAT_EQ(max.x, 0.05f);
    EXPECT_FLOAT_EQ(min.y, -0.05f);
    EXPECT_TRUE(host.links().empty());
}

TEST(CoasterFormat, MaterialsAreFoundOrMadeByTheirFirstTextureName) {
    qltest::FilterHost host("coaster.qlf");
    const int kept = AddMaterial(host.scene().engine, "Matte Material", 0.1f, 0.1f, 0.1f);
    auto fragment = [](const Bytes& material) {
        return Chunk("GFRG", {PointList("GVER", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}), PointList("NVER", {{0, 1, 0}}),
                              CoordList({{0, 0}}), material, TriangleList("GIND", {{0, 1, 2}}),
                              TriangleList("NIND", {{0, 0, 0}}), TriangleList("TIND", {{0, 0, 0}})});
    };
    const Bytes file = Cat({Header(128), fragment(Material({1, 1, 1, 1}, 0, {})),
                            fragment(Material({0.5f, 0.25f, 1, 1}, 7, {"body.tga", "dirt.tga"}))});
    Files files;
    ASSERT_EQ(host.importFile(files.write("in.mx", file)), kImported);
    ASSERT_EQ(host.scene().objects.count, 2);
    EXPECT_EQ(host.scene().objects.objects[0].faces.items[0].materialIndex, kept);
    const CDirect3D& engine = host.scene().engine;
    ASSERT_EQ(engine.materials.count(), 2);
    const tMaterialRecord* made = engine.materials.Get(1);
    EXPECT_STREQ(made->name, "body.tga");
    EXPECT_FLOAT_EQ(made->material.diffuse.g, 0.25f);
    EXPECT_FLOAT_EQ(made->material.power, 7);
    EXPECT_STREQ(engine.materials.textures.GetName(made->textureIndex[TS_PRIMARY]), "body.tga");
    EXPECT_STREQ(engine.materials.textures.GetName(made->textureIndex[TS_REFLECTION]), "chrome.bmp");
    EXPECT_STREQ(engine.materials.textures.GetName(made->textureIndex[TS_FOURTH]), "dirt.tga");
    EXPECT_EQ(made->textureIndex[TS_BUMP], -1);
    EXPECT_EQ(host.scene().objects.objects[1].faces.items[0].materialIndex, 1);
}

// A scene face (a, b, c) is written as (a, c, b) and reads back as a, b, c,
// each corner with its UV.
TEST(CoasterFormat, FaceWindingAndUvsComeBack) {
    qltest::FilterHost host("coaster.qlf");
    Files files;
    const Bytes file =
        Cat({Header(128),
             Chunk("GFRG", {PointList("GVER", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}), PointList("NVER", {{0, 1, 0}}),
                            CoordList({{0.1f, 0.9f}, {0.2f, 0.8f}, {0.3f, 0.7f}}), Material({1, 1, 1, 1}, 0, {}),
                            TriangleList("GIND", {{0, 2, 1}}), TriangleList("NIND", {{0, 0, 0}}),
                            TriangleList("TIND", {{0, 2, 1}})})});
    ASSERT_EQ(host.importFile(files.write("in.mx", file)), kImported);
    const tFace& face = host.scene().objects.objects[0].faces.items[0];
    EXPECT_EQ(std::vector<int>(face.vertexIndex, face.vertexIndex + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(face.u[1], 0.2f);
    EXPECT_FLOAT_EQ(face.v[1], 1 - 0.8f);
    EXPECT_FLOAT_EQ(face.u[2], 0.3f);
    const tNormalVertex& v = host.scene().objects.objects[0].vertices.items[2];
    EXPECT_FLOAT_EQ(v.normal.y, 1);
}

TEST(CoasterFormat, DamagedFilesAreRefusedWithOneMessage) {
    const Bytes goodPoints = PointList("GVER", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    auto fragment = [&](const Bytes& nind, const Bytes& tind) {
        return Cat({Header(128),
                    Chunk("GFRG", {goodPoints, PointList("NVER", {{0, 1, 0}}), CoordList({{0, 0}}),
                                   Material({1, 1, 1, 1}, 0, {}), TriangleList("GIND", {{0, 1, 2}}), nind, tind})});
    };
    const Bytes nind = TriangleList("NIND", {{0, 0, 0}}), tind = TriangleList("TIND", {{0, 0, 0}});
    Bytes tooManyNames =
        Cat({Header(128), Chunk("MBAS", {Floats({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), U8s({5}),
                                         Text("a"), Text("b"), Text("c"), Text("d"), Text("e")})});
    struct Case {
        const char* what;
        Bytes file;
        const char* message;
    } cases[] = {
        {"wrong magic", Cat({Header(2, "GWFX"), TriangleFragment()}),
         "Error importing/exporting file: Invalid file signature\nPossible caused by: Wrong file"},
        {"shorter than the header", Bytes{'G', 'W', 'F', 'B', 2},
         "Error importing/exporting file: Invalid file signature\nPossible caused by: Wrong file"},
        {"\"NIND\" count differs", fragment(TriangleList("NIND", {{0, 0, 0}, {0, 0, 0}}), tind),
         "Error importing/exporting file: The file is damaged\nPossible caused by: a material's \"NIND\" or \"TIND\" "
         "count differs from its \"GIND\" count of 1"},
        {"\"TIND\" count differs", fragment(nind, TriangleList("TIND", {})), nullptr},
        {"normal index outside its list", fragment(TriangleList("NIND", {{0, 1, 0}}), tind), nullptr},
        {"position index outside its list",
         Cat({Header(128),
              Chunk("GFRG", {goodPoints, PointList("NVER", {{0, 1, 0}}), CoordList({{0, 0}}),
                             Material({1, 1, 1, 1}, 0, {}), TriangleList("GIND", {{0, 1, 3}}), nind, tind})}),
         nullptr},
        {"five texture names", tooManyNames, nullptr},
        {"a texture name of 128 characters", Cat({Header(128), Material({1, 1, 1, 1}, 0, {std::string(128, 'x')})}),
         nullptr},
        {"a short matrix", Cat({Header(2), Chunk("HTRN", Floats({1, 0, 0}))}), nullptr},
        {"a chunk past its container", Cat({Header(2), Chunk("HLEV", {Chunk("NNAM", Text("x"))})}), nullptr},
    };
    // The chunk past its container: the inner size grows beyond the outer.
    Bytes& past = cases[9].file;
    past[8 + 10 + 4] = 40;
    for (const Case& c : cases) {
        qltest::FilterHost host("coaster.qlf");
        tObject kept = MakeQuad("Kept");
        host.scene().objects.AddObject(&kept);
        Files files;
        EXPECT_EQ(host.importFile(files.write("in.mhx", c.file)), 0u) << c.what;
        EXPECT_EQ(host.scene().objects.count, 1) << c.what;
        EXPECT_EQ(host.scene().engine.materials.count(), 0) << c.what;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.what;
        EXPECT_EQ(host.prompts().messages()[0].style, MB_ICONHAND) << c.what;
        if (c.message) {
            EXPECT_EQ(host.prompts().messages()[0].text, c.message) << c.what;
        }
    }
}

// The writer's placeholder as a size ends its level with the box, the rest
// of the file is read.
TEST(CoasterFormat, PlaceholderSizeEndsItsLevelOnly) {
    Bytes broken = Chunk("HLEV", {Chunk("NNAM", Text("Lost")), TriangleFragment()});
    std::memset(broken.data() + 10 + 4, 0xFF, 4);  // the "NNAM" size
    const Bytes file =
        Cat({Header(2), Chunk("MHIE", {broken, Chunk("HLEV", {Chunk("NNAM", Text("Car")), TriangleFragment()})})});
    qltest::FilterHost host("coaster.qlf");
    Files files;
    EXPECT_EQ(host.importFile(files.write("in.mhx", file)), kImported);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: coasterData.Chunk.m_nSize == -1\nPossible caused by: Invalid file");
    EXPECT_EQ(host.prompts().messages()[0].style, 0u);
    EXPECT_EQ(host.prompts().messages()[0].owner, nullptr);
    EXPECT_EQ(Names(host.scene().objects), (std::vector<std::string>{"#ROOT#", "Car", "#ROOT#"}));
}

// A car with a wheel below it, as the hierarchy layout writes it: the file
// ends with the wheel's fragment, whose last chunk is "GLMP" (12 bytes),
// after "TIND" (20 bytes).
Bytes CarWithWheel() {
    return Cat({Header(2),
                Chunk("MHIE", {Chunk("HLEV", {Chunk("NNAM", Text("Car")), Translation(1, 2, 3), TriangleFragment(),
                                              Chunk("HLEV", {Chunk("NNAM", Text("Wheel")), TriangleFragment()})})})});
}

// Bytes after the last chunk, too few for a header, end the reading: what
// was read is kept, and the one message says what was not read.
TEST(CoasterFormat, StrayBytesAfterTheLastChunkAreLeftWithAMessage) {
    for (size_t stray = 1; stray <= 9; ++stray) {
        Bytes file = CarWithWheel();
        file.insert(file.end(), stray, 0x55);
        qltest::FilterHost host("coaster.qlf");
        Files files;
        EXPECT_EQ(host.importFile(files.write("in.mhx", file)), kImported) << stray;
        EXPECT_EQ(Names(host.scene().objects), (std::vector<std::string>{"Wheel", "Car"})) << stray;
        EXPECT_EQ(ParentIn(host, "Wheel"), "Car") << stray;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << stray;
        EXPECT_EQ(host.prompts().messages()[0].text,
                  "Error importing/exporting file: Damaged parts of the file were left out\nPossible caused by: the " +
                      std::to_string(stray) + " bytes at offset " + std::to_string(CarWithWheel().size()) +
                      " are too few for a chunk header")
            << stray;
    }
}

// A file cut short keeps every object whole before the cut and says once
// what was left out; a fragment the cut reaches is left out unless all it
// lost is its closing "GLMP", and a file with nothing whole is refused.
TEST(CoasterFormat, FileCutShortKeepsTheObjectsReadBeforeTheCut) {
    struct Case {
        size_t cut;
        std::vector<std::string> names;  // empty: refused
        const char* leftOut;             // in the message
    } cases[] = {
        {1, {"Wheel", "Car"}, "the chunk \"GLMP\""},
        {2, {"Wheel", "Car"}, "the chunk \"GLMP\""},
        {12, {"Car"}, "a fragment of the node \"Wheel\" was cut short and is left out"},
        {13, {"Car"}, "the chunk \"TIND\""},
        {20, {"Car"}, "a fragment of the node \"Wheel\" was cut short and is left out"},
        {CarWithWheel().size() - 58, {}, "the node \"Car\" was cut short and is left out"},
    };
    for (const Case& c : cases) {
        Bytes file = CarWithWheel();
        file.resize(file.size() - c.cut);
        qltest::FilterHost host("coaster.qlf");
        tObject kept = MakeQuad("Kept");
        host.scene().objects.AddObject(&kept);
        Files files;
        const DWORD answer = host.importFile(files.write("in.mhx", file));
        std::vector<std::string> names = Names(host.scene().objects);
        names.erase(names.begin());
        EXPECT_EQ(names, c.names) << c.cut;
        EXPECT_EQ(answer, c.names.empty() ? 0u : kImported) << c.cut;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.cut;
        EXPECT_NE(host.prompts().messages()[0].text.find(c.leftOut), std::string::npos)
            << c.cut << ": " << host.prompts().messages()[0].text;
        if (c.names.size() == 2) {
            EXPECT_EQ(ParentIn(host, "Wheel"), "Car");
        }
        for (int i = 1; i < host.scene().objects.count; ++i)
            EXPECT_EQ(host.scene().objects.objects[i].faces.count, 1) << c.cut;
    }
}

// A mesh-only file cut in its second fragment keeps the first.
TEST(CoasterFormat, MeshOnlyFileCutInItsSecondFragmentKeepsTheFirst) {
    Bytes file = Cat({Header(128), TriangleFragment(), TriangleFragment()});
    file.resize(file.size() - 30);
    qltest::FilterHost host("coaster.qlf");
    Files files;
    EXPECT_EQ(host.importFile(files.write("in.mx", file)), kImported);
    EXPECT_EQ(Names(host.scene().objects), (std::vector<std::string>{"Untitled"}));
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("a fragment of a node without a name was cut short"),
              std::string::npos)
        << host.prompts().messages()[0].text;
}

TEST(CoasterFormat, OpenFailureIsReported) {
    qltest::FilterHost host("coaster.qlf");
    Files files;
    EXPECT_EQ(host.importFile(files.path("missing.mx")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Can't open file\nPossible caused by: Sharing violation");
}

TEST(CoasterFormat, EveryPrefixAndMutationIsReadOrRefusedCleanly) {
    const Bytes tree =
        Cat({Header(2),
             Chunk("MHIE", {Chunk("HLEV", {Chunk("NNAM", Text("Car")), Translation(1, 2, 3), TriangleFragment(),
                                           Chunk("HLEV", {Chunk("NNAM", Text("Wheel")), TriangleFragment()})})})});
    for (const Bytes& file : {tree, Cat({Header(128), TriangleFragment(), TriangleFragment()})}) {
        Filter filter;
        // The top-level chunks follow one another to the end of the file: a
        // cut where one ends is a whole file of fewer chunks.  Chunk headers
        // are 10 bytes, so a 4-byte word that looks like a number mostly
        // straddles a header, and an id it changes is skipped as the format
        // skips every id it does not know: no word is made not finite.
        qltest::SweepResult r = qltest::SweepImport(
            filter, file, {.fileName = "sweep.mhx", .nonFinite = 0, .cutsMayBeWhole = true, .accepted = kImported});
        EXPECT_TRUE(r.Clean()) << r.Report();
        EXPECT_GT(r.refused, file.size() / 2);
    }
}

TEST(CoasterFormat, WriteFailuresKeepTheMessageAndAddTheSystemsReason) {
    qltest::FilterHost host("coaster.qlf");
    AddTriangleScene(host.scene());
    // Each export takes the selected root away from the selection: it is chosen again.
    qltest::ExpectWriteFailuresReported(host.prompts(), "car.mhx", "Sharing violation", [&](const std::string& path) {
        host.scene().objects.objects[0].Select();
        return host.exportFile(path);
    });
}
