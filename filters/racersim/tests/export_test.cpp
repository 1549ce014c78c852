// Export's questions and answers: the host's object choice, the object
// written, a cancelled choice, a missing request function.
#include <QFile>

#include "dravel/file.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "platform/module.h"
#include "racersim/dof_reader.h"
#include "racersim_fixture.h"
#include "sdk/multiexport.h"
#include "sdk/requests.h"
#include "support/batchout_driver.h"
#include "support/write_failures.h"

using namespace racertest;

namespace {

void AddSheets(qltest::FilterHost& host, int n) {
    const int m = qltest::AddMaterial(host.scene().engine, "Paint", 1, 1, 1);
    for (int i = 0; i < n; ++i) {
        tObject o = qltest::MakeQuad(("Sheet" + std::to_string(i)).c_str(), m, m);
        o.vertices.items[0].position.y = float(10 * i);
        host.scene().objects.AddObject(&o);
    }
}

float FirstHeight(const Bytes& file) {
    const dof::ReadResult r = dof::ReadFile(file);
    EXPECT_TRUE(r.ok) << r.error;
    return r.ok ? r.file.blocks.at(0).positions.at(0)[1] : -1.0f;
}

}  // namespace

// Of the chosen objects only the first that is not hidden is written.
TEST(RacerExport, WritesTheFirstChosenVisibleObject) {
    Files files;
    qltest::FilterHost host(kFilter);
    AddSheets(host, 3);
    host.scene().objects.objects[0].Hide();
    ChooseOnExport(host, {0, 1, 2});
    ASSERT_EQ(host.exportFile(files.path("out.dof")), 256u);
    EXPECT_EQ(host.requests().Count(SR_SELECT_OBJECTS), 1);
    EXPECT_EQ(FirstHeight(files.read("out.dof")), 10.0f);
    EXPECT_TRUE(host.prompts().messages().empty());
}

// A cancelled choice, or none chosen, leaves an existing file as it was.
TEST(RacerExport, CancelOrNoChoiceLeavesTheFileAlone) {
    for (int answer : {IDCANCEL, IDOK}) {
        Files files;
        qltest::FilterHost host(kFilter);
        AddSheets(host, 1);
        const std::string path = files.write("keep.dof", {1, 2, 3});
        ChooseOnExport(host, {}, answer);
        EXPECT_EQ(host.exportFile(path), 0u);
        EXPECT_EQ(files.read("keep.dof"), (Bytes{1, 2, 3}));
        EXPECT_EQ(files.names(), std::vector<std::string>{"keep.dof"});
        EXPECT_TRUE(host.prompts().messages().empty());
    }
}

TEST(RacerExport, MissingRequestFunctionIsReported) {
    Files files;
    qltest::FilterHost host(kFilter);
    AddSheets(host, 1);
    host.scene().objects.objects[0].Select();
    EXPECT_EQ(host.filter().Export(files.path("x.dof"), host.scene().objects, host.scene().engine), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("Invalid parameters passed to plugin."), std::string::npos);
    EXPECT_TRUE(files.names().empty());
}

// A path that cannot be written is reported and nothing is left behind.
TEST(RacerExport, UnwritablePathIsReported) {
    Files files;
    qltest::FilterHost host(kFilter);
    AddSheets(host, 1);
    ChooseOnExport(host, {0});
    EXPECT_EQ(host.exportFile(files.path("missing/x.dof")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("can not open the specified file."), std::string::npos);
    EXPECT_TRUE(files.names().empty());
}

TEST(RacerImport, MissingFileIsReported) {
    Files files;
    qltest::FilterHost host(kFilter);
    EXPECT_EQ(host.importFile(files.path("none.dof")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("Error opening file"), std::string::npos);
    EXPECT_EQ(host.scene().objects.count, 0);
}

TEST(RacerExport, WriteFailuresKeepTheMessageAndAddTheSystemsReason) {
    qltest::FilterHost host(kFilter);
    AddSheets(host, 1);
    ChooseOnExport(host, {0});
    qltest::ExpectWriteFailuresReported(host.prompts(), "car.dof", "invalid file attributes or share violation.",
                                        [&](const std::string& path) { return host.exportFile(path); });
}

// An object the format cannot hold: the single export says why and leaves
// the older file whole; the multiple-export entry says the same and writes
// nothing into its open file.
TEST(RacerExport, ObjectsTheFormatCannotHoldAreRefusedByBothExports) {
    struct Case {
        tObject object;
        const char* why;
    } cases[] = {
        {qltest::MakeFaceless("Flat"), "the object Flat has no faces."},
        {qltest::MakeScattered(21846), "a material holds more than 65535 vertices."},
    };
    for (Case& c : cases) {
        Files files;
        qltest::FilterHost host(kFilter);
        qltest::AddMaterial(host.scene().engine, "Paint", 1, 1, 1);
        host.scene().objects.AddObject(&c.object);
        ChooseOnExport(host, {0});
        const std::string older = files.write("old.dof", {1, 2, 3});
        EXPECT_EQ(host.exportFile(older), 0u) << c.why;
        EXPECT_EQ(files.read("old.dof"), (Bytes{1, 2, 3})) << c.why;
        ASSERT_EQ(host.prompts().texts().size(), 1u) << c.why;
        const std::string single = host.prompts().texts()[0];
        EXPECT_NE(single.find(std::string("can not write the specified file.\nPossible caused by: ") + c.why),
                  std::string::npos)
            << single;

        auto entry = platform::moduleExportAs<tMultipleExportEntry>(host.filter().module(), "MultipleExportRacerDOF");
        ASSERT_NE(entry, nullptr);
        CMemFile out;
        EXPECT_EQ(entry(&out, &host.scene().objects.objects[0], &host.scene().engine), 256u);
        EXPECT_TRUE(out.Data().empty()) << c.why;
        ASSERT_EQ(host.prompts().texts().size(), 2u) << c.why;
        EXPECT_EQ(host.prompts().texts()[1], single);
    }
}

// Through the multiple-file export: the object without faces is said and
// leaves its older file whole; the other object is written.
TEST(RacerExport, MultipleExportKeepsTheOlderFileOfAnObjectItCannotWrite) {
    qltest::FilterScene scene;
    qltest::AddMaterial(scene.engine, "Paint", 1, 1, 1);
    qltest::ExpectMultipleExportKeepsTheOlderFileOfAFacelessObject(kFilter, "Racer DOF", "dof", 1, scene);
}
