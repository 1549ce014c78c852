// batchout.qlp as the program runs it: found by the plug-in manager beside
// the multiple-export fixture filter and lineage.qlp, its dialog answered by
// script, the files written into the chosen folder.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstring>
#include <fstream>
#include <sstream>

#include "batchout/logic/export_dialog.h"
#include "batchout_support.h"
#include "core/plugins/discovery.h"
#include "core/plugins/plugin_manager.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "sdk/requests.h"
#include "support/manager_requests.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

namespace {

// systemRequest is a plain function pointer without a context argument, so Dispatch reaches the
// current test's manager through this global.
CPluginManager* gManager = nullptr;

uintptr_t Dispatch(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    return qltest::ServeFromManager(gManager, code, a2, a3, a4, a5);
}

uintptr_t W(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// A missing file reads as an empty string, so comparing with non-empty text also proves that the
// file exists.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Folders and hidden entries are included, so comparing the whole list catches stray output.
// Without QDir::Hidden a result such as ".._up_evil.mx", which starts with a dot, would not be
// seen.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> out;
    for (const QString& e : QDir(QString::fromStdString(folder))
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        out.push_back(e.toStdString());
    return out;
}

template <class T>
T* Find(QObject* dialog, int id) {
    // Controls are found by object name, which is expected to be the id in decimal, such as "1000"
    // for the format combo. The result is null if there is none of that type.
    return dialog->findChild<T*>(QString::number(id));
}

// Builds a temporary program folder with two plug-ins and the fixture filter, loads them through
// the real manager and points the global parameters at this test's object set. A test adds
// objects, runs the command with a scripted dialog, then compares the files written, the filter's
// log and the object flags.
class BatchoutHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        batchout::test::EnsureApp();
        ASSERT_TRUE(folder_.valid());
        ASSERT_FALSE(folder_.copyPlugin("Plugins", "lineage.qlp").empty());
        ASSERT_FALSE(folder_.copyPlugin("Plugins", "batchout.qlp").empty());
        QDir().mkpath(QString::fromStdString(folder_.file("Filters")));
        ASSERT_TRUE(QFile::copy(QString(QUILLON_BIN_DIR) + "/../fixtures/multiexport/multifixture.qlf",
                                QString::fromStdString(folder_.file("Filters/multifixture.qlf"))));
        out_ = folder_.file("Out Folder");
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(out_)));
        char* cwd = getcwd(nullptr, 0);
        cwd_ = cwd;
        std::free(cwd);

        // The global parameters are saved before they are changed, and the object set and request
        // function are in place before discovery and loading, which are handed these parameters.
        saved_ = CurrentState.params;
        gManager = &manager_;
        CurrentState.params.objectSet = &set_;
        CurrentState.params.systemRequest = &Dispatch;
        DiscoverPlugins(manager_, folder_.path(), nullptr, &CurrentState.params);
        // The tests address plug-ins by position: 0 is the fixture filter and 1 is batchout.qlp,
        // whose path RunCommand checks.
        ASSERT_EQ(manager_.Count(), 3);
        manager_.SafeLoadAll(&CurrentState.params);
        // The reset is called only if the filter exports it; void() is the empty other branch of
        // the conditional.
        Filter().GetProc("FixtureReset") ? reinterpret_cast<void (*)()>(Filter().GetProc("FixtureReset"))() : void();
    }
    void TearDown() override {
        // Unloading comes first, while the parameters and gManager still serve this test's
        // requests.
        manager_.UnloadAll(&CurrentState.params);
        CurrentState.params = saved_;
        gManager = nullptr;
        // The dialog test for the current folder moves into the output folder, so the process goes
        // back before folder_ is destroyed.
        ASSERT_EQ(chdir(cwd_.c_str()), 0);
    }

    sPlugin& Filter() { return *manager_.Plugin(0); }
    std::string Log() { return reinterpret_cast<const char* (*)()>(Filter().GetProc("FixtureLog"))(); }

    void Add(const char* name, DWORD flags = 0) {
        tObject o(name);
        o.flags = flags;
        set_.AddObject(&o);
    }
    // Taken before and after a run, this shows whether the export put every flags word back.
    std::vector<DWORD> Flags() const {
        std::vector<DWORD> out;
        for (int i = 0; i < set_.count; ++i) out.push_back(set_.objects[i].flags);
        return out;
    }
    // Runs the "Export..." command; `fill` sees the dialog before "Go Export!".
    void RunCommand(const std::function<void(QObject*)>& fill, int result = IDOK) {
        auto activate = reinterpret_cast<tProcedure>(manager_.Plugin(1)->GetProc("ExportActivate"));
        ASSERT_NE(activate, nullptr);
        ASSERT_NE(std::strstr(manager_.Plugin(1)->path, "batchout.qlp"), nullptr);
        // The answer is queued before the command starts, because activate does not return until
        // the dialog is done. The lambda may hold fill by reference for the same reason.
        prompts_.answerDialog({batchout::kDialogName, result, [&](QObject* d) {
                                   fill(d);
                                   return result;
                               }});
        EXPECT_EQ(activate(&CurrentState.params), 0u);
    }
    // Chooses the format titled `title` and the output folder through "...".
    void Choose(QObject* dialog, const char* title) {
        auto* combo = Find<QComboBox>(dialog, batchout::IDC_FORMAT);
        ASSERT_NE(combo, nullptr);
        // Changing the index fires FormatChanged, so the list and mask already belong to the new
        // format when Choose returns.
        combo->setCurrentIndex(combo->findText(title));
        // The folder answer has to be queued before the click, which runs Browse and its folder
        // dialog at once.
        prompts_.answerFolder(out_);
        Find<QPushButton>(dialog, batchout::IDC_BROWSE)->click();
    }
    std::vector<std::string> Listed(QObject* dialog, bool chosenOnly = false) {
        std::vector<std::string> out;
        auto* list = Find<QListWidget>(dialog, batchout::IDC_OBJECTS);
        for (int i = 0; i < list->count(); ++i)
            if (!chosenOnly || list->item(i)->isSelected()) out.push_back(list->item(i)->text().toStdString());
        return out;
    }

    qltest::ScriptedPrompts prompts_;
    qltest::TempProgramFolder folder_;
    CPluginManager manager_;
    tObjectSet set_;
    tProcParams saved_{};
    std::string out_;
    std::string cwd_;
};

// The formats in the combo, last first, and what each shows.
TEST_F(BatchoutHostTest, DialogOffersTheFormatsLastFirst) {
    Add("body[01]");
    Add(UV_MAPPER_NAME);
    RunCommand(
        [&](QObject* d) {
            auto* combo = Find<QComboBox>(d, batchout::IDC_FORMAT);
            ASSERT_EQ(combo->count(), 3);
            EXPECT_EQ(combo->itemText(0), "Fixture Roots");
            EXPECT_EQ(combo->itemText(2), "Fixture Objects");
            auto* hint = Find<QLabel>(d, batchout::IDC_HINT);
            auto* mask = Find<QLineEdit>(d, batchout::IDC_MASK);
            // Index 1 has no hint, which gives the fallback text, but does have a mask; index 2 is
            // the opposite case, with a hint and the mask field disabled.
            combo->setCurrentIndex(1);
            EXPECT_EQ(hint->text(), "No description available");
            EXPECT_EQ(mask->text(), "%file%[*]");
            EXPECT_TRUE(mask->isEnabled());
            combo->setCurrentIndex(2);
            EXPECT_EQ(hint->text(), "One file per object");
            EXPECT_EQ(mask->text(), "N/A");
            EXPECT_FALSE(mask->isEnabled());
            EXPECT_EQ(Listed(d), std::vector<std::string>{"body[01]"}) << "the UV-mapper object is never listed";
        },
        IDCANCEL);
    // After IDCANCEL the command returns before GoExport, so the filter was not called and the
    // folder stays empty.
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Entries(out_), std::vector<std::string>{});
}

// Three objects through a name mask to three files; the name holding "../"
// and "\" gives a file inside the folder.  The objects' states come back.
TEST_F(BatchoutHostTest, GroupsByMaskIntoFilesInTheFolder) {
    Add("Body[01]");
    Add("wheel[02]", EF_SELECTED);
    Add("../up\\evil[03]");
    Add("lamp[04]", EF_HIDDEN);
    const std::vector<DWORD> before = Flags();
    // Taken before the run, so that a file escaping through "../" would show up as a difference in
    // the parent folder.
    const std::vector<std::string> parent = Entries(folder_.path());
    RunCommand([&](QObject* d) {
        Choose(d, "Fixture Groups");
        // An object that is merely visible starts out chosen, so only the hidden, unselected
        // "lamp[04]" is missing. The order is that of the sorted list, where '.' comes before the
        // letters.
        EXPECT_EQ(Listed(d, true), (std::vector<std::string>{"../up\\evil[03]", "Body[01]", "wheel[02]"}));
    });
    // The capture "../up\evil" keeps its dots, while both separators become '_'.
    EXPECT_EQ(Entries(out_), (std::vector<std::string>{".._up_evil.mx", "body.mx", "wheel.mx"}));
    // The file holds a single object's name, so the other groups' objects were out of the export
    // during this call.
    EXPECT_EQ(ReadText(out_ + "/body.mx"), "Body[01]\n");
    EXPECT_EQ(ReadText(out_ + "/.._up_evil.mx"), "../up\\evil[03]\n");
    // One entry call per group, then a single final call.
    EXPECT_EQ(Log(), "group\ngroup\ngroup\nfinal\n");
    EXPECT_EQ(Entries(folder_.path()), parent) << "nothing written beside the folder";
    EXPECT_EQ(Flags(), before);
}

// One file per chosen object, named after it; the current folder the
// dialog starts at keeps its case.
TEST_F(BatchoutHostTest, OneFilePerObjectInTheCurrentFolder) {
    Add("Chassis");
    Add("mxbody");
    Add("Lamp", EF_HIDDEN);
    Add("Seat.MX", EF_DISABLED);
    const std::vector<DWORD> before = Flags();
    // The folder is changed before the command because the dialog reads the current folder while
    // it is built; this test does not use "...".
    ASSERT_EQ(chdir(out_.c_str()), 0);
    RunCommand([&](QObject* d) {
        EXPECT_EQ(Find<QLineEdit>(d, batchout::IDC_PATH)->text().toStdString(), out_);
        auto* combo = Find<QComboBox>(d, batchout::IDC_FORMAT);
        combo->setCurrentIndex(combo->findText("Fixture Objects"));
        // The disabled "Seat.MX" is still chosen, because it is visible, while the hidden "Lamp"
        // is not.
        EXPECT_EQ(Listed(d, true), (std::vector<std::string>{"Chassis", "mxbody", "Seat.MX"}));
    });
    // "Seat.MX" already has the filter's extension, case aside, so it gets no second one; "mxbody"
    // merely begins with those letters and does.
    EXPECT_EQ(Entries(out_), (std::vector<std::string>{"chassis.mx", "mxbody.mx", "seat.mx"}));
    EXPECT_EQ(ReadText(out_ + "/mxbody.mx"), "mxbody\n");
    // The calls follow the order of the object set, and the unchosen "Lamp" leaves no trace.
    EXPECT_EQ(Log(), "object chassis.mx\nobject mxbody.mx\nobject seat.mx\n");
    EXPECT_EQ(Flags(), before);
}

// Roots through lineage's parent links: a linked child is not listed, an
// object without any link is.
TEST_F(BatchoutHostTest, RootsComeFromLineage) {
    Add("car");
    Add("wheel");
    Add("Lamp");
    Add(UV_MAPPER_NAME);
    // The link has to exist before the dialog opens, since the parents are asked for while the
    // object list is filled.
    ASSERT_EQ(Dispatch(SR_HIER_SET_PARENT, W(&set_), 0, W("wheel"), W("car")), 0u);
    RunCommand([&](QObject* d) {
        Choose(d, "Fixture Roots");
        EXPECT_EQ(Listed(d, true), (std::vector<std::string>{"car", "Lamp"}));
    });
    // Roots are called in the order of the list and by their own names in their original case, not
    // by file names. This format leaves the output folder empty.
    EXPECT_EQ(Log(), "root car\nroot Lamp\n");
    EXPECT_EQ(Entries(out_), std::vector<std::string>{});
}

// A target that cannot be written is not handed to the filter and is named
// in a box; the other files are written.
TEST_F(BatchoutHostTest, UnwritableTargetIsSkippedAndReported) {
    Add("body[1]");
    Add("door[2]");
    // A folder bearing the target's name makes "door.mx" impossible to write as a file.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(out_ + "/door.mx")));
    RunCommand([&](QObject* d) { Choose(d, "Fixture Groups"); });
    EXPECT_EQ(ReadText(out_ + "/body.mx"), "body[1]\n");
    // The door group is called first, since later groups are put in front, and it fails before its
    // entry call. The single "group" is body's, which shows that the run goes on after a failure
    // and still reaches the final call.
    EXPECT_EQ(Log(), "group\nfinal\n");
    // Failures are gathered into one box at the end, not shown one by one.
    ASSERT_EQ(prompts_.texts().size(), 1u);
    EXPECT_NE(prompts_.texts()[0].find("door.mx"), std::string::npos);
}

}  // namespace
