// What the plug-ins call of Dravel's controls and the host's services, seen
// through two fixtures loaded by the real plug-in manager from a temporary
// program's Plugins/ and Filters/ folders (tests/fixtures/services).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/language/language_table.h"
#include "core/plugins/plugin_manager.h"
#include "dravel/objectset.h"
#include "dravel_ui/curve_edit.h"
#include "dravel_ui/dialog_units.h"
#include "dravel_ui/property_page.h"
#include "dravel_ui/rollup_bar.h"
#include "fixtures/services/services_fixture.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "ui/bars/qt_bar_host.h"
#include "ui/requests/system_request.h"
#include "ui/settings/property_sheet.h"

using qlm::CPluginUse;
using qlm::CQtBarHost;

namespace {

// The application lives from before the first test to after the last, and
// ends before the program's exit handlers run.
int gArgc = 1;
// QApplication keeps a reference to argc and the argv pointers for its whole life, so all three
// live in static storage and not in EnsureApp.
char gName[] = "test_ui_pluginservices";
char* gArgv[] = {gName, nullptr};
std::unique_ptr<QApplication> gApp;

// Every fixture calls this, but only the first call makes the application; later calls find
// QApplication::instance() and leave it alone.
void EnsureApp() {
    if (!QApplication::instance()) gApp = std::make_unique<QApplication>(gArgc, gArgv);
}

// googletest calls TearDown after the last test and before RUN_ALL_TESTS returns, so the
// application ends while main is still running and not among the static destructors.
class QtAppEnvironment : public ::testing::Environment {
public:
    void TearDown() override { gApp.reset(); }
};
// The registration runs during static initialisation, before any test. googletest takes ownership
// of the environment, so nothing here may delete it.
const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

// A plug-in is handed Request as a plain function pointer, which can carry no context. The running
// test's host therefore has to be found through this global; it is null between tests.
const tRequestHost* gHost = nullptr;
// Passes a plug-in's request on to the host of the running test, and answers 0 when there is none.
uintptr_t Request(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    return gHost ? ServeSystemRequest(*gHost, code, a2, a3, a4, a5) : 0;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Members are built before the constructor body runs, so they exist before the first test's
// QApplication does; a widget could not be added here as a plain member. At the end gHost is
// cleared first. Then the members go in reverse order, the plug-in manager before the temporary
// folder its plug-ins were copied to.
class PluginServicesTest : public ::testing::Test {
protected:
    PluginServicesTest() {
        EnsureApp();
        gHost = &host;
    }
    ~PluginServicesTest() override { gHost = nullptr; }

    // Copies a fixture into the program folder and probes it there.
    sPlugin& Install(const std::string& folder, const std::string& file) {
        const std::string from = std::string(QUILLON_BIN_DIR) + "/../fixtures/services/" + file;
        const std::string to = program.file(folder + "/" + file);
        // QFile::copy makes no folders, so the target's folder has to exist first. It also refuses
        // to overwrite, so installing the same file twice in one test fails.
        QDir().mkpath(QFileInfo(QString::fromStdString(to)).absolutePath());
        EXPECT_TRUE(QFile::copy(QString::fromStdString(from), QString::fromStdString(to))) << from;
        EXPECT_EQ(plugins.ProbePlugin(program.file(folder + "/"), file), 1) << file;
        // The probe has just added the record, so it is the last one in the manager.
        return *plugins.Plugin(plugins.Count() - 1);
    }

    qltest::ScriptedPrompts prompts;
    qltest::TempProgramFolder program;
    CPluginManager plugins;
    tRequestHost host;
};

// Sends one mouse event straight to the widget, so its effect can be checked as soon as this
// returns. The position is in the widget's own coordinates. The buttons are those held once the
// event has happened: the left one for a press or a move, none for a release.
void Mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

TEST_F(PluginServicesTest, APluginRunsDravelsMeshOperations) {
    sPlugin& record = Install("Plugins", "services.qlp");
    CPluginUse use(record);
    // The export is found by its text and its type is taken from the template argument, so the
    // compiler can't notice if the two disagree.
    auto check = use.Proc<tServicesMeshCheckProc>("ServicesMeshCheck");
    ASSERT_TRUE(check);
    // The mesh work runs inside the plug-in; the test sees only the one value it answers.
    EXPECT_EQ(check(), kMeshChecksAll);
}

TEST_F(PluginServicesTest, FloatBarOfAPluginIsARollUpBarWhoseCurveEditsItsKeysAndWhosePickerAsksForAFolder) {
    sPlugin& record = Install("Plugins", "services.qlp");
    // Compared whole and not as a bit test, so a plug-in that reported a further kind of support
    // would fail here.
    ASSERT_EQ(record.supports, SUP_TOOLS);
    CPluginUse use(record);
    auto load = use.Proc<tOnLoadFloatBarProc>(ql_export::OnLoadFloatBar);
    auto key = use.Proc<tServicesKeyProc>("ServicesKey");
    ASSERT_TRUE(load && key);
    QWidget frame;
    QWidget* made = nullptr;
    ASSERT_EQ(load(0, &made, &frame, nullptr, record.module), 1u);
    // Declared after the frame and the plug-in use, so the bar is deleted before either of them,
    // even when an ASSERT leaves the test early.
    std::unique_ptr<QWidget> owned(made);

    // The plug-in's own class derives from the host's one roll-up bar class.
    auto* bar = qobject_cast<CRollUpBar*>(made);
    // qobject_cast compares meta objects by address. A plug-in carrying its own copy of CRollUpBar
    // would fail here, even with the same class name.
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->BarId(), kServicesBarId);
    EXPECT_EQ(bar->windowTitle(), "Services Bar");
    EXPECT_STRNE(bar->metaObject()->className(), "CRollUpBar");

    auto* curve = qobject_cast<CCurveEdit*>(bar->Control(kCurveId));
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->Points().size(), size_t(kKeyCount));
    // The curve works on the plug-in's keys: the move is made through the control, and the result
    // is read back through the plug-in's own ServicesKey export.
    EXPECT_TRUE(curve->MovePoint(1, 90, 0.25));
    EXPECT_EQ(key(1)->tick, 90);
    EXPECT_FLOAT_EQ(key(1)->value, 0.25f);
    // A point stays between its neighbours and inside the range.
    EXPECT_TRUE(curve->MovePoint(1, 500, 7));
    // Tick 500 is cut to 120 and value 7 to 1.0, yet MovePoint answered true. True therefore means
    // that the point was moved, not that the wanted place was taken as given.
    EXPECT_EQ(key(1)->tick, 120);
    EXPECT_FLOAT_EQ(key(1)->value, 1.0f);
    // The index one past the last key is refused.
    EXPECT_FALSE(curve->MovePoint(kKeyCount, 0, 0));

    // Dragging the first point with the mouse edits the first key.
    curve->resize(128, 108);
    const QPointF from = curve->ToPixel(curve->Points()[0]);
    // The target is tick 30 and value 0.5. Both positions are worked out before the first event,
    // because the drag changes the point that the start is taken from.
    const QPointF to = curve->ToPixel({30, 0.5});
    Mouse(curve, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(curve, QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(curve, QEvent::MouseButtonRelease, to, Qt::NoButton);
    // The place goes through pixels and back, so the key lands close to the target and not exactly
    // on it.
    EXPECT_NEAR(key(0)->tick, 30, 1);
    EXPECT_NEAR(key(0)->value, 0.5f, 0.02f);
    EXPECT_EQ(curve->PointAt({-50, -50}), -1);

    auto* browse = qobject_cast<QPushButton*>(bar->Control(kBrowseId));
    auto* folder = qobject_cast<QLineEdit*>(bar->Control(kFolderEditId));
    ASSERT_TRUE(browse && folder);
    // One answer is set for two clicks; the second dialog finds none and ends as cancelled.
    prompts.answerFolder("/tmp/target/");
    browse->click();
    // The closing slash of the chosen folder is dropped.
    EXPECT_EQ(folder->text(), "/tmp/target");
    browse->click();  // cancelled: the folder stays
    EXPECT_EQ(folder->text(), "/tmp/target");
    const auto& asked = prompts.backend().folderDialogs();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, kFolderCaption);
    // The second dialog opened at the folder the first one had put into the edit field.
    EXPECT_EQ(asked[1].folder, "/tmp/target");
    owned.reset();
}

TEST_F(PluginServicesTest, TheFramesDockShowsThePluginsRollUpBarWithOneCaption) {
    sPlugin& record = Install("Plugins", "services.qlp");
    CPluginUse use(record);
    auto load = use.Proc<tOnLoadFloatBarProc>(ql_export::OnLoadFloatBar);
    ASSERT_NE(load, nullptr);
    QMainWindow frame;
    QWidget* bar = nullptr;
    ASSERT_EQ(load(0, &bar, &frame, nullptr, record.module), 1u);
    CQtBarHost bars(&frame);
    std::unique_ptr<IFloatBarWindow> window = bars.AdoptFloatBar(bar);
    ASSERT_NE(window, nullptr);
    auto* dock = qobject_cast<QDockWidget*>(window->Container());
    ASSERT_NE(dock, nullptr);
    // The roll-up bar is a dock widget itself and sits inside the host's dock. To keep one
    // caption, its own title bar is replaced by another widget and its features are switched off,
    // which the checks below confirm.
    EXPECT_EQ(dock->widget(), bar);
    EXPECT_EQ(dock->windowTitle(), "Services Bar");
    auto* rollUp = qobject_cast<CRollUpBar*>(bar);
    ASSERT_NE(rollUp, nullptr);
    EXPECT_NE(rollUp->titleBarWidget(), nullptr);
    EXPECT_EQ(rollUp->features(), QDockWidget::NoDockWidgetFeatures);
    // The size is given in dialog units, so it is converted by the same function and not written
    // down in pixels.
    EXPECT_EQ(rollUp->Content()->size(), DialogUnits(134, 98));
    // The window goes first, while the bar host, the frame and the plug-in it depends on are still
    // there.
    window->Destroy();
    window.reset();
}

TEST_F(PluginServicesTest, PluginWithItsOwnRollUpBarClassUnloadsOnceItsBarIsGone) {
    const std::string path = std::string(QUILLON_BIN_DIR) + "/../fixtures/services/services.qlp";
    // Loaded with dlopen and not through the manager, so this test holds the only handle it knows
    // of. The path is the built file and not a temporary copy, which the loader would treat as
    // another library.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto load = reinterpret_cast<tOnLoadFloatBarProc>(dlsym(module, ql_export::OnLoadFloatBar));
    ASSERT_NE(load, nullptr);
    QWidget frame;
    QWidget* bar = nullptr;
    ASSERT_EQ(load(0, &bar, &frame, nullptr, nullptr), 1u);
    bar->show();
    // Lets the events that show() posted run while the bar still exists.
    QApplication::processEvents();
    // The destructor's code lies in the plug-in, so the bar has to go before the dlclose below.
    delete bar;
    void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);  // the check below can see a loaded library
    ASSERT_EQ(loaded, module);
    // RTLD_NOLOAD loads nothing, but a handle it finds counts as one more reference. Without this
    // dlclose the library would stay loaded and the last check would fail.
    dlclose(loaded);
    ASSERT_EQ(dlclose(module), 0);
    // A result of 0 from dlclose only says that the reference was dropped. Asking once more with
    // RTLD_NOLOAD shows whether the library has really gone.
    void* again = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(again, nullptr) << "the plug-in stayed loaded";
    if (again) dlclose(again);
}

TEST_F(PluginServicesTest, FlagNamesOfFiltersAreCollectedUpToTheFirstShortText) {
    Install("Filters", "servicesfilter.qlf");
    const std::vector<tMiscFlagNames> blocks = plugins.MiscFlagNames();
    // The standard block comes first and the filter's two follow in their order, so a count of
    // three also shows that nothing was taken after them.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_STREQ(blocks[0].Title(), "Standard Quillon's meaning");
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(blocks[0].Object(i), "");
    EXPECT_STREQ(blocks[1].Title(), "Services game");
    EXPECT_STREQ(blocks[1].Vertex(0), "V1");
    EXPECT_STREQ(blocks[1].Vertex(1), "V2");
    EXPECT_STREQ(blocks[1].Vertex(2), "");
    EXPECT_STREQ(blocks[1].Face(0), "F1");
    EXPECT_STREQ(blocks[1].Object(0), "Shadow");
    EXPECT_STREQ(blocks[1].Object(1), "Collide");
    EXPECT_STREQ(blocks[2].Title(), "Services physics");
    EXPECT_STREQ(blocks[2].Face(3), "Glass");
    EXPECT_STREQ(blocks[2].Object(3), "Wheel");
}

// Writes each call as "caption:call " into a log that the pages share, so the order between pages
// can be seen as well as the order within one. The log is held by reference and must outlive the
// page.
class RecordingPage : public CPropertyPage {
public:
    RecordingPage(const char* caption, std::string& log) : CPropertyPage(21000, caption), log_(log) {}
    void OnInitDialog() override { log_ += windowTitle().toStdString() + ":init "; }
    void OnOK() override { log_ += windowTitle().toStdString() + ":ok "; }
    void OnReset() override { log_ += windowTitle().toStdString() + ":reset "; }

private:
    std::string& log_;
};

TEST_F(PluginServicesTest, SettingsPagesAreInitialisedWhenFirstShownAndHearHowTheRunEnded) {
    std::string log;
    CGlobalSettingsSheet sheet(nullptr);
    // The sheet starts with its About page at index 0, so these two become pages 1 and 2.
    sheet.AppendPage(new RecordingPage("Units", log));
    sheet.AppendPage(new RecordingPage("Hot Keys", log));
    EXPECT_EQ(sheet.Page(1)->objectName(), "21000");

    // Shown at the first page (the About page), then at the units page,
    // which is left for the hot keys page and back: each page starts once.
    prompts.answerDialog({GLOBAL_SETTINGS_DIALOG, IDOK, [&sheet](QObject*) {
                              sheet.SetActivePage(1);
                              sheet.SetActivePage(2);
                              sheet.SetActivePage(1);
                              return IDOK;
                          }});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Going back to page 1 adds no second init. At OK the pages hear of it in page order, not in
    // the order they were last shown.
    EXPECT_EQ(log, "Units:init Hot Keys:init Units:ok Hot Keys:ok ");

    log.clear();
    // Only page 2 is shown in this second run. It is initialised again, since that happens once
    // per run, and it alone is reset; the units page gets no call.
    sheet.SetActivePage(2);
    prompts.answerDialog({GLOBAL_SETTINGS_DIALOG, IDCANCEL, {}});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(log, "Hot Keys:init Hot Keys:reset ");
}

TEST(MiscFlagNames, TextsAreCutIntoThirteenBoundedLines) {
    const std::string longName(80, 'x');
    struct Case {
        std::string text;
        bool whole;
    };
    // Each line has to end in a newline, so thirteen newlines make a whole text and twelve do not.
    // The fourth text has 1 + 1 + 11 = 13, and what follows is ignored. The last is 1020 + 13 =
    // 1033 characters long, of which 1023 are read: only 3 newlines are seen.
    const Case cases[] = {
        {std::string(13, '\n'), true},
        {std::string(12, '\n'), false},
        {"Title only", false},
        {"T\n" + longName + "\n" + std::string(11, '\n') + "extra\nlines\n", true},
        {std::string(1020, 'y') + std::string(13, '\n'), false},  // past the 1023 characters read
    };
    for (const Case& c : cases) {
        tMiscFlagNames names;
        // A mark in the title shows that a text which is not whole leaves the title as it was.
        std::strcpy(names.lines[0], "kept");
        EXPECT_EQ(ParseMiscFlagNames(c.text.c_str(), names), c.whole) << c.text.size();
        if (!c.whole) {
            EXPECT_STREQ(names.Title(), "kept");
        }
    }
    tMiscFlagNames names;
    ASSERT_TRUE(ParseMiscFlagNames(cases[3].text.c_str(), names));
    // The name of 80 characters is cut to 63, and the rest of it does not run on into the next
    // line.
    EXPECT_EQ(std::string(names.Vertex(0)), longName.substr(0, 63));
    EXPECT_STREQ(names.Object(3), "");
    EXPECT_FALSE(ParseMiscFlagNames(nullptr, names));
}

TEST_F(PluginServicesTest, FilterDialogIsTranslatedByTheHostAndAnsweredByName) {
    sPlugin& record = Install("Filters", "servicesfilter.qlf");
    ASSERT_NE(record.importProc, nullptr);
    CLanguageTable language;
    // The branch has to match the one the filter's dialog asks for, or the check box keeps its
    // English text.
    language.LoadText("[branch]{Quillon\\Filters\\Services}\n{Weld vertices}{Merge points}\n[end]\n");
    host.language = &language;
    QString shown;
    prompts.answerDialog({kImportDialogName, IDOK, [&shown](QObject* dialog) {
                              auto* weld = dialog->findChild<QCheckBox*>(QString::number(kWeldId));
                              // Without the check box the answer is Cancel, so a missing control
                              // shows up as a wrong import result and not as a crash.
                              if (!weld) return IDCANCEL;
                              shown = weld->text();
                              weld->setChecked(true);
                              return IDOK;
                          }});
    tObjectSet objects;
    CPluginUse use(record);
    // The import answers 1 when it has added its object and 2 when its dialog was cancelled. Only
    // one dialog answer is set, so the second import is the cancelled one.
    EXPECT_EQ(record.importProc("a.svc", nullptr, &objects, nullptr, nullptr, &Request, nullptr, record.module), 1u);
    EXPECT_EQ(shown, "Merge points");
    ASSERT_EQ(objects.count, 1);
    // The object's name carries the box's state and its translated text back out of the plug-in.
    EXPECT_STREQ(objects.objects[0].name, "on Merge points");
    // Cancelled: nothing is added.
    EXPECT_EQ(record.importProc("a.svc", nullptr, &objects, nullptr, nullptr, &Request, nullptr, record.module), 2u);
    EXPECT_EQ(objects.count, 1);
    // The cancelled import did open its dialog.
    EXPECT_EQ(prompts.backend().dialogs(), (std::vector<std::string>{kImportDialogName, kImportDialogName}));
}

TEST_F(PluginServicesTest, ExportChangesStatesForItsRunAndPutsTheSavedFlagsWordsBack) {
    sPlugin& record = Install("Filters", "servicesfilter.qlf");
    ASSERT_NE(record.exportProc, nullptr);
    tObjectSet objects;
    for (const char* name : {"Body", "Wheel", "Glass"}) {
        tObject object(name, 0, 0);
        // The object ends with this pass of the loop, while the set is read long after it; the set
        // works on its own copy.
        objects.AddObject(&object);
    }
    objects.objects[1].Select();
    objects.objects[2].SetFlag(0x20);
    // Taken after the selection and the 0x20 flag are set, so the comparison at the end covers
    // them too.
    const DWORD before[3] = {objects.objects[0].flags, objects.objects[1].flags, objects.objects[2].flags};
    const std::string path = program.file("out.svc");
    CPluginUse use(record);
    EXPECT_EQ(record.exportProc(path.c_str(), nullptr, &objects, nullptr, nullptr, &Request, nullptr, record.module),
              1u);
    // Of the three objects only the selected one is written.
    EXPECT_EQ(ReadText(path), "Wheel\n");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(objects.objects[i].flags, before[i]) << i;
}

}  // namespace
