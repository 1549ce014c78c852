// testdrive.qlf through the filter kit: the bytes of small objects written
// out by hand from the format's header table, import, round trip, export's
// questions, the multiple-export entry and damaged files.
#include <gtest/gtest.h>

#include "dravel/file.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "platform/module.h"
#include "sdk/multiexport.h"
#include "sdk/requests.h"
#include "support/batchout_driver.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"
#include "support/write_failures.h"
#include "testdrive_fixture.h"

namespace {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;
using qltest::U32;
using Files = qltest::TempFiles;

using namespace testdrivetest;

constexpr const char* kFilter = "testdrive.qlf";
// Sets what the host answers when the export asks for an object, so it has to come before
// exportFile. An empty list stands for confirming with nothing chosen; IDCANCEL as the answer
// stands for a cancelled choice.
void Choose(qltest::FilterHost& host, std::vector<int> indices, int answer = 1) {
    qltest::SelectOnExport(
        host,
        {.select = std::move(indices), .answer = uintptr_t(answer), .prompt = "Select ONE object for exporting."});
}

}  // namespace

// The quad's shared corners are written once, in order of first use.
TEST(TestDriveFormat, QuadIsWrittenByteForByte) {
    Files files;
    qltest::FilterHost host(kFilter);
    tObject quad = qltest::MakeQuad("Quad");
    host.scene().objects.AddObject(&quad);
    Choose(host, {0});
    ASSERT_EQ(host.exportFile(files.path("quad.dat")), 256u);
    EXPECT_EQ(files.read("quad.dat"), QuadFile());
    // Finish unselects the object once the file is written.
    EXPECT_FALSE(host.scene().objects.objects[0].Selected());
    EXPECT_TRUE(host.prompts().messages().empty());

    // Corners that all differ: three records per face.
    for (int c = 0; c < 3; ++c) host.scene().objects.objects[0].faces.items[1].u[c] = 0.25f;
    // The first export unselected the object, so the choice is set up again.
    Choose(host, {0});
    ASSERT_EQ(host.exportFile(files.path("apart.dat")), 256u);
    // With u at 0.25 throughout, the second face no longer matches the first at their two shared
    // vertices, so 3 + 3 = 6 records are written: 300 bytes against the quad's 236.
    EXPECT_EQ(files.read("apart.dat").size(), 96u + 12u + 6u * 32u);
}

TEST(TestDriveFormat, ImportMakesOneObjectOfOneMaterial) {
    Files files;
    qltest::FilterHost host(kFilter);
    // The two dots in the name matter: the object's name ends at the first one, giving "car" and
    // not "car.body".
    EXPECT_EQ(host.importFile(files.write("car.body.dat", QuadFile())), 3u);
    EXPECT_TRUE(host.prompts().messages().empty());
    ASSERT_EQ(host.scene().objects.count, 1);
    const tObject& o = host.scene().objects.objects[0];
    EXPECT_STREQ(o.name, "car");
    ASSERT_EQ(o.vertices.count, 4);
    ASSERT_EQ(o.faces.count, 2);
    // The record's 450 divided by 300; the 1200 below gives 4 in the same way. Both results are
    // exact in a float, so plain equality holds.
    EXPECT_EQ(o.vertices.items[3].position.y, 1.5f);
    EXPECT_EQ(o.vertices.items[2].position.z, 4.0f);
    EXPECT_EQ(o.vertices.items[1].normal.y, 1.0f);
    EXPECT_EQ(o.faces.items[1].vertexIndex[2], 3);
    EXPECT_EQ(o.faces.items[1].v[2], 0.5f);
    EXPECT_EQ(o.faces.items[0].u[1], 1.0f);
    const CDirect3D& engine = host.scene().engine;
    // Both faces share one material, which is created once per file and takes the object's name.
    ASSERT_EQ(engine.materials.count(), 1);
    const tMaterialRecord* m = engine.materials.Get(0);
    EXPECT_STREQ(m->name, "car");
    EXPECT_STREQ(EngineTextureName(engine, m->textureIndex[0]), "carbody.tga");
    EXPECT_STREQ(EngineTextureName(engine, m->textureIndex[2]), "chrome.bmp");
    EXPECT_EQ(m->alpha.kind, 1);
    EXPECT_EQ(o.faces.items[0].materialIndex, 0);
}

TEST(TestDriveFormat, RoundTripKeepsTheGrid) {
    Files files;
    qltest::FilterHost host(kFilter);
    tObject grid = qltest::MakeGrid("Grid", 5);
    host.scene().objects.AddObject(&grid);
    Choose(host, {0});
    ASSERT_EQ(host.exportFile(files.path("grid.dat")), 256u);
    qltest::FilterModule filter(kFilter);
    // The import goes into a set and an engine of its own, so objects[0] here is the object read
    // back and not the one exported.
    tObjectSet read;
    CDirect3D engine;
    ASSERT_EQ(filter.Import(files.path("grid.dat"), read, engine), 3u);
    const tObject& a = host.scene().objects.objects[0];
    const tObject& b = read.objects[0];
    // The name comes from the path "grid.dat", hence the small g where the exported object was
    // "Grid".
    EXPECT_STREQ(b.name, "grid");
    ASSERT_EQ(b.faces.count, a.faces.count);
    for (int f = 0; f < a.faces.count; ++f)
        for (int c = 0; c < 3; ++c) {
            // Compared corner by corner, not by vertex number: the export numbers vertices by
            // first use and splits a vertex whose corners differ in u or v, so the two tables need
            // not line up.
            const tNormalVertex& va = a.vertices.items[a.faces.items[f].vertexIndex[c]];
            const tNormalVertex& vb = b.vertices.items[b.faces.items[f].vertexIndex[c]];
            // Positions are multiplied by 300 and divided again, and v is taken from 1 twice, so
            // either may differ in the last bits. Normals and u pass through unchanged and are
            // compared exactly.
            EXPECT_FLOAT_EQ(va.position.x, vb.position.x);
            EXPECT_FLOAT_EQ(va.position.y, vb.position.y);
            EXPECT_FLOAT_EQ(va.position.z, vb.position.z);
            EXPECT_EQ(va.normal.y, vb.normal.y);
            EXPECT_EQ(a.faces.items[f].u[c], b.faces.items[f].u[c]);
            EXPECT_FLOAT_EQ(a.faces.items[f].v[c], b.faces.items[f].v[c]);
        }
}

// Of two chosen objects only the first is written; a cancelled choice
// leaves an existing file as it was.
TEST(TestDriveExport, FirstChosenOnlyAndCancelKeepsTheFile) {
    Files files;
    qltest::FilterHost host(kFilter);
    tObject first = qltest::MakeQuad("First"), second = qltest::MakeGrid("Second", 2);
    host.scene().objects.AddObject(&first);
    host.scene().objects.AddObject(&second);
    // Both objects are selected although the prompt asks for one; the export takes the first and
    // goes on without a message.
    Choose(host, {0, 1});
    ASSERT_EQ(host.exportFile(files.path("one.dat")), 256u);
    EXPECT_EQ(files.read("one.dat"), QuadFile());
    EXPECT_FALSE(host.scene().objects.objects[0].Selected());
    EXPECT_TRUE(host.scene().objects.objects[1].Selected());

    const std::string kept = files.write("kept.dat", {7, 7, 7});
    // The second object is still selected from the export above and would count as chosen in the
    // cases below.
    host.scene().objects.UnSelectAll();
    Choose(host, {0}, IDCANCEL);
    // A cancelled choice answers 0, the same word as a failure; only the empty message list
    // checked below tells them apart.
    EXPECT_EQ(host.exportFile(kept), 0u);
    Choose(host, {});
    EXPECT_EQ(host.exportFile(kept), 256u);  // none chosen
    EXPECT_EQ(files.read("kept.dat"), (Bytes{7, 7, 7}));
    // The list of names also shows that no further file was left in the folder.
    EXPECT_EQ(files.names(), (std::vector<std::string>{"kept.dat", "one.dat"}));
    EXPECT_TRUE(host.prompts().messages().empty());

    // This call hands over no request, so Prepare stops at its first test. No message was there
    // before, so the one counted next is its own.
    EXPECT_EQ(host.filter().Export(files.path("x.dat"), host.scene().objects, host.scene().engine), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("Invalid parameters passed to plugin."), std::string::npos);
}

TEST(TestDriveExport, MultipleExportEntryWritesIntoTheOpenFile) {
    Files files;
    qltest::FilterModule filter(kFilter);
    using Entry = DWORD (*)(CFile*, tObject*, CDirect3D*);
    // The entry is looked up by its exported name, so renaming the function in exports.cpp breaks
    // this test.
    auto entry = platform::moduleExportAs<Entry>(filter.module(), "MultipleExportTestDrive6DAT");
    ASSERT_NE(entry, nullptr);
    // 0x5C is the four ME_ flags of MultipleExportInfo ORed together, given for index 0 only.
    EXPECT_EQ(filter.entry<tIndexWordProc>("MultipleExportInfo")(0), 0x5Cu);
    // The quad is in no scene and is not selected: the entry writes the object it is handed and
    // asks nothing.
    tObject quad = qltest::MakeQuad("Quad");
    CDirect3D engine;
    {
        // The inner block ends the file's life before its bytes are read back.
        CDiskFile file;
        ASSERT_TRUE(file.Open(files.path("multi.dat"), CDiskFile::modeCreate));
        entry(&file, &quad, &engine);
    }
    EXPECT_EQ(files.read("multi.dat"), QuadFile());
}

TEST(TestDriveImport, InconsistentFilesAreRefused) {
    Bytes outside = QuadFile();
    // The sixth index starts 2 * 5 = 10 bytes into the index block. With four vertices the highest
    // index is 3, so 4 is the first one outside.
    outside[96 + 10] = 4;  // the last index
    Bytes offset = QuadFile();
    // The offset 108 fits in its lowest byte, so changing this one byte makes the whole value 90.
    offset[48] = 90;  // the vertex block inside the header
    Bytes shorter = QuadFile();
    // One byte less leaves 127 bytes for four records that need 128.
    shorter.pop_back();
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"index outside", outside},
        {"offset inside the header", offset},
        {"no triangle", Cat({Header(1, 0), Record({0, 0, 0}, {0, 1, 0}, 0, 0)})},
        {"short vertex block", shorter},
    };
    for (const auto& c : cases) {
        Files files;
        // A new host for each case, so the counts below belong to that file alone.
        qltest::FilterHost host(kFilter);
        EXPECT_EQ(host.importFile(files.write("bad.dat", c.file)), 0u) << c.what;
        EXPECT_EQ(host.scene().objects.count, 0) << c.what;
        // AddModel creates the material before the object, so a count of 0 shows that the file was
        // refused before the scene was touched.
        EXPECT_EQ(host.scene().engine.materials.count(), 0) << c.what;
        EXPECT_EQ(host.prompts().messages().size(), 1u) << c.what;
    }
}

TEST(TestDriveSweep, DamagedFilesAreRefusedCleanly) {
    const Bytes file = QuadFile();
    qltest::FilterModule filter(kFilter);
    // The fixed seed repeats the same damage on each run; 3 is the word of an import that
    // succeeded.
    const qltest::SweepResult r =
        qltest::SweepImport(filter, file, {.fileName = "car.dat", .mutations = 1500, .seed = 5, .accepted = 3});
    EXPECT_TRUE(r.Clean()) << r.Report();
    // The vertex block ends with the file's last byte, so each of the 236 shorter lengths, from 0
    // to 235, cuts into the header, the indices or the records.
    EXPECT_GE(r.refused, file.size()) << "every prefix is refused";
}

TEST(TestDriveExport, WriteFailuresKeepTheMessageAndAddTheSystemsReason) {
    qltest::FilterHost host(kFilter);
    tObject quad = qltest::MakeQuad("Quad");
    host.scene().objects.AddObject(&quad);
    Choose(host, {0});
    // The text expected here is the second line of kExport's cannotSave message, which must stay
    // in place beside the system's reason.
    qltest::ExpectWriteFailuresReported(host.prompts(), "car.dat", "invalid file attributes or share violation.",
                                        [&](const std::string& path) { return host.exportFile(path); });
}

// An object the format cannot hold: the single export says why and leaves
// the older file whole; the multiple-export entry says the same and writes
// nothing into its open file.
TEST(TestDriveExport, ObjectsTheFormatCannotHoldAreRefusedByBothExports) {
    // At three separate corners a face, 21846 faces make 65538 corners, the first such count past
    // 65536; 21845 faces would make 65535 and still fit.
    struct Case {
        tObject object;
        const char* why;
    } cases[] = {
        {qltest::MakeFaceless("Flat"), "the object Flat has no faces."},
        {qltest::MakeScattered(21846), "the object has more than 65536 different corners."},
    };
    for (Case& c : cases) {
        Files files;
        qltest::FilterHost host(kFilter);
        host.scene().objects.AddObject(&c.object);
        Choose(host, {0});
        const std::string older = files.write("old.dat", {1, 2, 3});
        EXPECT_EQ(host.exportFile(older), 0u) << c.why;
        EXPECT_EQ(files.read("old.dat"), (Bytes{1, 2, 3})) << c.why;
        ASSERT_EQ(host.prompts().texts().size(), 1u) << c.why;
        const std::string single = host.prompts().texts()[0];
        // The reason ends with the full stop that FromScene adds to BuildModel's text.
        EXPECT_NE(single.find(std::string("can not write the specified file.\nPossible caused by: ") + c.why),
                  std::string::npos)
            << single;

        // Taken from the host's own module, so that its message lands in the same list of prompts
        // as the single export's.
        auto entry =
            platform::moduleExportAs<tMultipleExportEntry>(host.filter().module(), "MultipleExportTestDrive6DAT");
        ASSERT_NE(entry, nullptr);
        CMemFile out;
        entry(&out, &host.scene().objects.objects[0], &host.scene().engine);
        // Empty because the object is refused before the entry's first write.
        EXPECT_TRUE(out.Data().empty()) << c.why;
        ASSERT_EQ(host.prompts().texts().size(), 2u) << c.why;
        // Equal texts hold only while WriteToOpenFile and kExport share kCannotWrite and both
        // close the reason in the same way.
        EXPECT_EQ(host.prompts().texts()[1], single);
    }
}

// Through the multiple-file export: the object without faces is said and
// leaves its older file whole (its backup beside it, made before the call);
// the other object is written and reads back.
TEST(TestDriveExport, MultipleExportKeepsTheOlderFileOfAnObjectItCannotWrite) {
    qltest::FilterScene scene;
    // The title has to equal what MultipleExportTitle answers for index 0; 3 is the import's word
    // for success.
    qltest::ExpectMultipleExportKeepsTheOlderFileOfAFacelessObject(kFilter, "Test Drive 6 DAT", "dat", 3, scene);
}
