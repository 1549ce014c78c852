// The gp4 filter: exact bytes of a small scene, the reader's edge cases,
// round trips, damaged files and the exports.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <random>

#include "dravel/math.h"
#include "gp4_fixture.h"
#include "pitwall/gp4_reader.h"
#include "pitwall/gp4_writer.h"
#include "pitwall/scene_adapter.h"
#include "support/filter_sweep.h"
#include "support/write_failures.h"

using namespace gp4test;

namespace {

// One triangle "Tri" placed at (1, 2, 3) with a textured material.
void AddTriangleScene(qltest::FilterScene& scene) {
    // Colour, names, corners and position here must stay in step with TriangleSceneFile, which the
    // export is compared with byte for byte.
    qltest::AddMaterial(scene.engine, "Paint", 0.25f, 0.5f, 0.75f, 1.0f, "paint.tga");
    tObject tri("Tri");
    tri.vertices.AddVertex(tPOINT{0, 0, 0}, tPOINT{0, 1, 0});
    tri.vertices.AddVertex(tPOINT{2, 0, 0}, tPOINT{0, 1, 0});
    tri.vertices.AddVertex(tPOINT{0, 0, 4}, tPOINT{0, 1, 0});
    tFace face;
    face.MakeFace(0, 1, 2);
    // Corner 1 has u 1 and corner 2 has v 1, so a swap of u and v or a missing 1 - v shows up in
    // the file.
    const float us[3] = {0, 1, 0}, vs[3] = {0, 0, 1};
    for (int c = 0; c < 3; ++c) {
        face.u[c] = us[c];
        face.v[c] = vs[c];
    }
    tri.faces.AddFace(face);
    // The position goes into the matrix alone and the vertices stay as given: the expected file
    // has -1, 2, 3 in the object record, while its vertices still run from 0 to -2 in x.
    SetMatrixPosition(tri.matrix, tPOINT{1, 2, 3});
    scene.objects.AddObject(&tri);
}

// A small block of one object "Car" over a square of two triangles: the
// vertex form, the index records and the groups given.
Bytes SquareFile(int version, uint32_t format, const Bytes& records, uint32_t recordCount, const Bytes& groups,
                 uint32_t groupCount, uint32_t word3 = 71) {
    // Format 3 means 56-byte vertices and seven-word index records; the other form has 40-byte
    // vertices and five-word records. The caller must pass records of the matching form, as
    // nothing here checks it.
    const bool longForm = format == 3;
    auto vertex = [&](float x, float z, float u, float v) {
        // The light-map coordinates are 9, a value no other coordinate of the square has, so a
        // test can tell that they were read and not filled in as zero.
        return longForm ? Vertex({x, 0, z, 0, 1, 0}, {u, v, 9, 9, 9, 9}) : Vertex({x, 0, z, 0, 1, 0}, {u, v});
    };
    const Bytes vertices = Cat({vertex(0, 0, 0, 0), vertex(1, 0, 1, 0), vertex(1, 1, 1, 1), vertex(0, 1, 0, 1)});
    // The triangles share vertices 0 and 2. Each one is three indices and a float, 16 bytes.
    const Bytes triangles = Cat({Words({0, 1, 2}), F32(0), Words({0, 2, 3}), F32(0)});
    const Bytes box = Cat({Vec(0, 0, 0), Vec(1, 0, 1)});
    // Version 4 has 32 bytes under tag 42 where the later versions have 36; with the wrong length
    // the reader would look for tag 43 at the wrong place.
    const Bytes material = Cat({Quoted("M"), U32(42), Bytes(version == 4 ? 32 : 36, 0), Words({43, 0, 51})});
    // Object 0 is "Car" at x 5 and object 1 is "Wheel" at y 7; texture 0 is "CAR.TEX" and texture
    // 1 is "rim.bmp". The differing positions let a test see which object's record a position came
    // from.
    return Cat(
        {Header(version), U32(23),
         List(2, Cat({ObjectRecord("Car", 5, 0, 0, 1, box, version), ObjectRecord("Wheel", 0, 7, 0, 1, box, version)})),
         EmptyLists(), TextureList({"CAR.TEX", "rim.bmp"}), U32(2), List(1, material),
         MeshBlock(2, 4, vertices, triangles, records, recordCount, groups, groupCount, word3, format)});
}

Bytes Record(uint32_t first, uint32_t count, uint32_t texture, bool longForm = true) {
    // The third word, the record's object, is 0 in both forms, so a record names "Car" even when
    // its group names "Wheel". The short form lacks the two light-map words.
    return longForm ? Words({first, count, 0, 0, texture, 0, 0}) : Words({first, count, 0, 0, texture});
}

}  // namespace

TEST(Gp4Format, ExportWritesTheLayoutsBytes) {
    qltest::FilterHost host("pitwall.qlf");
    AddTriangleScene(host.scene());
    Files files;
    ASSERT_EQ(host.exportFile(files.path("car.gp4")), kDone);
    EXPECT_TRUE(host.prompts().messages().empty());
    // Whole-file equality also covers the signs of zeros and the order of the tags, which a
    // comparison of the values read back would let through.
    EXPECT_EQ(files.read("car.gp4"), TriangleSceneFile());
}

TEST(Gp4Format, ImportBuildsTheObjectAndOneMaterialPerTexture) {
    qltest::FilterHost host("pitwall.qlf");
    Files files;
    ASSERT_EQ(host.importFile(files.write("car.gp4", TriangleSceneFile())), kDone);
    EXPECT_TRUE(host.prompts().messages().empty());
    const CDirect3D& engine = host.scene().engine;
    // The triangle uses one texture, but the file lists three, and each listed name gets a
    // material. The names come from the textures, so the file's own material name "Paint" does not
    // appear.
    ASSERT_EQ(engine.materials.count(), 3);
    const char* names[] = {"paint.tga", "CARLIGHTMAPCH2.TGA", "CARLIGHTMAPCH3.TGA"};
    for (int i = 0; i < 3; ++i) {
        const tMaterialRecord* m = engine.materials.Get(i);
        EXPECT_STREQ(m->name, names[i]);
        EXPECT_STREQ(engine.materials.textures.GetName(m->textureIndex[TS_PRIMARY]), names[i]);
        EXPECT_STREQ(engine.materials.textures.GetName(m->textureIndex[TS_REFLECTION]), "chrome.bmp");
        EXPECT_EQ(m->material.power, 80);
        EXPECT_EQ(engine.materials.GetInfo(i).flags, 3u);
    }
    ASSERT_EQ(host.scene().objects.count, 1);
    const tObject& tri = host.scene().objects.objects[0];
    EXPECT_STREQ(tri.name, "Tri");
    // The file holds x as -1 and the import negates it back to 1; y and z pass unchanged.
    EXPECT_EQ(GetMatrixPosition(tri.matrix).x, 1);
    EXPECT_EQ(GetMatrixPosition(tri.matrix).z, 3);
    ASSERT_EQ(tri.vertices.count, 3);
    EXPECT_EQ(tri.vertices.items[1].position.x, 2);
    EXPECT_EQ(tri.vertices.items[2].position.z, 4);
    EXPECT_EQ(tri.vertices.items[1].normal.y, 1);
    ASSERT_EQ(tri.faces.count, 1);
    const tFace& f = tri.faces.items[0];
    EXPECT_EQ(f.materialIndex, 0);
    EXPECT_EQ(f.u[1], 1);
    // Corner 2 has v 0 in the file and so 1 - 0 = 1 in the scene; corner 0 has 1 there and becomes
    // 0.
    EXPECT_EQ(f.v[2], 1);
    EXPECT_EQ(f.v[0], 0);
}

TEST(Gp4Format, ImportAndExportAgainKeepTheSceneAndTheBytes) {
    Files files;
    Bytes first;
    {
        // The first export is not compared with the fixture: the import names the materials after
        // their textures, so "Paint" is written back as "paint.tga". From then on the names no
        // longer change, which is why the second export must equal the first.
        qltest::FilterHost host("pitwall.qlf");
        ASSERT_EQ(host.importFile(files.write("a.gp4", TriangleSceneFile())), kDone);
        ASSERT_EQ(host.exportFile(files.path("b.gp4")), kDone);
        first = files.read("b.gp4");
    }
    qltest::FilterHost host("pitwall.qlf");
    ASSERT_EQ(host.importFile(files.path("b.gp4")), kDone);
    ASSERT_EQ(host.scene().objects.count, 1);
    const tObject& tri = host.scene().objects.objects[0];
    EXPECT_STREQ(tri.name, "Tri");
    EXPECT_EQ(tri.vertices.items[1].position.x, 2);
    EXPECT_EQ(tri.vertices.items[2].position.z, 4);
    EXPECT_EQ(GetMatrixPosition(tri.matrix).y, 2);
    EXPECT_EQ(tri.faces.items[0].u[1], 1);
    EXPECT_EQ(tri.faces.items[0].v[2], 1);
    ASSERT_EQ(host.exportFile(files.path("c.gp4")), kDone);
    // Two passes through import and export must give the same bytes, so nothing may drift, such as
    // a sign of zero or the order of textures.
    EXPECT_EQ(files.read("c.gp4"), first);
    EXPECT_TRUE(host.prompts().messages().empty());
}

TEST(Gp4Format, ReaderEdgeCases) {
    // Version 4 files hold 32 bytes under tag 42, 40-byte vertices read with
    // light-map UVs of zero.
    const Bytes v4 = SquareFile(4, 0, Record(0, 2, 0, false), 1, Words({0, 1, 0}), 1);
    gp4::ReadResult read = gp4::ReadGp4File(v4);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.file.materials.size(), 1u);
    EXPECT_EQ(read.file.materials[0].block42.size(), 32u);
    ASSERT_EQ(read.file.blocks.size(), 1u);
    // Vertex 2 is the corner with u and v 1. Its v is still 1 here, because the reader keeps the
    // file's values and the flip to 1 - v belongs to the step from file to scene.
    EXPECT_EQ(read.file.blocks[0].vertices[2].uv[0][1], 1);
    EXPECT_EQ(read.file.blocks[0].vertices[2].uv[2][0], 0);
    EXPECT_EQ(read.file.blocks[0].vertices[2].uv[1][1], 0);
    // Version 5 already has 36 bytes under tag 42, so the shorter length is tied to version 4. The
    // 9 below is the light-map value SquareFile puts into long vertices.
    read = gp4::ReadGp4File(SquareFile(5, 3, Record(0, 2, 0), 1, Words({0, 1, 0}), 1));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.file.materials[0].block42.size(), 36u);
    EXPECT_EQ(read.file.blocks[0].vertices[2].uv[2][0], 9);
}

// A group is an object number, a record count and that many record numbers: 0, 1, 0, 1, 1, 1 is
// "Car" with record 0 and "Wheel" with record 1. Each object takes copies of the vertices its
// triangles use, so the shared vertices 0 and 2 are held twice and both objects count 3.
TEST(Gp4Format, GroupsBecomeObjectsWithTheirOwnVertices) {
    struct Case {
        const char* what;
        Bytes file;
        std::vector<std::string> names;
        std::vector<int> vertices;
    } cases[] = {
        {"two groups share two vertices",
         SquareFile(7, 3, Cat({Record(0, 1, 0), Record(1, 1, 1)}), 2, Words({0, 1, 0, 1, 1, 1}), 2),
         {"Car", "Wheel"},
         {3, 3}},
        {"a group without triangles yields nothing",
         SquareFile(7, 3, Cat({Record(0, 2, 0), Record(2, 0, 1)}), 2, Words({0, 1, 0, 1, 1, 1}), 2),
         {"Car"},
         {4}},
        {"records are taken in group order",
         SquareFile(7, 3, Cat({Record(0, 1, 0), Record(1, 1, 1)}), 2, Words({1, 2, 1, 0}), 1),
         {"Wheel"},
         {4}},
    };
    for (const Case& c : cases) {
        qltest::FilterHost host("pitwall.qlf");
        Files files;
        ASSERT_EQ(host.importFile(files.write("in.gp4", c.file)), kDone) << c.what;
        const tObjectSet& set = host.scene().objects;
        ASSERT_EQ(set.count, int(c.names.size())) << c.what;
        for (int i = 0; i < set.count; ++i) {
            EXPECT_EQ(set.objects[i].name, c.names[size_t(i)]) << c.what;
            EXPECT_EQ(set.objects[i].vertices.count, c.vertices[size_t(i)]) << c.what;
        }
    }
    // The third case: the record of texture 1 ("rim.bmp" -> "rim.tga") comes
    // first, its triangle (0, 2, 3) numbers vertices 0, 2, 3 as 0, 1, 2.
    qltest::FilterHost host("pitwall.qlf");
    // The third group is object 1 with two records, 1 and then 0, so the faces come in that order
    // and not in the order of the file's triangles.
    Files files;
    ASSERT_EQ(host.importFile(files.write("in.gp4", cases[2].file)), kDone);
    const tObject& wheel = host.scene().objects.objects[0];
    EXPECT_STREQ(host.scene().engine.materials.GetMaterialName(wheel.faces.items[0].materialIndex), "rim.tga");
    EXPECT_EQ(wheel.faces.items[0].vertexIndex[2], 2);
    // The second face is file triangle (0, 1, 2). Vertices 0 and 2 are already numbered 0 and 1,
    // and vertex 1 is new and gets 3, so the face becomes (0, 3, 1).
    EXPECT_EQ(wheel.faces.items[1].vertexIndex[1], 3);
    // Without bit 16 in the block's third word (71 has it clear), the position comes from the
    // object the group names: "Wheel" at y 7.
    EXPECT_EQ(GetMatrixPosition(wheel.matrix).y, 7);
}

TEST(Gp4Format, BitSixteenPlacesObjectsAtTheirMovedPosition) {
    // Group 0 names object 1 ("Wheel"); the move takes record 0's tag-56
    // position (5, 0, 0 in the file, -5 in the scene).
    const Bytes file = SquareFile(7, 3, Record(0, 2, 0), 1, Words({1, 1, 0}), 1, 71 | 0x10);
    qltest::FilterHost host("pitwall.qlf");
    Files files;
    ASSERT_EQ(host.importFile(files.write("in.gp4", file)), kDone);
    const tObject& o = host.scene().objects.objects[0];
    // The name still comes from the group's object while the position comes from the record's
    // object 0, so the two can differ on one scene object.
    EXPECT_STREQ(o.name, "Wheel");
    EXPECT_EQ(GetMatrixPosition(o.matrix).x, -5);
    // Vertex 1 has x 1 in the file, which mirrors to -1; the move then adds the position's -5 and
    // gives -6, so the vertices move together with the matrix.
    EXPECT_EQ(o.vertices.items[1].position.x, -1 - 5);
}

TEST(Gp4Format, TextureExtensionsAreReplacedWhole) {
    // The last dot decides: "x.y.tex" keeps "x.y". A dot before a slash is part of a folder name,
    // so "my.dir/wheel" counts as having no extension. A mixed-case one such as ".Bmp" gives the
    // lower-case form.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"CAR.TEX", "CAR.TGA"}, {"car.bmp", "car.tga"}, {"Rim.Bmp", "Rim.tga"},
                 {"a", "a.TGA"},         {"", ".TGA"},           {"my.dir/wheel", "my.dir/wheel.TGA"},
                 {"x.y.tex", "x.y.tga"}};
    for (const Case& c : cases) EXPECT_EQ(pitwall::TgaTextureName(c.in), c.out) << c.in;
}

TEST(Gp4Format, DamagedFilesAreRefusedWithOneMessage) {
    const Bytes good = SquareFile(7, 3, Record(0, 2, 0), 1, Words({0, 1, 0}), 1);
    auto square = [](const Bytes& records, const Bytes& groups, uint32_t groupCount = 1) {
        return SquareFile(7, 3, records, 1, groups, groupCount);
    };
    Bytes lyingObjects = good;
    // After the header come tag 23 and tag 17, 4 bytes each, and then the count, whose high byte
    // is at 8 + 3 = 11. The count of 2 turns into 0x7F000002, which the reader must refuse before
    // it makes room for that many.
    lyingObjects[size_t(Header().size()) + 11] = 0x7F;  // the object count's high byte
    const Bytes openQuote = Cat({Header(), U32(1), U32(17), U32(1), Bytes{'"', 'a', 'b'}});
    // Several cases go just past a limit: triangles 1 and 2 where 2 exist, so the last valid one
    // is 1; object 2 where the numbers are 0 and 1; record 1 where there is just record 0.
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"an object count beyond the bytes", lyingObjects},
        {"a quoted text without its closing quote", openQuote},
        {"a record beyond the triangles", square(Record(1, 2, 0), Words({0, 1, 0}))},
        {"a record naming a texture not listed", square(Record(0, 2, 5), Words({0, 1, 0}))},
        {"a group naming an object not listed", square(Record(0, 2, 0), Words({2, 1, 0}))},
        {"a group naming a record not there", square(Record(0, 2, 0), Words({0, 1, 1}))},
        {"a triangle naming a vertex not there",
         [&] {
             Bytes b = good;
             const Bytes find = Words({34, 10});  // before the triangles
             const auto at = std::search(b.begin(), b.end(), find.begin(), find.end());
             // The two tags found are 8 bytes, so this is the low byte of the first triangle's
             // first index. It becomes 9 where the block has 4 vertices.
             at[8] = 9;
             return b;
         }()},
        {"a group record count beyond the bytes", square(Record(0, 2, 0), Words({0, 0x10000000, 0}))},
        {"the vertices not closed by 34, 10", Cat({Header(), U32(40), Words({0, 0, 71, 3, 3, 3, 34, 11})})},
        {"a file that ends before its block", Cat({Header(), EmptyLists()})},
        {"no version tag", Bytes{'G', 'P', '4'}},
    };
    for (const Case& c : cases) {
        qltest::FilterHost host("pitwall.qlf");
        Files files;
        EXPECT_EQ(host.importFile(files.write("bad.gp4", c.file)), 0u) << c.what;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.what;
        EXPECT_EQ(host.prompts().messages()[0].caption, "Filter message:");
        EXPECT_EQ(host.prompts().messages()[0].style, MB_ICONHAND);
        // A refusal must leave the scene as it was, materials included, so the checks have to be
        // over before the first material is added.
        EXPECT_EQ(host.scene().objects.count, 0) << c.what;
        EXPECT_EQ(host.scene().engine.materials.count(), 0) << c.what;
    }
    qltest::FilterHost host("pitwall.qlf");
    Files files;
    EXPECT_EQ(host.importFile(files.write("bad.gp4", Bytes{'G', 'P', '4'})), 0u);
    // The loop checks caption and style; the full text is checked once, here, for the file without
    // a version tag.
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Can't read this file!\nPossible caused by: File is locked or has an "
              "invalid header.");
}

// A damaged list tag ends the stream (or closes a block) early and leaves
// no object: the file says it is damaged and adds nothing.  The file of an
// empty scene still imports as empty.
TEST(Gp4Format, ListTagDamageThatLosesEveryObjectIsReported) {
    const Bytes good = SquareFile(7, 3, Record(0, 2, 0), 1, Words({0, 1, 0}), 1);
    auto damaged = [&](std::initializer_list<uint32_t> before) {
        Bytes b = good;
        const Bytes find = Words(before);
        const auto at = std::search(b.begin(), b.end(), find.begin(), find.end());
        // ASSERT_NE would need a function that returns nothing, so the lambda uses EXPECT_NE and
        // the if keeps a failed search from writing past the end.
        EXPECT_NE(at, b.end());
        if (at != b.end()) at[long(find.size()) - 4] = 18;  // the list's 17
        return b;
    };
    const struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"the object list", damaged({23, 17})},     {"the texture list", damaged({52, 17, 0, 34, 1, 17})},
        {"the material list", damaged({2, 17, 1})}, {"the index record list", damaged({22, 17})},
        {"the group list", damaged({33, 17})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qltest::FilterHost host("pitwall.qlf");
        Files files;
        EXPECT_EQ(host.importFile(files.write("bad.gp4", c.file)), 0u);
        ASSERT_EQ(host.prompts().messages().size(), 1u);
        // rfind with position 0 looks at the start alone, so this tests for a prefix. The reason
        // after it may differ from case to case.
        EXPECT_EQ(host.prompts().messages()[0].text.rfind(
                      "Error importing/exporting file: Can't read this file!\nPossible caused by: ", 0),
                  0u)
            << host.prompts().messages()[0].text;
        EXPECT_EQ(host.scene().objects.count, 0);
        EXPECT_EQ(host.scene().engine.materials.count(), 0);
    }

    Files files;
    {
        // A file without objects is accepted when nothing in it is damaged, so the refusals above
        // cannot rest on the missing objects alone.
        qltest::FilterHost host("pitwall.qlf");
        ASSERT_EQ(host.exportFile(files.path("empty.gp4")), kDone);
    }
    qltest::FilterHost host("pitwall.qlf");
    EXPECT_EQ(host.importFile(files.path("empty.gp4")), kDone);
    EXPECT_TRUE(host.prompts().messages().empty());
    EXPECT_EQ(host.scene().objects.count, 0);
}

// Lists 59 and 52 are 12 bytes the reader passes over: a count other than
// 0 in them changes nothing.
TEST(Gp4Format, ListsFiftyNineAndFiftyTwoArePassedOverWhateverTheirCount) {
    const Bytes good = SquareFile(7, 3, Record(0, 2, 0), 1, Words({0, 1, 0}), 1);
    const Bytes lists = EmptyLists();
    const auto at = std::search(good.begin(), good.end(), lists.begin(), lists.end());
    ASSERT_NE(at, good.end());
    // An offset rather than the iterator is kept, because each case writes into its own copy of
    // the file.
    const size_t offset = size_t(at - good.begin());
    for (const Bytes& other : {Cat({U32(59), Words({17, 1, 34}), U32(52), Words({17, 0, 34})}),
                               Cat({U32(59), Words({17, 0, 34}), U32(52), Words({17, 5, 34})}),
                               Cat({U32(59), Words({0xFFFFFFFFu, 0xFFFFFFFFu, 0}), U32(52), Words({1, 2, 3})})}) {
        Bytes file = good;
        // Each replacement is as long as the original, 2 tags and 6 words or 32 bytes, so what
        // follows stays in place. The third one overwrites even the 17 and 34 of both lists, which
        // shows that those words are not looked at either.
        std::copy(other.begin(), other.end(), file.begin() + long(offset));
        qltest::FilterHost host("pitwall.qlf");
        Files files;
        EXPECT_EQ(host.importFile(files.write("lists.gp4", file)), kDone);
        EXPECT_TRUE(host.prompts().messages().empty());
        ASSERT_EQ(host.scene().objects.count, 1);
        EXPECT_STREQ(host.scene().objects.objects[0].name, "Car");
        EXPECT_EQ(host.scene().objects.objects[0].faces.count, 2);
        EXPECT_EQ(host.scene().objects.objects[0].vertices.count, 4);
    }
}

TEST(Gp4Format, UnknownTagsEndTheStreamAsSuccess) {
    // A record ends at a tag not its own; a section tag the format does not
    // know ends the reading.
    const Bytes file = Cat({Header(), U32(23), U32(17), U32(1), U32(24), Quoted("Lone"), Words({32, 0, 99})});
    // The reader is called directly because the host shows the scene alone, and an object that no
    // mesh block uses would not appear there.
    gp4::ReadResult read = gp4::ReadGp4File(file);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.file.objects.size(), 1u);
    EXPECT_EQ(read.file.objects[0].name, "Lone");
    EXPECT_TRUE(read.file.blocks.empty());
}

TEST(Gp4Format, SweepRefusesEveryPrefixAndDamage) {
    qltest::FilterModule filter("pitwall.qlf");
    const qltest::SweepResult r =
        qltest::SweepImport(filter, TriangleSceneFile(), {.fileName = "car.gp4", .mutations = 1500, .accepted = kDone});
    EXPECT_TRUE(r.Clean()) << r.Report();
    // A file of n bytes has n shorter prefixes, from 0 to n - 1 bytes, and each must be refused;
    // refused mutations can only raise the number.
    EXPECT_GE(r.refused, TriangleSceneFile().size());
}

TEST(Gp4Export, NumbersMaterialsTexturesAndVerticesInWritingOrder) {
    qltest::FilterScene scene;
    qltest::AddMaterial(scene.engine, "Zero", 1, 1, 1);               // 0, untextured
    qltest::AddMaterial(scene.engine, "One", 1, 1, 1, 1, "one.tga");  // 1
    qltest::AddMaterial(scene.engine, "Two", 1, 1, 1, 1, "two.tga");  // 2
    tObject a = qltest::MakeQuad("A", 2, 0);                          // faces of materials 2 and 0
    tObject b = qltest::MakeQuad("B", 1, 1);
    scene.objects.AddObject(&a);
    scene.objects.AddObject(&b);
    gp4::File file;
    std::string error;
    ASSERT_TRUE(pitwall::BuildGp4File(scene.objects, scene.engine, file, error)) << error;
    // File numbers follow first use, object by object and within an object by rising scene
    // material. A uses 0 and 2, then B uses 1, so scene materials 0, 2, 1 become file materials 0,
    // 1, 2, and "two.tga" comes before "one.tga". The light maps follow the scene's textures as 2
    // and 3.
    const gp4::MeshBlock& block = file.blocks.at(0);
    ASSERT_EQ(block.records.size(), 3u);
    // A: material 0 first (file material 0, no texture: texture 0), then 2.
    EXPECT_EQ(block.records[0].material, 0u);
    EXPECT_EQ(block.records[0].texture, 0u);
    EXPECT_EQ(block.records[1].material, 1u);
    EXPECT_EQ(block.records[1].texture, 0u);  // "two.tga" is the first numbered texture
    EXPECT_EQ(block.records[1].firstTriangle, 1u);
    EXPECT_EQ(block.records[2].object, 1u);
    EXPECT_EQ(block.records[2].texture, 1u);
    EXPECT_EQ(block.records[2].firstTriangle, 2u);
    EXPECT_EQ(block.records[2].lightMap1, 2u);
    EXPECT_EQ(block.records[2].lightMap2, 3u);
    EXPECT_EQ(file.textures,
              (std::vector<std::string>{"two.tga", "one.tga", "CARLIGHTMAPCH2.TEX", "CARLIGHTMAPCH3.TEX"}));
    ASSERT_EQ(file.materials.size(), 3u);
    EXPECT_EQ(file.materials[1].name, "Two");
    ASSERT_EQ(block.groups.size(), 2u);
    // There is one group per object, listing its records: A needs two for its two materials, while
    // B's two faces share one.
    EXPECT_EQ(block.groups[0].records, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(block.groups[1].records, (std::vector<uint32_t>{2}));
    // Each quad's two triangles share two vertices; B is A's twin at the
    // same place, so it reuses A's four.
    EXPECT_EQ(block.vertices.size(), 4u);
}

TEST(Gp4Export, SceneWithoutTexturesListsTheLightMapsAlone) {
    qltest::FilterScene scene;
    qltest::AddMaterial(scene.engine, "Plain", 1, 0, 0);
    tObject a = qltest::MakeQuad("A");
    scene.objects.AddObject(&a);
    gp4::File file;
    std::string error;
    ASSERT_TRUE(pitwall::BuildGp4File(scene.objects, scene.engine, file, error));
    EXPECT_EQ(file.textures, (std::vector<std::string>{"CARLIGHTMAPCH2.TEX", "CARLIGHTMAPCH3.TEX"}));
    // A record without a texture still says 0, which in this file is the first light map; the
    // record alone does not tell the two apart.
    EXPECT_EQ(file.blocks[0].records.at(0).texture, 0u);
    EXPECT_EQ(file.blocks[0].records.at(0).lightMap2, 1u);
    // A flat scene (no extent in y is fine; none in x gives light-map u 1).
    for (const gp4::Vertex& v : file.blocks[0].vertices) EXPECT_TRUE(std::isfinite(v.uv[2][0]));
}

// The 48 bytes of position, normal and texture coordinates by which the
// export tells vertices apart.
std::array<uint8_t, 48> VertexBytes(const gp4::Vertex& v) {
    // The numbers are gathered in an array first, so that other fields of the vertex stay out of
    // the key. Comparing bytes keeps 0 and -0 apart and lets a NaN match itself, neither of which
    // == on floats would do.
    const float f[12] = {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                         v.uv[0][0],   v.uv[0][1],   v.uv[1][0],   v.uv[1][1], v.uv[2][0], v.uv[2][1]};
    std::array<uint8_t, 48> bytes;
    std::memcpy(bytes.data(), f, sizeof f);
    return bytes;
}

// The mesh block by the plain rule: object after object, its materials in
// increasing order, each material's faces in face order, and every corner
// looked up by its vertex's bytes among all the vertices written before.
gp4::MeshBlock PlainMeshBlock(const tObjectSet& objects) {
    tPOINT hi, lo;
    objects.GetMaxMinPoints(&hi, &lo);
    auto light = [](float value, float min, float max) {
        // The coordinate runs backwards over the box: for 0 to 2, the value 0.5 gives 1 - 0.25 =
        // 0.75. An extent of zero, or one that is NaN, fails the test and gives 1 without
        // dividing.
        return max - min > 0 ? 1.0f - (value - min) / (max - min) : 1.0f;
    };
    gp4::MeshBlock block;
    // The map lives across objects and materials, so a vertex written for one object is reused by
    // a later one with the same 48 bytes.
    std::map<std::array<uint8_t, 48>, uint32_t> known;
    for (int i = 0; i < objects.count; ++i) {
        const tObject& o = objects.objects[i];
        std::vector<int> materials;
        for (int f = 0; f < o.faces.count; ++f) materials.push_back(o.faces.items[f].materialIndex);
        // Sorting and dropping repeats gives one record per material in use. A material of -1
        // sorts first and gets a record like the others.
        std::sort(materials.begin(), materials.end());
        materials.erase(std::unique(materials.begin(), materials.end()), materials.end());
        for (int material : materials) {
            gp4::IndexRecord record;
            // Taken before this material's faces are added, so it is the number of the first one.
            // The faces of a record must stay together, since a record holds just a start and a
            // count.
            record.firstTriangle = uint32_t(block.triangles.size());
            record.object = uint32_t(i);
            for (int f = 0; f < o.faces.count; ++f) {
                const tFace& face = o.faces.items[f];
                if (face.materialIndex != material) continue;
                gp4::Triangle tri;
                for (int c = 0; c < 3; ++c) {
                    const tNormalVertex& s = o.vertices.items[face.vertexIndex[c]];
                    gp4::Vertex v;
                    v.position = {-s.position.x, s.position.y, s.position.z};
                    v.normal = {-s.normal.x, s.normal.y, s.normal.z};
                    v.uv[0][0] = face.u[c];
                    v.uv[0][1] = 1.0f - face.v[c];
                    for (int k = 1; k < 3; ++k) {
                        // Both light-map sets get the same values, projected from the scene's x
                        // and z before x is negated for the file.
                        v.uv[k][0] = light(s.position.x, lo.x, hi.x);
                        v.uv[k][1] = light(s.position.z, lo.z, hi.z);
                    }
                    // The size is read before the push_back, so it is the index the vertex is
                    // about to get. When the bytes are already known, try_emplace leaves the entry
                    // alone and the older index is used.
                    auto [it, added] = known.try_emplace(VertexBytes(v), uint32_t(block.vertices.size()));
                    if (added) block.vertices.push_back(v);
                    tri.v[c] = it->second;
                }
                block.triangles.push_back(tri);
                ++record.triangleCount;
            }
            block.records.push_back(record);
        }
    }
    return block;
}

// Random scenes drawn from few values, so that vertices meet again within
// and across objects; values of the same number but other bytes (both zeros,
// NaNs of two payloads) are told apart.
struct RandomScenes {
    const char* name;
    std::vector<float> values;
    int rounds;
    unsigned objects, vertices, faces;  // at most (objects, vertices), below (faces)
    unsigned materials;                 // face materials from -1 to materials - 2
};

float FloatOfBits(uint32_t bits) {
    // Copying the bits keeps a NaN's payload: 0x7FC00000 and 0x7FC00001 are both NaN but differ in
    // their bytes, so they must give two file vertices.
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(Gp4Export, RandomScenesNumberVerticesAsByThePlainRule) {
    const RandomScenes cases[] = {
        {"small scenes", {0.0f, -0.0f, 0.5f, 1.0f, 2.0f}, 200, 3, 10, 16, 4},
        // Many texture coordinates per vertex: several times more file
        // vertices than scene vertices, past the room made for them.
        {"seams, NaNs and many materials",
         {0.0f, -0.0f, 0.25f, 1.0f, -3.0f, 1e30f, 1e-40f, INFINITY, FloatOfBits(0x7FC00000u), FloatOfBits(0x7FC00001u),
          FloatOfBits(0xFFC00000u)},
         12,
         4,
         400,
         3000,
         14},
    };
    // The fixed seed repeats the same scenes from run to run. The generator runs on through rounds
    // and cases, so a changed count or an added draw changes the scenes after it.
    std::mt19937 rng(4810);
    for (const RandomScenes& c : cases) {
        SCOPED_TRACE(c.name);
        auto pick = [&] { return c.values[rng() % c.values.size()]; };
        for (int round = 0; round < c.rounds; ++round) {
            SCOPED_TRACE(round);
            qltest::FilterScene scene;
            qltest::AddMaterial(scene.engine, "Zero", 1, 1, 1);
            qltest::AddMaterial(scene.engine, "One", 1, 1, 1, 1, "one.tga");
            // With 14 this adds materials 2 to 11, so 0 to 11 exist and faces draw from -1 to 12.
            // With 4 the loop adds nothing. Adding 2 to m instead of subtracting it from the
            // unsigned limit avoids a wrap for limits below 2.
            for (unsigned m = 2; m + 2 < c.materials; ++m)
                qltest::AddMaterial(scene.engine, ("M" + std::to_string(m)).c_str(), 1, 1, 1, 1,
                                    m % 3 ? nullptr : ("t" + std::to_string(m) + ".tga").c_str());
            const int objectCount = 1 + int(rng() % c.objects);
            for (int k = 0; k < objectCount; ++k) {
                tObject o(("Part" + std::to_string(k)).c_str());
                // At least one vertex, since the face corners are drawn modulo n. The number of
                // faces may be 0, and such an object gives no index record.
                const int n = 1 + int(rng() % c.vertices);
                for (int i = 0; i < n; ++i) o.vertices.AddVertex(tPOINT{pick(), pick(), pick()}, tPOINT{0, pick(), 1});
                const int faces = int(rng() % c.faces);
                for (int f = 0; f < faces; ++f) {
                    tFace face;
                    face.MakeFace(int(rng() % unsigned(n)), int(rng() % unsigned(n)), int(rng() % unsigned(n)));
                    for (int corner = 0; corner < 3; ++corner) {
                        // Texture coordinates are drawn per corner, so one scene vertex can become
                        // several file vertices, up to one for each corner that uses it.
                        face.u[corner] = pick();
                        face.v[corner] = pick();
                    }
                    face.materialIndex = int(rng() % c.materials) - 1;  // -1 and the last name no material
                    o.faces.AddFace(face);
                }
                scene.objects.AddObject(&o);
            }
            gp4::File file;
            std::string error;
            // BuildGp4File is called directly because an export through the host refuses numbers
            // that are not finite, and those are part of the second case.
            ASSERT_TRUE(pitwall::BuildGp4File(scene.objects, scene.engine, file, error)) << error;
            const gp4::MeshBlock plain = PlainMeshBlock(scene.objects);
            const gp4::MeshBlock& block = file.blocks.at(0);
            // The sizes are asserted first because the loop below indexes both lists by the plain
            // one's length.
            ASSERT_EQ(block.vertices.size(), plain.vertices.size());
            for (size_t i = 0; i < plain.vertices.size(); ++i)
                EXPECT_EQ(VertexBytes(block.vertices[i]), VertexBytes(plain.vertices[i])) << "vertex " << i;
            EXPECT_EQ(block.triangles, plain.triangles);
            ASSERT_EQ(block.records.size(), plain.records.size());
            for (size_t r = 0; r < plain.records.size(); ++r) {
                // Materials, textures and light maps are left out: PlainMeshBlock does not fill
                // them in.
                EXPECT_EQ(block.records[r].firstTriangle, plain.records[r].firstTriangle) << "record " << r;
                EXPECT_EQ(block.records[r].triangleCount, plain.records[r].triangleCount) << "record " << r;
                EXPECT_EQ(block.records[r].object, plain.records[r].object) << "record " << r;
            }
        }
    }
}

TEST(Gp4Export, NamesThatCannotBeQuotedAreRefused) {
    qltest::FilterHost host("pitwall.qlf");
    // A quote inside the name would end the quoted text early for a reader, as the format's texts
    // have no escape. The refusal must also leave no file behind.
    tObject a = qltest::MakeQuad("Say \"hi\"");
    host.scene().objects.AddObject(&a);
    Files files;
    EXPECT_EQ(host.exportFile(files.path("q.gp4")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_TRUE(files.names().empty());
}

// A NaN or infinity in a position, a normal or a texture coordinate is
// refused with one message naming the object; the older file stays whole.
TEST(Gp4Export, NumbersNotFiniteAreRefusedNamingTheObject) {
    struct Case {
        const char* what;
        // Each spoiled value sits in a different place (vertex 2, vertex 0, face 1), so a check of
        // the first vertex or face alone would not pass.
        void (*spoil)(tObject&);
    } cases[] = {
        {"a position", [](tObject& o) { o.vertices.items[2].position.x = INFINITY; }},
        {"a normal", [](tObject& o) { o.vertices.items[0].normal.y = NAN; }},
        {"a texture coordinate", [](tObject& o) { o.faces.items[1].u[0] = -INFINITY; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qltest::FilterHost host("pitwall.qlf");
        tObject body = qltest::MakeQuad("Body"), wing = qltest::MakeQuad("Wing");
        // Just the second object is spoiled, so the message has to name the object at fault and
        // not simply the first one.
        c.spoil(wing);
        host.scene().objects.AddObject(&body);
        host.scene().objects.AddObject(&wing);
        Files files;
        const std::string path = files.write("car.gp4", Bytes{7, 8, 9});
        EXPECT_EQ(host.exportFile(path), 0u);
        ASSERT_EQ(host.prompts().messages().size(), 1u);
        EXPECT_NE(host.prompts().texts()[0].find("the object \"Wing\" holds a number that is not finite"),
                  std::string::npos)
            << host.prompts().texts()[0];
        EXPECT_EQ(files.read("car.gp4"), (Bytes{7, 8, 9}));
        // One name means that no half-written or temporary file stays beside the older one.
        EXPECT_EQ(files.names().size(), 1u);
    }
}

TEST(Gp4Export, WriteFailuresKeepTheMessageAndAddTheSystemsReason) {
    qltest::FilterHost host("pitwall.qlf");
    // The scene is one that exports without complaint, as the byte test shows, so a failure here
    // comes from the writing and not from the scene.
    AddTriangleScene(host.scene());
    qltest::ExpectWriteFailuresReported(host.prompts(), "car.gp4", "interlocked or share violation",
                                        [&](const std::string& path) { return host.exportFile(path); });
}
