// The filters inside the program's plug-in manager: their flag texts reach
// the attributes page's names, and batchout.qlp's "Export..." writes one
// file per object through their multiple-export entries.
#include <unistd.h>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <cstdlib>
#include <cstring>

#include "batchout/logic/export_dialog.h"
#include "core/plugins/discovery.h"
#include "core/plugins/plugin_manager.h"
#include "dravel/atomic_file.h"
#include "dravel/paths.h"
#include "dravel/state.h"
#include "filtercommon/readfile.h"
#include "paddock_fixture.h"
#include "sdk/requests.h"
#include "support/manager_requests.h"
#include "support/temp_folders.h"

using namespace paddocktest;

namespace {

// The plug-ins get a plain function pointer as systemRequest, which can carry no object, so
// Dispatch reaches the current test's manager through this global. SetUp sets it before discovery,
// and TearDown clears it only after UnloadAll, so requests made while plug-ins load or unload
// still find a manager.
CPluginManager* gManager = nullptr;

uintptr_t Dispatch(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    return qltest::ServeFromManager(gManager, code, a2, a3, a4, a5);
}

// Runs the real plug-in files from a temporary program folder against the fixture's own scene and
// scripted prompts. The global CurrentState.params is redirected to these members for one test and
// then put back, because the members are gone once the test ends.
class PaddockHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.valid());
        ASSERT_FALSE(folder_.copyPlugin("Filters", "paddock.qlf").empty());
        ASSERT_FALSE(folder_.copyPlugin("Filters", "paddockold.qlf").empty());
        ASSERT_FALSE(folder_.copyPlugin("Plugins", "batchout.qlp").empty());
        out_ = folder_.file("out");
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(out_)));
        // With a null buffer getcwd allocates the string itself, so it is copied into cwd_ and
        // freed here. TearDown changes back to that folder.
        char* cwd = getcwd(nullptr, 0);
        cwd_ = cwd;
        std::free(cwd);
        // The copy must be taken before the three assignments below, or TearDown would restore
        // pointers into a destroyed fixture.
        saved_ = CurrentState.params;
        gManager = &manager_;
        CurrentState.params.objectSet = &set_;
        CurrentState.params.engine = &engine_;
        CurrentState.params.systemRequest = &Dispatch;
        DiscoverPlugins(manager_, folder_.path(), nullptr, &CurrentState.params);
        // Two filters and batchout make three. Checking the count before loading makes a plug-in
        // that was not discovered fail here and not later as a missing format.
        ASSERT_EQ(manager_.Count(), 3);
        manager_.SafeLoadAll(&CurrentState.params);
    }
    void TearDown() override {
        // Unloading comes first, while params still point at the fixture's scene and Dispatch
        // still has a manager.
        manager_.UnloadAll(&CurrentState.params);
        CurrentState.params = saved_;
        gManager = nullptr;
        ASSERT_EQ(chdir(cwd_.c_str()), 0);
    }
    // Searches by file name within the path, so the order of discovery does not matter. Returns
    // null if no path matches, which RunExport asserts against.
    sPlugin* Batchout() {
        for (int i = 0; i < manager_.Count(); ++i)
            if (std::strstr(manager_.Plugin(i)->path, "batchout.qlp")) return manager_.Plugin(i);
        return nullptr;
    }
    // "Export..." with the format titled `title` and the folder out_.
    void RunExport(const char* title) {
        sPlugin* batchout = Batchout();
        ASSERT_NE(batchout, nullptr);
        auto activate = reinterpret_cast<tProcedure>(batchout->GetProc("ExportActivate"));
        ASSERT_NE(activate, nullptr);
        // The answer has to be registered before activate is called below, since the dialog is
        // answered during that call. The lambda captures by reference, which holds because it runs
        // while RunExport is still on the stack.
        prompts_.answerDialog({batchout::kDialogName, IDOK, [&](QObject* d) {
                                   auto* combo = d->findChild<QComboBox*>(QString::number(batchout::IDC_FORMAT));
                                   // findText gives -1 for an unknown title, so this reports a
                                   // format that batchout does not offer.
                                   EXPECT_GE(combo->findText(title), 0);
                                   combo->setCurrentIndex(combo->findText(title));
                                   // click() runs its handlers before it returns, so the folder
                                   // answer must be in place first.
                                   prompts_.answerFolder(out_);
                                   d->findChild<QPushButton*>(QString::number(batchout::IDC_BROWSE))->click();
                                   return IDOK;
                               }});
        EXPECT_EQ(activate(&CurrentState.params), 0u);
    }

    qltest::ScriptedPrompts prompts_;
    qltest::TempProgramFolder folder_;
    CPluginManager manager_;
    tObjectSet set_;
    CDirect3D engine_;
    tProcParams saved_{};
    std::string out_, cwd_;
};

// Hidden files are listed too, so a leftover dot file in the folder would make a comparison with
// the expected names fail. Subfolders are left out, and the sort by name gives a fixed order to
// compare with.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> out;
    for (const QString& e : QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        out.push_back(e.toStdString());
    return out;
}

}  // namespace

TEST_F(PaddockHostTest, FlagTextsReachTheAttributeNames) {
    const std::vector<tMiscFlagNames> blocks = manager_.MiscFlagNames();
    ASSERT_EQ(blocks.size(), 3u);
    const tMiscFlagNames* f2002 = nullptr;
    const tMiscFlagNames* f2001 = nullptr;
    for (const tMiscFlagNames& b : blocks) {
        if (std::string(b.Title()) == "Formula 1 2002 MTS filter") f2002 = &b;
        if (std::string(b.Title()) == "Formula 1 2001 MTS filter") f2001 = &b;
    }
    // Blocks are found by title because their order is not part of the test. Both pointers must be
    // set before the checks below use them.
    ASSERT_TRUE(f2002 && f2001);
    EXPECT_STREQ(f2002->Object(0), "Pivot point centered on object");
    // EXPECT_STREQ tells a null pointer from an empty string, so an unused slot has to give "" and
    // not null.
    for (int i = 1; i < 4; ++i) EXPECT_STREQ(f2002->Object(i), "");
    EXPECT_STREQ(f2001->Object(0), "Fixed (no local) coordinates (Pivot point is 0/0/0)");
    EXPECT_STREQ(f2001->Object(1), "Steering wheel (No detail reduction)");
    EXPECT_STREQ(f2001->Object(2), "Track object (Auto MIP mapping)");
    EXPECT_STREQ(f2001->Object(3), "");
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(f2001->Vertex(i), "");
        EXPECT_STREQ(f2001->Face(i), "");
    }
}

// Three objects to three files, each of which imports as its object.
TEST_F(PaddockHostTest, MultipleExportWritesOneFilePerObject) {
    const int m = Material(engine_, "Textured Material: WING", "wing.bmp");
    const char* names[] = {"FrontWing", "RearWing", "Body"};
    for (int i = 0; i < 3; ++i) {
        tObject o = Sheet(names[i], m);
        // The first vertex's y marks the object: 0, 10 and 20 for indices 0, 1 and 2. Sheet starts
        // it at 2, so even the 0 of the first object shows that the right one was read back.
        o.vertices.items[0].position.y = float(10 * i);
        set_.AddObject(&o);
    }
    set_.objects[2].Hide();  // hidden objects are not chosen
    for (const auto& [title, module] :
         {std::pair{"Formula One 2002 MTS", "paddock.qlf"}, std::pair{"Formula One 2001 MTS", "paddockold.qlf"}}) {
        // Both formats write the same file names, so without emptying the folder the second round
        // could pass on the files of the first.
        for (const std::string& e : Entries(out_)) std::remove((out_ + "/" + e).c_str());
        // Taken before the export to show that a multiple export leaves the flags of an object it
        // skips as they were.
        const DWORD hidden = set_.objects[2].flags;
        RunExport(title);
        // The file names are the object names in lower case, and there is no body.mts because Body
        // is hidden.
        EXPECT_EQ(Entries(out_), (std::vector<std::string>{"frontwing.mts", "rearwing.mts"})) << title;
        EXPECT_EQ(set_.objects[2].flags, hidden);
        qltest::FilterModule filter(module);
        for (int i = 0; i < 2; ++i) {
            tObjectSet read;
            CDirect3D engine;
            std::string file = out_ + "/" + (i == 0 ? "frontwing.mts" : "rearwing.mts");
            ASSERT_EQ(filter.Import(file, read, engine), 1u);
            ASSERT_EQ(read.count, 1);
            const tObject& o = read.objects[0];
            EXPECT_EQ(o.vertices.count, 4) << title;
            EXPECT_EQ(o.faces.count, 2) << title;
            EXPECT_EQ(o.vertices.items[0].position.y, float(10 * i)) << title;
        }
    }
}

// An object the format cannot hold (here one without faces) writes no file
// in a multiple export: an older file of its name stays whole, and a
// message names the object and says why.
TEST_F(PaddockHostTest, MultipleExportOfAnObjectWithoutFacesSaysWhyAndKeepsTheOlderFile) {
    const int m = Material(engine_, "Textured Material: WING", "wing.bmp");
    tObject wing = Sheet("FrontWing", m);
    set_.AddObject(&wing);
    tObject empty("Empty");
    set_.AddObject(&empty);
    for (const char* title : {"Formula One 2002 MTS", "Formula One 2001 MTS"}) {
        SCOPED_TRACE(title);
        for (const std::string& e : Entries(out_)) std::remove((out_ + "/" + e).c_str());
        const std::string older = out_ + "/empty.mts";
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(older, std::string("older"), error));
        // Messages pile up over both formats. Counting from here keeps the first format's message
        // from satisfying the check for the second.
        const size_t before = prompts_.messages().size();
        RunExport(title);
        std::vector<uint8_t> kept;
        ASSERT_TRUE(ReadWholeFile(older, kept));
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "older");
        // The loop accepts the text at any position after the start, so further messages beside it
        // do not fail the test.
        bool said = false;
        for (size_t i = before; i < prompts_.messages().size(); ++i)
            said |= prompts_.messages()[i].text ==
                    "Error importing/exporting file: can not write the specified file.\nPossible caused by: Empty: "
                    "the object has no faces.";
        EXPECT_TRUE(said);
        std::vector<uint8_t> written;
        // Refusing one object must not cost the other its file: FrontWing has faces and is still
        // written.
        ASSERT_TRUE(ReadWholeFile(out_ + "/frontwing.mts", written));
        EXPECT_FALSE(written.empty());
    }
}
