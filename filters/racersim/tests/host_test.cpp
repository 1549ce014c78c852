// racersim.qlf inside the program's plug-in manager: its unit is in the real
// sightline.qlp's list after start-up, and the real batchout.qlp's
// "Export..." writes one file per object through its multiple-export entry.
#include <unistd.h>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "batchout/logic/export_dialog.h"
#include "core/plugins/discovery.h"
#include "core/plugins/plugin_manager.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel_ui/property_page.h"
#include "fennick/direct3d.h"
#include "racersim_fixture.h"
#include "sdk/plugin.h"
#include "sdk/requests.h"
#include "support/manager_requests.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

using namespace racertest;

namespace {

// Dispatch is handed over as a plain function pointer and can carry no object, so the manager it
// asks is kept here. Start sets it before discovery, and TearDown clears it only after UnloadAll.
CPluginManager* gManager = nullptr;
// The page from the latest SR_ADD_SETTINGS_PAGE request, null until one arrives. The test that
// shows it moves ownership into page_.
QWidget* gUnitsPage = nullptr;

// Stands in for the program's request function: the settings page in a4 is kept and answered with
// 0, and every other code goes on to the manager's own answers.
uintptr_t Dispatch(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    if (code == SR_ADD_SETTINGS_PAGE) {
        gUnitsPage = reinterpret_cast<QWidget*>(a4);
        return 0;
    }
    return qltest::ServeFromManager(gManager, code, a2, a3, a4, a5);
}

// The filter beside one plug-in of Plugins/, both started.
class RacerHostTest : public ::testing::Test {
protected:
    // A failed ASSERT here returns from Start alone, not from the calling test. started_ is then
    // still false, and TearDown skips the unloading.
    void Start(const char* plugin) {
        ASSERT_TRUE(folder_.valid());
        ASSERT_FALSE(folder_.copyPlugin("Filters", kFilter).empty());
        ASSERT_FALSE(folder_.copyPlugin("Plugins", plugin).empty());
        // With a null buffer getcwd allocates the string itself, hence the free after the copy.
        char* cwd = getcwd(nullptr, 0);
        cwd_ = cwd;
        std::free(cwd);
        // CurrentState is global: its params are saved before they are pointed at this fixture's
        // members, which die with the test.
        saved_ = CurrentState.params;
        gManager = &manager_;
        CurrentState.params.objectSet = &set_;
        CurrentState.params.engine = &engine_;
        CurrentState.params.systemRequest = &Dispatch;
        DiscoverPlugins(manager_, folder_.path(), nullptr, &CurrentState.params);
        // One filter and one plug-in: a module that was not found, or an extra one, shows here
        // before anything is started.
        ASSERT_EQ(manager_.Count(), 2);
        manager_.SafeLoadAll(&CurrentState.params);
        started_ = true;
    }
    void TearDown() override {
        // Unloading comes first, while the params still lead to this fixture's set and engine and
        // Dispatch still has a manager to ask.
        if (started_) manager_.UnloadAll(&CurrentState.params);
        page_.reset();
        gUnitsPage = nullptr;
        CurrentState.params = saved_;
        gManager = nullptr;
        if (!cwd_.empty()) {
            ASSERT_EQ(chdir(cwd_.c_str()), 0);
        }
    }
    // Matches any part of the path and returns the first hit, or null when no plug-in fits.
    sPlugin* Find(const char* module) {
        for (int i = 0; i < manager_.Count(); ++i)
            if (std::strstr(manager_.Plugin(i)->path, module)) return manager_.Plugin(i);
        return nullptr;
    }

    // Members are destroyed in reverse order, so manager_ goes before folder_, which holds the
    // copied modules.
    qltest::TempProfile home_;
    qltest::ScriptedPrompts prompts_;
    qltest::TempProgramFolder folder_;
    CPluginManager manager_;
    tObjectSet set_;
    CDirect3D engine_;
    tProcParams saved_{};
    std::string cwd_;
    bool started_ = false;
    std::unique_ptr<QWidget> page_;
};

// Names sorted, hidden files included, so a stray file left by an export would show in the
// comparison.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> out;
    for (const QString& e : QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        out.push_back(e.toStdString());
    return out;
}

}  // namespace

TEST_F(RacerHostTest, TheUnitIsInSightlinesListAfterStartUp) {
    Start("sightline.qlp");
    ASSERT_NE(gUnitsPage, nullptr);
    page_.reset(gUnitsPage);  // the host's sheet owns the page
    page_->show();
    qobject_cast<CPropertyPage*>(page_.get())->OnInitDialog();  // as the sheet fills it at its opening
    auto* list = page_->findChild<QListWidget*>("1000");
    ASSERT_NE(list, nullptr);
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i) entries.push_back(list->item(i)->text().toStdString());
    // The whole list is compared, so an extra, missing or reordered entry fails as well.
    EXPECT_EQ(entries, (std::vector<std::string>{"Generic Quillon unit", "RACER meters"}));
}

// Three objects to three files, each of which imports as its object.
TEST_F(RacerHostTest, MultipleExportWritesOneFilePerObject) {
    Start("batchout.qlp");
    const std::string out = folder_.file("out");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(out)));
    const int m = qltest::AddMaterial(engine_, "Paint", 1, 1, 1, 1, "paint.tga");
    // Already in alphabetical order, so entry i of the sorted folder listing is the file of object
    // i.
    const char* names[] = {"Body", "Spoiler", "Wheel"};
    for (int i = 0; i < 3; ++i) {
        tObject o = qltest::MakeQuad(names[i], m, m);
        // Heights 0, 10 and 20 on the first corner tell the otherwise equal quads apart when the
        // files are read back.
        o.vertices.items[0].position.y = float(10 * i);
        set_.AddObject(&o);
    }
    sPlugin* batchout = Find("batchout.qlp");
    ASSERT_NE(batchout, nullptr);
    auto activate = reinterpret_cast<tProcedure>(batchout->GetProc("ExportActivate"));
    ASSERT_NE(activate, nullptr);
    // The answer is set up before ExportActivate is called, because the dialog opens and closes
    // inside that call. Within it, the folder answer has to be ready before the click on the
    // browse button asks for it.
    prompts_.answerDialog({batchout::kDialogName, IDOK, [&](QObject* d) {
                               auto* combo = d->findChild<QComboBox*>(QString::number(batchout::IDC_FORMAT));
                               EXPECT_GE(combo->findText("Racer DOF"), 0);
                               combo->setCurrentIndex(combo->findText("Racer DOF"));
                               prompts_.answerFolder(out);
                               d->findChild<QPushButton*>(QString::number(batchout::IDC_BROWSE))->click();
                               return IDOK;
                           }});
    EXPECT_EQ(activate(&CurrentState.params), 0u);
    EXPECT_EQ(Entries(out), (std::vector<std::string>{"body.dof", "spoiler.dof", "wheel.dof"}));
    qltest::FilterModule filter(kFilter);
    for (int i = 0; i < 3; ++i) {
        // A fresh set and engine for each file, so that a count of 1 speaks for this file alone.
        tObjectSet read;
        CDirect3D engine;
        const std::string file = out + "/" + Entries(out)[size_t(i)];
        ASSERT_EQ(filter.Import(file, read, engine), 1u);
        ASSERT_EQ(read.count, 1);
        const tObject& o = read.objects[0];
        // The two faces have six corners, two of them shared within one material: 6 - 2 = 4
        // vertices.
        EXPECT_EQ(o.vertices.count, 4);
        EXPECT_EQ(o.faces.count, 2);
        EXPECT_EQ(o.vertices.items[0].position.y, float(10 * i));
    }
}
