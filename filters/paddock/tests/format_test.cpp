// Exact bytes: a small scene exported by each generation equals the file
// written out by hand from the layout tables; hand-made files read as the
// tables say.
#include "dravel/math.h"
#include "paddock/mts_reader.h"
#include "paddock/scene_adapter.h"
#include "paddock_fixture.h"

using namespace paddocktest;

namespace {

// The normal as stored in the file, with z mirrored; in the scene it is (0, 0, 1).
const std::array<float, 3> kNormal{0, 0, -1};
tPOINT Normal(tPOINT a, tPOINT b, tPOINT c) { return GetNormal(a, b, c); }

}  // namespace

TEST(PaddockFormat, SheetAs410MatchesTheLayout) {
    Files files;
    qltest::FilterHost host("paddock.qlf");
    const int m = Material(host.scene().engine, "Textured Material: WING", "wing.bmp");
    tObject sheet = Sheet("Wing", m);
    // For 4.10 this flag moves the pivot to the centre, so the expected vertices are offsets from
    // it. The corner (1, 2, 3) less (2, 3, 4) is (-1, -1, -1), and mirroring z gives (-1, -1, 1).
    sheet.SetFlag(AF_MISC1);  // pivot at the centre (2, 3, 4)
    host.scene().objects.AddObject(&sheet);
    ChooseOnExport(host, 0);
    EXPECT_EQ(host.exportFile(files.path("wing.mts")), 0x103u);
    EXPECT_TRUE(host.prompts().messages().empty());

    const Bytes material =
        Cat({Name("WING"), U32(0x48900000), F32s({1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0.5f, 0.5f, 0.5f, 0}), U16(2),
             U16(1), F32(1.0f), U32(1), Texture410("WING.BMP", 0, 0x100000, 4)});
    // Offsets count from the first header byte, so the name and material before it are left out.
    // Header and part record take 392 bytes and the two faces with their normals 104, which puts
    // the vertices at 496. Four vertices of 48 bytes lead to 688, where the indices start. The
    // list 0 2 1 1 3 2 has corners 1 and 2 of each face swapped.
    const Bytes expected = Cat(
        {Name("CUBE_MTS_4.10", 16), U32(1), material, Header(Generation::V410, 0x8000, 10000.0f, {2, 3, -4}, 1, 2),
         PartRecord(386, 0, 4, 496, 6, 688, 688), FaceRecord({0, 2, 1}, 0, 0), FaceRecord({1, 3, 2}, 0, 1),
         FaceNormal(Normal({1, 2, 3}, {3, 2, 3}, {1, 4, 5})), FaceNormal(Normal({3, 2, 3}, {1, 4, 5}, {3, 4, 5})),
         Vertex({-1, -1, 1}, kNormal, 0, -1), Vertex({1, -1, 1}, kNormal, 1, -1), Vertex({-1, 1, -1}, kNormal, 0, 0),
         Vertex({1, 1, -1}, kNormal, 1, 0), U16(0), U16(2), U16(1), U16(1), U16(3), U16(2)});
    EXPECT_EQ(files.read("wing.mts"), expected);
}

TEST(PaddockFormat, SheetAs401MatchesTheLayout) {
    Files files;
    qltest::FilterHost host("paddockold.qlf");
    const int m = Material(host.scene().engine, "Textured Material: WING", "wing.bmp");
    tObject sheet = Sheet("Wing", m);
    // In 4.01 the first flag keeps the pivot at the origin, so the expected positions are the
    // scene's with z negated. The second flag shows up twice in the bytes: as 0x400000 in the
    // header and as 0x1000 in the material.
    sheet.SetFlag(AF_MISC1 | AF_MISC2);  // fixed coordinates, steering wheel
    host.scene().objects.AddObject(&sheet);
    ChooseOnExport(host, 0);
    EXPECT_EQ(host.exportFile(files.path("wing.mts")), 0x103u);
    EXPECT_TRUE(host.prompts().messages().empty());

    const Bytes material = Cat({Name("WING"), U32(1), Name("WING.BMP"), U32(0), U32(0), U32(0x1000),
                                F32s({1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 10}), U32(0), U32(0),
                                F32s({1, 1}), U16(2), U16(1), U32(0), U32(0)});
    // Vertices start at 400 and end at 592, 80 zero bytes follow, and the indices begin at 672. In
    // the strip 0 2 1 1 2 3, the second face starts with the last number of the first, so no
    // joining numbers are needed. Windows 1 and 2 hold the 1 twice and give no triangle.
    const Bytes expected =
        Cat({U32(1), material, Header(Generation::V401, 0x400000, 10000.0f, {0, 0, 0}, 1, 2),
             PartRecord(386, 0, 4, 400, 6, 672, 592), FaceRecord({0, 2, 1}, 0, 0), FaceRecord({1, 3, 2}, 0, 1),
             FaceNormal(Normal({1, 2, 3}, {3, 2, 3}, {1, 4, 5})), FaceNormal(Normal({3, 2, 3}, {1, 4, 5}, {3, 4, 5})),
             Vertex({1, 2, -3}, kNormal, 0, -1), Vertex({3, 2, -3}, kNormal, 1, -1), Vertex({1, 4, -5}, kNormal, 0, 0),
             Vertex({3, 4, -5}, kNormal, 1, 0), Zeros(80), U16(0), U16(2), U16(1), U16(1), U16(2), U16(3)});
    EXPECT_EQ(files.read("wing.mts"), expected);
}

// An animated 4.10 texture record and a strip: WHEEL with frames 3, 2, 1,
// 0 names wheel03.bmp and TYRE[4-]; the strip 0 1 2 2 3 4 gives the faces
// of windows 0 (turned round) and 3 (kept).
TEST(PaddockFormat, AnimatedTextureAndStripRead) {
    // The two counts of 4 are followed by the frame order 3 2 1 0. Import takes the last frame, 4
    // - 1 = 3, for the texture name and reads the falling order as "-".
    const Bytes texture = Cat({Name("WHEEL"), U32(0), U32(1), U32(4), U32(4), U32(3), U32(2), U32(1), U32(0), U32(262),
                               F32(1.0f), U32(0x100000), U32(4), Zeros(16), F32s({1, 1}), U32(0)});
    // Guards the hand-made record itself: 92 fixed bytes and 4 for each entry of the frame order.
    // A wrong length here would shift all that follows.
    EXPECT_EQ(texture.size(), 92u + 4 * 4);
    const Bytes material = Cat({Name("TYRE"), U32(0), Zeros(64), U16(2), U16(1), F32(1), U32(1), texture});
    Bytes vertices;
    for (int i = 0; i < 5; ++i) vertices = Cat({vertices, Vertex({float(i), float(i % 2), 0}, {0, 1, 0}, 0, -1)});
    // The 328 header bytes and the 64 of one part record. There are no face records, so the
    // vertices follow directly, and five of them at 48 bytes put the strip at data + 240.
    const uint32_t data = 328 + 64;
    const Bytes file =
        Cat({Name("CUBE_MTS_4.10", 16), U32(1), material, Header(Generation::V410, 0, 1, {0, 0, 0}, 1, 0),
             PartRecord(386, 0, 5, data, 6, data + 240, data + 240), vertices, U16(0), U16(1), U16(2), U16(2), U16(3),
             U16(4)});
    Files files;
    qltest::FilterHost host("paddock.qlf");
    EXPECT_EQ(host.importFile(files.write("tyre.mts", file)), 1u);
    EXPECT_TRUE(host.prompts().messages().empty());
    ASSERT_EQ(host.scene().objects.count, 1);
    const tObject& o = host.scene().objects.objects[0];
    EXPECT_STREQ(o.name, "tyre");
    ASSERT_EQ(o.faces.count, 2);
    // Window 0 is at an even place, so 0 1 2 becomes the face 0 2 1. Windows 1 and 2, which are 1
    // 2 2 and 2 2 3, repeat a number and drop out, leaving window 3 as the second face.
    EXPECT_EQ(o.faces.items[0].vertexIndex[1], 2);
    EXPECT_EQ(o.faces.items[0].vertexIndex[2], 1);
    EXPECT_EQ(o.faces.items[1].vertexIndex[0], 2);
    EXPECT_EQ(o.faces.items[1].vertexIndex[1], 3);
    // The stored v is -1, and import adds 1.
    EXPECT_FLOAT_EQ(o.faces.items[0].v[0], 0.0f);
    const tMaterialRecord* r = host.scene().engine.materials.Get(o.faces.items[0].materialIndex);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->name, "Textured Material: TYRE[4-]");
    EXPECT_STREQ(host.scene().engine.materials.textures.GetName(r->textureIndex[0]), "wheel03.bmp");
    // The pivot is at the origin, and for 4.10 import sets none of these flags unless it lies
    // elsewhere.
    EXPECT_EQ(o.flags & (AF_MISC1 | AF_MISC2 | AF_MISC3), 0u);
    // The same file again: its material is found by its whole name.
    const int materials = host.scene().engine.materials.count();
    EXPECT_EQ(host.importFile(files.path("tyre.mts")), 1u);
    EXPECT_EQ(host.scene().engine.materials.count(), materials);
}

// A strip whose every window repeats a number gives no face: the file adds
// no object and no material, and its one message says why.
TEST(PaddockFormat, ModelWithoutFacesIsLeftOutWithAMessage) {
    const Bytes texture = Cat({Name("WHEEL"), U32(0), U32(1), U32(4), U32(4), U32(3), U32(2), U32(1), U32(0), U32(262),
                               F32(1.0f), U32(0x100000), U32(4), Zeros(16), F32s({1, 1}), U32(0)});
    const Bytes material = Cat({Name("TYRE"), U32(0), Zeros(64), U16(2), U16(1), F32(1), U32(1), texture});
    Bytes vertices;
    for (int i = 0; i < 5; ++i) vertices = Cat({vertices, Vertex({float(i), float(i % 2), 0}, {0, 1, 0}, 0, -1)});
    const uint32_t data = 328 + 64;
    // The header flags are 0, so the six numbers are read as a strip. Its windows 0 1 1, 1 1 2, 1
    // 2 2 and 2 2 3 each hold a number twice.
    const Bytes file =
        Cat({Name("CUBE_MTS_4.10", 16), U32(1), material, Header(Generation::V410, 0, 1, {0, 0, 0}, 1, 0),
             PartRecord(386, 0, 5, data, 6, data + 240, data + 240), vertices, U16(0), U16(1), U16(1), U16(2), U16(2),
             U16(3)});
    Files files;
    qltest::FilterHost host("paddock.qlf");
    // The import still returns 1; that nothing was added shows in the two counts and the message.
    EXPECT_EQ(host.importFile(files.write("tyre.mts", file)), 1u);
    EXPECT_EQ(host.scene().objects.count, 0);
    EXPECT_EQ(host.scene().engine.materials.count(), 0);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: can not read the specified file.\nPossible caused by: the model of "
              "tyre.mts has no faces; it was left out.");
}

// Material names as records: the mark, the kept text, the animation suffix.
TEST(PaddockFormat, MaterialNamesAreCleaned) {
    // Each case fixes one rule. The second has its last blank before the bracket, so no name is
    // left. The fourth keeps "(R)" because 4.01 looks for "(T)". The last needs the mark cut
    // before the bracket is read.
    struct Case {
        const char* scene;
        Generation g;
        const char* name;
        bool marked;
        int frames;
        bool descending;
    } cases[] = {
        {"Tyres: TYRE[4-]", Generation::V410, "TYRE", false, 4, true},
        {"TYRE [4-]", Generation::V410, "", false, 4, true},
        {"Textured Material: glass.bmp(R)", Generation::V410, "GLASS", true, 0, false},
        {"Textured Material: glass(R)", Generation::V401, "GLASS(R)", false, 0, false},
        {"Textured Material: LCD[8](T)", Generation::V401, "LCD", true, 8, false},
    };
    for (const Case& c : cases) {
        const paddock::CleanName n = paddock::CleanMaterialName(c.scene, c.g);
        EXPECT_EQ(n.name, c.name) << c.scene;
        EXPECT_EQ(n.marked, c.marked) << c.scene;
        EXPECT_EQ(n.frames, c.frames) << c.scene;
        EXPECT_EQ(n.descending, c.descending) << c.scene;
    }
}

// A material is used again only when its whole name is already there: a
// longer name holding it is another material.
TEST(PaddockFormat, MaterialsAreReusedByWholeNamesOnly) {
    for (Generation g : {Generation::V410, Generation::V401}) {
        Files files;
        qltest::FilterHost host(FilterFile(g));
        CDirect3D& engine = host.scene().engine;
        const int wing = Material(engine, "Textured Material: WING", "wing.bmp");
        tObject sheet = Sheet("Wing", wing);
        sheet.SetFlag(AF_MISC1);
        host.scene().objects.AddObject(&sheet);
        ChooseOnExport(host, 0);
        host.exportFile(files.path("wing.mts"));
        // Clears the exported material so that the import has to create it anew. WINGLET then
        // takes index 0 as the near match that contains the wanted name, and WING must arrive as
        // index 1.
        engine.materials.DeleteAll();
        Material(engine, "Textured Material: WINGLET", "wing.bmp");
        ASSERT_EQ(host.importFile(files.path("wing.mts")), 1u);
        ASSERT_EQ(engine.materials.count(), 2);
        EXPECT_STREQ(engine.materials.GetMaterialName(1), "Textured Material: WING");
        // Object 0 is the sheet that was exported, so the first import is object 1 and the second
        // object 2. Both must point to material 1, with the count still at 2.
        EXPECT_EQ(host.scene().objects.objects[1].faces.items[0].materialIndex, 1);
        ASSERT_EQ(host.importFile(files.path("wing.mts")), 1u);
        EXPECT_EQ(engine.materials.count(), 2);
        EXPECT_EQ(host.scene().objects.objects[2].faces.items[0].materialIndex, 1);
    }
}
