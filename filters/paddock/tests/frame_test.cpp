// The filters' exports as the program calls them: the multiple export's
// names, the extension tests, and what Export writes and says.
#include "paddock_fixture.h"
#include "platform/module.h"
#include "sdk/multiexport.h"
#include "sdk/requests.h"

using namespace paddocktest;

namespace {

const char* const kCannotOpen =
    "Error importing/exporting file: can not open the specified file.\nPossible caused by: invalid file attributes or "
    "share violation.";

class PaddockFrame : public ::testing::TestWithParam<Generation> {};

}  // namespace

TEST_P(PaddockFrame, NamesItsMultipleExport) {
    const bool v410 = GetParam() == Generation::V410;
    qltest::FilterModule filter(FilterFile(GetParam()));
    auto word = [&](const char* name, DWORD index = 0) {
        auto f = filter.entry<tIndexWordProc>(name);
        return f ? f(index) : 0xDEADu;
    };
    auto text = [&](const char* name, DWORD index = 0) {
        auto f = filter.entry<tIndexTextProc>(name);
        const char* t = f ? f(index) : "(missing)";
        return std::string(t ? t : "(null)");
    };
    EXPECT_EQ(word("MultipleExportInfo", 0), 0x5Cu);
    EXPECT_EQ(word("MultipleExportInfo", 1), 0u);
    EXPECT_EQ(text("MultipleExportTitle", 0), v410 ? "Formula One 2002 MTS" : "Formula One 2001 MTS");
    EXPECT_EQ(text("MultipleExportTitle", 1), "(null)");
    EXPECT_EQ(text("MultipleExportHint", 3), "Select object(s) for exporting.");
    EXPECT_EQ(text("MiscellaneousFlagsMeaning", 1), "(null)");
    EXPECT_NE(platform::moduleExportAs<tMultipleExportEntry>(
                  filter.module(), v410 ? "MultipleExportFormulaOne2002MTS" : "MultipleExportFormulaOne2001MTS"),
              nullptr);
}

TEST_P(PaddockFrame, ImportTestsTheOpenedFileAndItsExtension) {
    Files files;
    qltest::FilterHost host(FilterFile(GetParam()));
    const Bytes some = {1, 2, 3, 4};
    // Not openable: the stop-icon box, result 0.
    EXPECT_EQ(host.importFile(files.path("missing.mts")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text, kCannotOpen);
    EXPECT_EQ(host.prompts().messages()[0].style, 0x10u);
    // Another extension: 0 without a message.
    EXPECT_EQ(host.importFile(files.write("car.mts.bak", some)), 0u);
    EXPECT_EQ(host.prompts().messages().size(), 1u);
    // Upper case passes the test; this file is damaged: one message, result 1.
    EXPECT_EQ(host.importFile(files.write("CAR.MTS", some)), 1u);
    EXPECT_EQ(host.prompts().messages().size(), 2u);
    EXPECT_EQ(host.scene().objects.count, 0);
}

TEST_P(PaddockFrame, ExportWritesTheFirstChosenObjectOnly) {
    const Generation g = GetParam();
    Files files;
    qltest::FilterHost host(FilterFile(g));
    const int m = Material(host.scene().engine, "Textured Material: WING", "wing.bmp");
    tObject a = Sheet("A", m), b = Sheet("B", m);
    b.vertices.items[0].position.x = 9;
    tObject empty("Empty");
    host.scene().objects.AddObject(&a);
    host.scene().objects.AddObject(&b);
    host.scene().objects.AddObject(&empty);
    host.scene().objects.objects[0].Select();  // unselected before the dialog
    // Two chosen: the lower index is written.
    qltest::SelectOnExport(
        host, {.request = SR_OBJECTS_DIALOG, .select = {1, 2}, .check = [](const qltest::RequestCall& call) {
                   EXPECT_FALSE(reinterpret_cast<tObjectSet*>(call.a2)->objects[0].Selected());
               }});
    EXPECT_EQ(host.exportFile(files.path("b.mts")), 0x103u);
    EXPECT_TRUE(host.prompts().messages().empty());
    qltest::FilterModule backFilter(FilterFile(g));
    qltest::FilterScene back;
    ASSERT_EQ(backFilter.Import(files.path("b.mts"), back.objects, back.engine), 1u);
    ASSERT_EQ(back.objects.count, 1);
    EXPECT_EQ(back.objects.objects[0].vertices.items[0].position.x, 9.0f);
    // paddock unselects everything after writing; paddockold leaves the choice.
    EXPECT_EQ(host.scene().objects.objects[1].Selected(), g == Generation::V401 ? 1 : 0);

    // An object without faces is refused with a message; nothing is written.
    ChooseOnExport(host, 2);
    EXPECT_EQ(host.exportFile(files.path("empty.mts")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("the object has no faces."), std::string::npos);
    // Cancel, or another extension: 0x103, nothing written, no message.
    ChooseOnExport(host, 0, 2);
    EXPECT_EQ(host.exportFile(files.path("cancel.mts")), 0x103u);
    ChooseOnExport(host, 0);
    EXPECT_EQ(host.exportFile(files.path("car.obj")), 0x103u);
    // OK with nothing chosen: 0x103, no file.
    ChooseOnExport(host, -1);
    EXPECT_EQ(host.exportFile(files.path("none.mts")), 0x103u);
    EXPECT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(files.names(), std::vector<std::string>{"b.mts"});
}

INSTANTIATE_TEST_SUITE_P(Generations, PaddockFrame, ::testing::Values(Generation::V410, Generation::V401),
                         [](const auto& info) { return info.param == Generation::V410 ? "Mts410" : "Mts401"; });
