// The BIN filter: exact bytes of a small scene, the reader's blocks and
// checks, round trips of positions and colours, damaged files, the exports.
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include "dravel/math.h"
#include "rawmesh/bin_reader.h"
#include "rawmesh/scene_adapter.h"
#include "rawmesh_fixture.h"
#include "sdk/requests.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"

using qltest::Bytes;
using qltest::Cat;
using qltest::U32;
using Files = qltest::TempFiles;

using namespace rawmeshtest;

namespace {}  // namespace

TEST(BinFormat, ExportWritesTheLayoutsBytesInBothGenerations) {
    for (bool mtm1 : {false, true}) {
        qltest::FilterHost host("rawmesh.qlf");
        AddTwoFaceScene(host.scene());
        Files files;
        EXPECT_EQ(Export(host, files, mtm1 ? IDYES : IDNO), TwoFaceSceneFile(mtm1)) << mtm1;
        const auto& question = host.prompts().messages()[0];
        EXPECT_EQ(question.text, "Force exporting in MTM1 format instead MTM2 format?");
        EXPECT_EQ(question.caption, "Exporting");
        EXPECT_EQ(question.style & MB_TYPEMASK, MB_YESNO);
        EXPECT_FALSE(host.scene().objects.objects[0].Selected());
    }
}

TEST(BinFormat, ImportReadsEveryBlockKind) {
    const Bytes file =
        Cat({Head({1000, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 2000}, 4), Words({3, 0, 4}),
             Ints({0, 65535, 0, 0, 65535, 0, 65535, 0, 0, 0, 0, -65535}),
             Words({10, 0x336699AA, 23, 7, 8, 25, 3, 0, 0, 0, 0, 0, 1, 2}), Words({13, 0}), Name16("nothere.RAW"),
             Words({17, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0x1000005, 0, 2, 0x800000, 0, 3, 0, 0}),
             Words({24, 3, 0, 0, 0, 0, 3, 0, 0, 2, 0, 0, 1, 0, 0}), U32(0)});
    qltest::FilterHost host("rawmesh.qlf");
    Files files;
    InFolder here(files.path(""));
    ASSERT_EQ(host.importFile(files.write("in.bin", file)), kImported)
        << (host.prompts().messages().empty() ? "" : host.prompts().messages()[0].text);
    // The texture had no raw image: its message, and the material all the same.
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("nothere.RAW"), std::string::npos);
    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 1);
    const tObject& o = set.objects[0];
    EXPECT_STREQ(o.name, "in.bin");
    ASSERT_EQ(o.vertices.count, 4);
    EXPECT_EQ(o.vertices.items[0].position.x, -(1000.0f * 0.001f));
    EXPECT_EQ(o.vertices.items[3].position.z, 2000.0f * 0.001f);
    EXPECT_EQ(o.vertices.items[2].normal.x, -(65535.0f * std::bit_cast<float>(0x37800080u)));
    ASSERT_EQ(o.faces.count, 4);
    // Reverse file order: the flagged triangle, the quad's (c0, c2, c3), its
    // (c0, c1, c2), the colour triangle.
    const tFace* f = o.faces.items;
    EXPECT_EQ(f[0].renderFlags, 0x80u);
    EXPECT_EQ(f[0].vertexIndex[0], 3);
    EXPECT_EQ(f[1].vertexIndex[2], 3);
    EXPECT_EQ(f[1].u[1], float(0x800000) * std::bit_cast<float>(0x33800001u));
    EXPECT_EQ(f[2].u[1], 5 * std::bit_cast<float>(0x33800001u));  // the upper byte is masked off
    EXPECT_EQ(f[2].renderFlags, 0u);
    EXPECT_EQ(f[3].u[2], 0);
    const tMaterials& m = host.scene().engine.materials;
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(f[3].materialIndex, 0);
    EXPECT_STREQ(m.records[0].name, "Colored material");
    EXPECT_EQ(m.records[0].material.diffuse.r, 0x33 / 255.0f);
    EXPECT_EQ(m.records[0].material.diffuse.a, 0xAA / 255.0f);
    EXPECT_EQ(f[0].materialIndex, 1);
    EXPECT_STREQ(m.records[1].name, "Textured material :nothere.RAW");
    EXPECT_EQ(m.records[1].textureIndex[TS_PRIMARY], NO_TEXTURE);
    EXPECT_EQ(m.records[1].alpha.kind, 3);
}

TEST(BinFormat, ColourBytesAndPositionsComeBackExactlyAndAColourMetAgainReusesItsMaterial) {
    for (int b = 0; b < 256; ++b) EXPECT_EQ(rawmesh::ByteOfChannel(rawmesh::ChannelOfByte(uint8_t(b))), b) << b;
    // A colour block read and written again keeps its word, alpha included;
    // the same colour met again reuses its material.
    const Bytes file =
        Cat({Head({0, 0, 0, 1000, 0, 0, 0, 0, 1000}, 3), Words({3, 0, 3}), Ints({0, 0, 0, 0, 0, 0, 0, 0, 0}),
             Words({10, 0x12345678, 25, 3, 0, 0, 0, 0, 0, 1, 2}), Words({10, 0x12345678, 10, 0x12345678}), U32(0)});
    Files files;
    {
        qltest::FilterHost host("rawmesh.qlf");
        ASSERT_EQ(host.importFile(files.write("in.bin", file)), kImported);
        EXPECT_EQ(host.scene().engine.materials.count(), 1);
        const Bytes out = Export(host, files, IDNO);
        const Bytes colour = Words({10, 0x12345678});
        EXPECT_NE(std::search(out.begin(), out.end(), colour.begin(), colour.end()), out.end());
    }
    // 1.2345 is written as 1234 and read back as 1.234.
    {
        qltest::FilterHost second("rawmesh.qlf");
        tObject point = qltest::MakeQuad("P");
        point.vertices.items[0].position = tPOINT{0, 1.2345f, 0};
        second.scene().objects.AddObject(&point);
        const Bytes written = Export(second, files, IDNO);
        EXPECT_EQ(Bytes(written.begin() + 24, written.begin() + 28), U32(1234));
    }
    qltest::FilterHost third("rawmesh.qlf");
    ASSERT_EQ(third.importFile(files.path("out.bin")), kImported);
    EXPECT_EQ(third.scene().objects.objects[0].vertices.items[0].position.y, 1234 * 0.001f);
}

TEST(BinFormat, ImportAndExportAgainGiveTheSameBytes) {
    Files files;
    InFolder here(files.path(""));
    files.write("TEX.raw", Bytes(256, 7));
    files.write("tex.ACT", Bytes(768, 9));
    const Bytes first = TwoFaceSceneFile(false);
    qltest::FilterHost host("rawmesh.qlf");
    ASSERT_EQ(host.importFile(files.write("a.bin", first)), kImported);
    EXPECT_TRUE(host.prompts().messages().empty());
    EXPECT_TRUE(std::filesystem::exists(files.path("tex.bmp")));
    // A flagged face of a colour material was written under tag 25: it reads
    // back without the flag.
    const tObject& o = host.scene().objects.objects[0];
    EXPECT_EQ(o.faces.items[0].renderFlags, 0x80u);
    EXPECT_EQ(o.faces.items[1].renderFlags, 0u);
    EXPECT_EQ(Export(host, files, IDNO), first);
}

TEST(BinFormat, EdgeCasesAndAnObjectWithoutFacesRefusedKeepingTheOlderFile) {
    Files files;
    tObject none("None");
    {
        // Vertices only: no object without faces; the one message says why.
        qltest::FilterHost host("rawmesh.qlf");
        EXPECT_EQ(host.importFile(files.write("v.bin", Head({0, 0, 0, 1000, 0, 0}, 2))), 0u);
        EXPECT_EQ(host.scene().objects.count, 0);
        ASSERT_EQ(host.prompts().messages().size(), 1u);
        EXPECT_EQ(host.prompts().messages()[0].text,
                  "Error importing/exporting file: Invalid BIN file\nPossible caused by: the mesh has no polygons; "
                  "nothing was added.");
    }
    {
        // An object without vertices (or faces) is refused with a message in
        // place of a file of the header alone: the older file stays.
        qltest::FilterHost empty("rawmesh.qlf");
        empty.scene().objects.AddObject(&none);
        qltest::SelectOnExport(empty, {.select = {0}});
        const Bytes older = Words({1, 2, 3});
        files.write("e.bin", older);
        EXPECT_EQ(empty.exportFile(files.path("e.bin")), 0u);
        EXPECT_EQ(files.read("e.bin"), older);
        ASSERT_EQ(empty.prompts().messages().size(), 1u);
        EXPECT_EQ(empty.prompts().messages()[0].text,
                  "Error importing/exporting file: Can not write the object\nPossible caused by: the object \"None\" "
                  "has no faces; nothing was written.");
    }
    // Nothing selected: nothing written.
    qltest::FilterHost unselected("rawmesh.qlf");
    unselected.scene().objects.AddObject(&none);
    EXPECT_EQ(unselected.exportFile(files.path("n.bin")), 0u);
    EXPECT_FALSE(std::filesystem::exists(files.path("n.bin")));
}

// Positions are fixed point: NaN or infinity has no value in the file, so
// the object holding one is refused by name and the older file stays.
TEST(BinFormat, ExportRefusesANumberThatIsNotFinite) {
    Files files;
    qltest::FilterHost host("rawmesh.qlf");
    tObject bad = qltest::MakeQuad("Bad");
    bad.vertices.items[2].position.z = std::numeric_limits<float>::quiet_NaN();
    host.scene().objects.AddObjectMove(std::move(bad));
    qltest::SelectOnExport(host, {.select = {0}});
    host.prompts().answer(IDNO);
    const Bytes older = Words({1, 2, 3});
    files.write("bad.bin", older);
    EXPECT_EQ(host.exportFile(files.path("bad.bin")), 0u);
    EXPECT_EQ(files.read("bad.bin"), older);
    ASSERT_EQ(host.prompts().messages().size(), 2u);  // the generation question, then the refusal
    EXPECT_EQ(host.prompts().messages()[1].text,
              "Error importing/exporting file: Can not write the object\nPossible caused by: the object \"Bad\" "
              "holds a number that is not finite (NaN or infinity)");
}

TEST(BinFormat, RawTextureNamesFitTheField) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"car.bmp", "car.RAW"},
                 {"dir\\x.y.tga", "x.RAW"},
                 {".hidden", ".hidden"},
                 {"noext", "noext"},
                 {"averyverylongname.bmp", "averyverylo.RAW"},
                 {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(rawmesh::RawTextureName(c.in), c.out) << c.in;
}

TEST(BinFormat, DamagedFilesAreRefusedWithOneMessage) {
    struct Case {
        const char* what;
        Bytes file;
        const char* why;
    } cases[] = {
        {"no magic", Words({21, 0}), "not the 3d-mesh BIN file"},
        {"vertices promised, not there", Head({0, 0, 0, 1, 1, 1}, 5), "vertex count"},
        {"normals of another count", Cat({Head({0, 0, 0}, 1), Words({3, 0, 2}), Ints({0, 0, 0, 0, 0, 0})}),
         "Amount of normals != amount of vertices"},
        {"an unknown block", Cat({Head({0, 0, 0}, 1), Words({10, 5, 99})}),
         " Unknown block found in BIN file at position 40"},
        {"a polygon of five corners", Cat({Head({0, 0, 0}, 1), Words({25, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0})}),
         "5 corners"},
        {"a corner beyond the vertices", Cat({Head({0, 0, 0}, 1), Words({25, 3, 0, 0, 0, 0, 0, 0, 1})}),
         "uses vertex 1 of 1"},
        {"a polygon cut short", Cat({Head({0, 0, 0}, 1), Words({17, 3, 0, 0, 0, 0, 0, 0})}), "truncated"},
        {"frames promised, not there", Cat({Head({0, 0, 0}, 1), Words({29, 0, 9, 0, 0, 0, 0})}), "frame count"},
    };
    for (const Case& c : cases) {
        qltest::FilterHost host("rawmesh.qlf");
        Files files;
        EXPECT_EQ(host.importFile(files.write("bad.bin", c.file)), 0u) << c.what;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.what;
        const auto& box = host.prompts().messages()[0];
        EXPECT_EQ(box.style, MB_ICONERROR) << c.what;
        EXPECT_EQ(box.text.rfind("Error importing/exporting file: Invalid BIN file\nPossible caused by: ", 0), 0u);
        EXPECT_NE(box.text.find(c.why), std::string::npos) << c.what << ": " << box.text;
        EXPECT_EQ(host.scene().objects.count, 0) << c.what;
        EXPECT_EQ(host.scene().engine.materials.count(), 0) << c.what;
    }
}

// A tag 0 ends the blocks: set in place of the first tag (or of the vertex
// count, so that the first vertex is read as the first tag), it would leave
// an object without faces while its polygons follow.  A file of vertices
// only, with zeros after its end, adds nothing and says so.
TEST(BinFormat, ATagZeroBeforeAnyPolygonWithBlocksAfterItIsDamage) {
    const Bytes good = TwoFaceSceneFile(false);
    const size_t vertexCount = 16, firstTag = 20 + 3 * 12;
    ASSERT_EQ(good[vertexCount], 3);
    ASSERT_EQ(good[firstTag], binmesh::kTagNormals);
    Bytes noNormalsTag = good, noVertexCount = good;
    noNormalsTag[firstTag] = 0;
    noVertexCount[vertexCount] = 0;
    for (const Bytes& file : {noNormalsTag, noVertexCount}) {
        qltest::FilterHost host("rawmesh.qlf");
        Files files;
        EXPECT_EQ(host.importFile(files.write("bad.bin", file)), 0u);
        ASSERT_EQ(host.prompts().messages().size(), 1u);
        EXPECT_EQ(host.prompts().messages()[0].text.rfind("Error importing/exporting file: Invalid BIN file\nPossible "
                                                          "caused by: the blocks end before the first polygon, though ",
                                                          0),
                  0u)
            << host.prompts().messages()[0].text;
        EXPECT_EQ(host.scene().objects.count, 0);
    }
    qltest::FilterHost host("rawmesh.qlf");
    Files files;
    EXPECT_EQ(host.importFile(files.write("v.bin", Cat({Head({0, 0, 0, 1000, 0, 0}, 2), Words({0, 0, 0})}))), 0u);
    EXPECT_EQ(host.scene().objects.count, 0);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Invalid BIN file\nPossible caused by: the mesh has no polygons; nothing "
              "was added.");
}

TEST(BinFormat, SweepRefusesDamageWithOneMessage) {
    qltest::FilterModule filter("rawmesh.qlf");
    Files folder;
    InFolder here(folder.path(""));
    // The blocks run until tag 0 or the end of the file, and a file of
    // vertices only adds nothing and says so: a prefix that ends before the
    // first polygon is such a file.
    const qltest::SweepResult r =
        // Blocks run to tag 0 or the end of the file: a cut where a block
        // ends is a whole file of fewer polygons.
        qltest::SweepImport(filter, TwoFaceSceneFile(false),
                            {.fileName = "m.bin", .mutations = 1500, .cutsMayBeWhole = true});
    EXPECT_TRUE(r.Clean()) << r.Report();
    EXPECT_GT(r.refused, 100u);
}
