// Import of a hand-made model: the objects, levels, dummies, part kinds,
// materials, parent links and the merged alpha texture.
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>

#include "dravel/log.h"
#include "dravel/math.h"
#include "fennick/imagefile.h"
#include "lostheaven_fixture.h"
#include "support/bmp_writer.h"

using namespace lhtest;

namespace {

// The model in models/, its bitmaps in Maps/ beside that folder.
struct ModelFolders {
    qltest::TempFiles files;
    std::string model;
    ModelFolders() {
        QDir().mkpath(QString::fromStdString(files.path("models")));
        QDir().mkpath(QString::fromStdString(files.path("Maps")));
        model = files.write("models/car.4ds", RichModel());
    }
    void Bitmap(const std::string& name, int width, std::vector<uint32_t> argb) const {
        qltest::BmpLayout b;
        b.width = width;
        b.height = int(argb.size()) / width;
        b.argb = std::move(argb);
        files.write("Maps/" + name, qltest::WriteBmp(b));
    }
};

const char* PrimaryName(const CDirect3D& engine, int material) {
    return engine.materials.textures.GetName(engine.materials.records[size_t(material)].textureIndex[TS_PRIMARY]);
}

tPOINT Position(const tObject& o, int vertex) { return o.vertices.items[vertex].position; }

// The names of the files in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(LostHeavenImport, ModelBecomesTheObjectsLevelsAndLinks) {
    ModelFolders folders;
    folders.Bitmap("WHEEL.BMP", 2, {0x102030, 0x405060, 0x708090, 0xA0B0C0});
    folders.Bitmap("wheela.bmp", 2, {0x000011, 0x000022, 0x000033, 0x000044});
    qltest::FilterHost host("lostheaven.qlf");
    ASSERT_EQ(host.importFile(folders.model), 3u);
    EXPECT_TRUE(host.prompts().messages().empty());

    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 6);
    const char* names[] = {"BODY", "BODY:1", "BODY:2", "DWHLFL", "WHEEL", "COPY"};
    const DWORD kinds[] = {3, 3, 3, 1, 2, 2};
    const int hidden[] = {0, 1, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(set.objects[i].name, names[i]);
        EXPECT_EQ(set.objects[i].GetMiscFlag(0), kinds[i]) << names[i];
        EXPECT_EQ(set.objects[i].Hidden(), hidden[i]) << names[i];
    }
    // Every level of BODY is placed by the same transform: file (x, 0, 0) is scene (-x, 0, 0) + (1, 2, 3).
    for (int level = 0; level < 3; ++level) {
        const tObject& o = set.objects[level];
        EXPECT_EQ(GetMatrixPosition(o.matrix), (tPOINT{1, 2, 3}));
        EXPECT_EQ(Position(o, 0), (tPOINT{1.0f - float(level + 1), 2, 3}));
        EXPECT_EQ(o.vertices.items[0].normal, (tPOINT{0, 0, 1}));
        EXPECT_FLOAT_EQ(o.faces.items[0].u[1], 1);
        EXPECT_FLOAT_EQ(o.faces.items[0].v[2], 1);
    }
    // Environment ratio 0.3: plain; 0.5: render flag 0x40; none: 0x20.
    EXPECT_EQ(set.objects[0].faces.items[0].renderFlags, 0u);
    EXPECT_EQ(set.objects[1].faces.items[0].renderFlags, 0x40u);
    EXPECT_EQ(set.objects[2].faces.items[0].renderFlags, 0x20u);
    // The dummy: a hidden box of 8 corners and 12 faces under BODY, one up.
    const tObject& dummy = set.objects[3];
    EXPECT_EQ(dummy.vertices.count, 8);
    EXPECT_EQ(dummy.faces.count, 12);
    EXPECT_EQ(GetMatrixPosition(dummy.matrix), (tPOINT{1, 3, 3}));
    // WHEEL turned half round z under the dummy; COPY is WHEEL again at (0, 0, 5) with no parent.
    const tObject& wheel = set.objects[4];
    EXPECT_EQ(GetMatrixPosition(wheel.matrix), (tPOINT{1, 3, 3}));
    EXPECT_NEAR(Position(wheel, 1).y, 3 - 1, 1e-5);
    const tObject& copy = set.objects[5];
    EXPECT_EQ(GetMatrixPosition(copy.matrix), (tPOINT{0, 0, 5}));
    EXPECT_NEAR(Position(copy, 1).y, 1, 1e-5);

    using Link = qltest::FilterHost::Link;
    std::vector<std::pair<std::string, std::string>> links;
    for (const Link& l : host.links()) links.push_back({l.child, l.parent.value_or("-")});
    std::sort(links.begin(), links.end());
    std::vector<std::pair<std::string, std::string>> linked;
    for (const auto& l : links)
        if (l.second != "-") linked.push_back(l);
    EXPECT_EQ(linked, (std::vector<std::pair<std::string, std::string>>{{"DWHLFL", "BODY"}, {"WHEEL", "DWHLFL"}}));

    // Materials: textures from ../Maps, the alpha one merged into a TGA
    // beside its diffuse bitmap, self-lit; each named after its diffuse
    // texture.  Nothing is written into the models folder.
    const CDirect3D& engine = host.scene().engine;
    ASSERT_EQ(engine.materials.count(), 3);
    EXPECT_STREQ(PrimaryName(engine, 0), "../Maps/BODY.BMP");
    EXPECT_STREQ(PrimaryName(engine, 2), "../Maps/WHEEL.tga");
    EXPECT_STREQ(engine.materials.records[0].name, "Textured Material: ../Maps/BODY.BMP");
    EXPECT_STREQ(engine.materials.records[2].name, "Textured Material: ../Maps/WHEEL.BMP");
    EXPECT_EQ(FilesIn(folders.files.path("models")), std::vector<std::string>{"car.4ds"});
    EXPECT_EQ(FilesIn(folders.files.path("Maps")), (std::vector<std::string>{"WHEEL.BMP", "WHEEL.tga", "wheela.bmp"}));
    EXPECT_EQ(engine.materials.records[2].textureIndex[TS_FOURTH], NO_TEXTURE);
    EXPECT_EQ(engine.materials.records[2].textureOp[TS_PRIMARY], 7u);
    EXPECT_EQ(engine.materials.records[2].alpha.kind, 1);
    EXPECT_EQ(set.objects[2].faces.items[0].materialIndex, 2);

    const Bytes tga = folders.files.read("Maps/WHEEL.tga");
    tTextureImage image;
    std::string error;
    ASSERT_TRUE(DecodeTga(tga, image, error)) << error;
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    // R<<24|G<<16|B<<8|A, rows from the top; alpha is the alpha bitmap's blue.
    EXPECT_EQ(image.pixels, (std::vector<DWORD>{0x10203011, 0x40506022, 0x70809033, 0xA0B0C044}));
    EXPECT_EQ(tga[2], 2);
    EXPECT_EQ(tga[16], 32);
    EXPECT_EQ(tga[17], 8);
}

TEST(LostHeavenImport, AlphaBitmapsThatDoNotMatchLeaveNoTgaBehind) {
    for (bool alphaMissing : {false, true}) {
        ModelFolders folders;
        folders.Bitmap("WHEEL.BMP", 2, {1, 2, 3, 4});
        if (!alphaMissing) folders.Bitmap("WHEELA.BMP", 1, {1, 2});
        qltest::FilterHost host("lostheaven.qlf");
        ASSERT_EQ(host.importFile(folders.model), 3u);
        const CDirect3D& engine = host.scene().engine;
        EXPECT_STREQ(PrimaryName(engine, 2), "../Maps/WHEEL.BMP");
        EXPECT_STREQ(engine.materials.textures.GetName(engine.materials.records[2].textureIndex[TS_FOURTH]),
                     "../Maps/WHEELA.BMP");
        EXPECT_EQ(FilesIn(folders.files.path("models")), std::vector<std::string>{"car.4ds"});
        const std::vector<std::string> maps =
            alphaMissing ? std::vector<std::string>{"WHEEL.BMP"} : std::vector<std::string>{"WHEEL.BMP", "WHEELA.BMP"};
        EXPECT_EQ(FilesIn(folders.files.path("Maps")), maps);
    }
}

// With no diffuse texture no TGA can be merged: the alpha bitmap is the
// fourth texture, as for bitmaps that do not match.
TEST(LostHeavenImport, AlphaTextureWithoutADiffuseOneIsTheFourthTexture) {
    ModelFolders folders;
    folders.Bitmap("WHEELA.BMP", 1, {1, 2});
    MaterialBytes m;
    m.flags = 0x801001 | 0x8000 | 0x40000000;
    m.alpha = "WHEELA.BMP";
    const Bytes model = Cat({Header(1), Material(m), U16(0), U16(0)});
    qltest::FilterHost host("lostheaven.qlf");
    ASSERT_EQ(host.importFile(folders.files.write("models/bare.4ds", model)), 3u);
    const tMaterialRecord& record = host.scene().engine.materials.records[0];
    EXPECT_EQ(record.textureIndex[TS_PRIMARY], NO_TEXTURE);
    EXPECT_STREQ(host.scene().engine.materials.textures.GetName(record.textureIndex[TS_FOURTH]), "../Maps/WHEELA.BMP");
    EXPECT_EQ(record.alpha.kind, 1);
    EXPECT_EQ(FilesIn(folders.files.path("Maps")), std::vector<std::string>{"WHEELA.BMP"});
}

TEST(LostHeavenImport, TextureNamesStayInsideTheGameTree) {
    qltest::TempFiles files;
    MaterialBytes m;
    m.flags = 0x801001 | 0x40000 | 0x40000000;
    m.diffuseName = "..\\..\\..\\etc\\passwd";
    m.alpha = "/tmp/x.bmp";
    const Bytes model = Cat({Header(1), Material(m), U16(0), U16(0)});
    qltest::FilterHost host("lostheaven.qlf");
    ASSERT_EQ(host.importFile(files.write("m.4ds", model)), 3u);
    const CDirect3D& engine = host.scene().engine;
    EXPECT_STREQ(PrimaryName(engine, 0), "../Maps/passwd");
    EXPECT_STREQ(engine.materials.textures.GetName(engine.materials.records[0].textureIndex[TS_FOURTH]),
                 "../Maps/x.bmp");
    EXPECT_EQ(files.names(), std::vector<std::string>{"m.4ds"});
}

TEST(LostHeavenImport, UnopenableFileIsReportedOnce) {
    qltest::FilterHost host("lostheaven.qlf");
    EXPECT_EQ(host.importFile("/nonexistent/car.4ds"), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Can't open file\nPossible caused by: interlocked or share violation");
    EXPECT_EQ(host.prompts().messages()[0].style, 0x10u);
    EXPECT_EQ(host.scene().objects.count, 0);
}

TEST(LostHeavenImport, FrameWithALaterParentGoesToTheTopLevelWithALogLine) {
    qltest::TempFiles files;
    const std::string log = files.path("Quillon.log");
    SetLogPath(log);
    Transform at;
    at.position[2] = 4;
    const Bytes model = Cat({Header(0), U16(2), MeshHead(2, at, "EARLY", ""), U8s({0, 0, 1}), TriangleLevel(0, 1, 0),
                             MeshHead(0, {}, "LATE", ""), U8s({0, 0, 1}), TriangleLevel(0, 1, 0), U16(0)});
    qltest::FilterHost host("lostheaven.qlf");
    ASSERT_EQ(host.importFile(files.write("o.4ds", model)), 3u);
    SetLogPath("");
    ASSERT_EQ(host.scene().objects.count, 2);
    EXPECT_EQ(GetMatrixPosition(host.scene().objects.objects[0].matrix), (tPOINT{0, 0, 4}));
    EXPECT_TRUE(host.links().empty() || !host.links()[0].parent);
    const Bytes text = files.read("Quillon.log");
    EXPECT_NE(std::string(text.begin(), text.end()).find("EARLY names the parent 2"), std::string::npos);
}

// A name length off by one reads the frame list out of step (its count or
// its first frame look like nothing the filter reads); a file that brings no
// frame at all is damaged: one message, nothing added (neither objects nor
// materials).
TEST(LostHeavenImport, FileThatBringsNoFrameSaysItIsDamaged) {
    const Bytes rich = RichModel();
    const size_t envName = 16 + 4 + 40 + 4, diffuseName = envName + 1 + 8;
    ASSERT_EQ(rich[envName], 8);
    ASSERT_EQ(rich[diffuseName], 8);
    const struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    } cases[] = {
        {"the diffuse texture's name one longer", diffuseName, 9},
        {"the diffuse texture's name one shorter", diffuseName, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes model = rich;
        model[c.at] = c.value;
        qltest::TempFiles files;
        qltest::FilterHost host("lostheaven.qlf");
        EXPECT_EQ(host.importFile(files.write("car.4ds", model)), 0u);
        ASSERT_EQ(host.prompts().messages().size(), 1u);
        EXPECT_EQ(host.prompts().messages()[0].text.rfind("Error importing/exporting file: Can't read file\n", 0), 0u)
            << host.prompts().messages()[0].text;
        EXPECT_EQ(host.scene().objects.count, 0);
        EXPECT_EQ(host.scene().engine.materials.count(), 0);
    }
    // The same for a model whose only frame is of a kind the filter does not read.
    qltest::TempFiles files;
    qltest::FilterHost host("lostheaven.qlf");
    const Bytes sector = Cat({Header(1), Material({}), U16(1), U8s({5}), Bytes(60, 0x11), U16(0)});
    EXPECT_EQ(host.importFile(files.write("sector.4ds", sector)), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Can't read file\nPossible caused by: the file is damaged: it holds no "
              "frame this filter reads");
    EXPECT_EQ(host.scene().objects.count, 0);
}

// Real models hold frames this reader does not know (sectors, targets,
// joints, other mesh kinds, other culling flags): the frame list ends there,
// the frames before it come in whole and the rest of the file is not read.
// The axis rows are made unit only when the foreign frame is the last one
// the count promises.
TEST(LostHeavenImport, AForeignFrameEndsTheListAndKeepsTheFramesBefore) {
    Transform doubled;
    doubled.scale = 2;
    const Bytes before =
        Cat({MeshHead(0, doubled, "A", ""), U8s({0, 0, 1}), TriangleLevel(0, 1, 1), DummyFrame(1, {}, "D", "")});
    const Bytes later = Cat({MeshHead(0, {}, "LATE", ""), U8s({0, 0, 1}), TriangleLevel(0, 1, 1)});
    Bytes cullingDummy = DummyFrame(0, {}, "X", "");
    cullingDummy[43] = 8;
    Bytes cullingMesh = Cat({MeshHead(0, {}, "M", ""), U8s({0, 0, 1}), TriangleLevel(0, 1, 1)});
    cullingMesh[46] = 0x19;
    const struct Case {
        const char* what;
        Bytes frame;
    } cases[] = {
        {"sector frame", Cat({U8s({5}), Bytes(60, 0x11)})},
        {"target frame", Cat({U8s({7}), Bytes(60, 0)})},
        {"mesh of visual kind 2", Cat({U8s({1, 2}), Bytes(60, 0x22)})},
        {"dummy with culling flags 8", cullingDummy},
        {"mesh with culling flags 0x19", cullingMesh},
    };
    for (const Case& c : cases)
        for (const bool foreignIsLast : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (foreignIsLast ? ", the last frame" : ", a frame follows"));
            const Bytes model = Cat({Header(1), Material({}), U16(foreignIsLast ? 3 : 4), before, c.frame,
                                     foreignIsLast ? Bytes{} : later, U16(0)});
            qltest::TempFiles files;
            qltest::FilterHost host("lostheaven.qlf");
            ASSERT_EQ(host.importFile(files.write("car.4ds", model)), 3u);
            EXPECT_TRUE(host.prompts().messages().empty());
            const tObjectSet& set = host.scene().objects;
            ASSERT_EQ(set.count, 2);
            EXPECT_STREQ(set.objects[0].name, "A");
            EXPECT_EQ(set.objects[0].faces.count, 1);
            EXPECT_STREQ(set.objects[1].name, "D");
            EXPECT_EQ(set.objects[1].faces.count, 12);
            ASSERT_EQ(host.links().size(), 1u);
            EXPECT_EQ(host.links()[0].child, "D");
            EXPECT_EQ(host.links()[0].parent.value_or("-"), "A");
            EXPECT_FLOAT_EQ(set.objects[0].matrix.m[0][0], foreignIsLast ? 1.0f : 2.0f);
        }
}

// A vertex record duplicated in place: the level keeps its vertex count, and
// the first byte of the copy is taken for its group count, 0.  The mesh
// would come in without faces: the frame list ends before it, and a message
// says so (or, with no frame before it, the file is refused).
TEST(LostHeavenImport, AMeshLevelWithoutFacesEndsTheListWithAMessage) {
    const Bytes first = Cat({MeshHead(0, {}, "A", ""), U8s({0, 0, 1}), TriangleLevel(0, 1, 1)});
    const Bytes second = Cat({MeshHead(1, {}, "B", ""), U8s({0, 0, 1}), TriangleLevel(0, 1, 1)});
    auto lastVertexDuplicated = [](Bytes mesh) {
        const auto groups = mesh.end() - 11;  // group count, face count, one face, material
        const Bytes vertex(groups - 32, groups);
        mesh.insert(groups, vertex.begin(), vertex.end());
        return mesh;
    };
    {
        const Bytes model = Cat({Header(1), Material({}), U16(2), first, lastVertexDuplicated(second), U16(0)});
        qltest::TempFiles files;
        qltest::FilterHost host("lostheaven.qlf");
        ASSERT_EQ(host.importFile(files.write("car.4ds", model)), 3u);
        ASSERT_EQ(host.scene().objects.count, 1);
        EXPECT_STREQ(host.scene().objects.objects[0].name, "A");
        EXPECT_EQ(host.scene().objects.objects[0].faces.count, 1);
        EXPECT_EQ(host.prompts().texts(),
                  std::vector<std::string>{"Error importing/exporting file: The frames from a damaged one on were left "
                                           "out\nPossible caused by: frame 2, B, has a level of detail with vertices "
                                           "but no faces"});
    }
    const Bytes model = Cat({Header(1), Material({}), U16(1), lastVertexDuplicated(first), U16(0)});
    qltest::TempFiles files;
    qltest::FilterHost host("lostheaven.qlf");
    EXPECT_EQ(host.importFile(files.write("car.4ds", model)), 0u);
    EXPECT_EQ(host.scene().objects.count, 0);
    EXPECT_EQ(host.scene().engine.materials.count(), 0);
    EXPECT_EQ(
        host.prompts().texts(),
        std::vector<std::string>{"Error importing/exporting file: Can't read file\nPossible caused by: the file is "
                                 "damaged: frame 1, A, has a level of detail with vertices but no faces"});
}

// A count set to 0 leaves a level of no vertices and no faces: it becomes no
// object.  Its frame keeps its place: a frame under it comes in placed by
// it, at the top level, and a copy of it is left out as well.  One message
// names what was left out, also beside the note of a frame list cut short.
TEST(LostHeavenImport, LevelsWithoutFacesAreLeftOutAndNamedInOneMessage) {
    const Bytes emptyLevel = Cat({F32(0), U16(0), U8s({0})});
    Transform up;
    up.position[1] = 2;
    const Bytes frames =
        Cat({MeshHead(0, {}, "A", ""), U8s({0, 0, 3}), TriangleLevel(2000, 1, 1), emptyLevel, TriangleLevel(0, 3, 1),
             MeshHead(0, up, "E", ""), U8s({0, 0, 1}), emptyLevel, MeshHead(2, up, "UNDER", ""), U8s({0, 0, 1}),
             TriangleLevel(0, 1, 1), MeshHead(0, {}, "COPY", ""), U8s({2, 0})});
    const Bytes cut = Cat({MeshHead(0, {}, "B", ""), U8s({0, 0, 1}), F32(0), U16(1), Bytes(32, 0), U8s({0})});
    const struct Case {
        bool cutShort;
        const char* message;
    } cases[] = {
        {false,
         "Error importing/exporting file: Meshes without faces were left out\nPossible caused by: A:1, E, COPY have "
         "no faces and were left out"},
        {true,
         "Error importing/exporting file: The frames from a damaged one on were left out\nPossible caused by: frame "
         "5, B, has a level of detail with vertices but no faces; A:1, E, COPY have no faces and were left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutShort ? "cut short" : "whole");
        const Bytes model =
            Cat({Header(1), Material({}), U16(c.cutShort ? 5 : 4), frames, c.cutShort ? cut : Bytes{}, U16(0)});
        qltest::TempFiles files;
        qltest::FilterHost host("lostheaven.qlf");
        ASSERT_EQ(host.importFile(files.write("car.4ds", model)), 3u);
        EXPECT_EQ(host.prompts().texts(), std::vector<std::string>{c.message});
        const tObjectSet& set = host.scene().objects;
        ASSERT_EQ(set.count, 3);
        const char* names[] = {"A", "A:2", "UNDER"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_STREQ(set.objects[i].name, names[i]);
            EXPECT_EQ(set.objects[i].faces.count, 1) << names[i];
        }
        EXPECT_EQ(set.objects[1].Hidden(), 1);
        // UNDER: 2 up from E, which is 2 up from the origin.
        EXPECT_EQ(GetMatrixPosition(set.objects[2].matrix), (tPOINT{0, 4, 0}));
        EXPECT_EQ(Position(set.objects[2], 1), (tPOINT{0, 5, 0}));
        for (const auto& link : host.links()) EXPECT_FALSE(link.parent) << link.child;
    }
}
