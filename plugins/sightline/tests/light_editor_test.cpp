// The Dummy Light settings: the editor's buttons and edits, and the dialog
// and the Units page made by the built plug-in's creators.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <clocale>
#include <cstring>
#include <memory>

#include "dravel/global.h"
#include "dravel/state.h"
#include "dravel_ui/property_page.h"
#include "sdk/plugin.h"
#include "sdk/requests.h"
#include "sightline/logic/light_editor.h"
#include "sightline/logic/light_effects.h"
#include "sightline_fixture.h"
#include "support/temp_folders.h"

namespace {

using namespace sightline;

// The widget tests' application, made on first use and destroyed when the
// test program ends.
int gArgc = 1;
// A writable array, because argv holds char*. These globals have static lifetime since
// QApplication takes argc by reference and needs argc and argv for as long as it exists.
char gName[] = "test_tools_sightline";
char* gArgv[] = {gName, nullptr};
std::unique_ptr<QApplication> gApp;

class AppEnvironment : public ::testing::Environment {
public:
    // GoogleTest calls this after the last test, while main is still running, so the application
    // goes before static destruction. If no widget test ran, gApp is empty and the reset does
    // nothing.
    void TearDown() override { gApp.reset(); }
};
// Initialising this global registers the environment before main starts the tests. GoogleTest owns
// the object, so nothing here deletes it.
const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

void EnsureWidgetApp() {
    // Qt allows one application object at a time, so an existing one is used and gApp then stays
    // empty.
    if (!QCoreApplication::instance()) gApp = std::make_unique<QApplication>(gArgc, gArgv);
}

// Drives one record through the editor with no object set. The pointer r is kept throughout, so
// the checks also show that edits change the record in place.
TEST(DummyLightEditor, PhasesDurationAndCopies) {
    DummyLightList list;
    DummyLightEditor editor(list, nullptr);
    editor.Create();
    DummyLightRecord* r = editor.Current();
    ASSERT_NE(r, nullptr);
    // Growing from 2 phases (0 and 60 of 60) to 3 gives 0, 40 and 60.
    r->phases[1].colour = 0x00FF00;
    editor.SetPhaseCount(3);
    ASSERT_EQ(r->phaseCount, 3u);
    EXPECT_EQ(r->phases[0].time, 0u);
    EXPECT_EQ(r->phases[1].time, 40u);
    EXPECT_EQ(r->phases[2].time, 60u);
    // The added last phase takes over the colour of the phase that was last before.
    EXPECT_EQ(r->phases[2].colour, 0x00FF00u);
    editor.SetPhaseCount(2);
    EXPECT_EQ(r->phaseCount, 2u);
    EXPECT_EQ(r->phases[1].time, 40u);  // shrinking changes only the count
    // A record has room for 20 phases, so 50 is cut to 20.
    editor.SetPhaseCount(50);
    EXPECT_EQ(r->phaseCount, 20u);

    editor.SetPhaseCount(2);
    // Shrinking left the last phase at 40. It is put back on the end, so that the change of
    // duration from 60 to 120 can be seen to carry it from 60 to 120.
    r->phases[1].time = 60;
    editor.SetDuration(120);
    EXPECT_EQ(r->duration, 120u);
    EXPECT_EQ(r->phases[1].time, 120u);
    // A duration below the minimum is raised to it, not refused.
    editor.SetDuration(1);
    EXPECT_EQ(r->duration, kMinDuration);

    // The name field has 64 bytes: 63 characters and the terminator.
    editor.Rename(std::string(100, 'r'));
    EXPECT_EQ(std::strlen(r->name), 63u);
    editor.Rename("Blinker");
    editor.SetSample(7);
    EXPECT_EQ(r->textureSample, 3u);
    // A new record starts with only DLO_Z_TEST set. Setting one bit and clearing the other must
    // leave exactly DLO_FIXED_FACING, so neither call may disturb the other's bit.
    editor.SetOption(DLO_FIXED_FACING, true);
    editor.SetOption(DLO_Z_TEST, false);
    EXPECT_EQ(r->options, DLO_FIXED_FACING);

    // The copy becomes the current record, so Current has to be asked again; r still points to the
    // original.
    editor.Copy();
    DummyLightRecord* copy = editor.Current();
    ASSERT_NE(copy, r);
    EXPECT_STREQ(copy->name, "Blinker copy");
    EXPECT_EQ(copy->id, 2u);
    EXPECT_EQ(copy->options, r->options);
    EXPECT_EQ(copy->duration, r->duration);
    // New records go to the head of the list, which is why the copy is also the first record entry
    // after the "no dummy" line.
    EXPECT_EQ(list.First(), copy);
    ASSERT_EQ(editor.Entries().size(), 3u);
    EXPECT_EQ(editor.Entries()[0].text, kNoDummy);
    EXPECT_EQ(editor.Entries()[1].text, "Blinker copy");

    // Deleting removes the current record and chooses no other, even though the original is still
    // in the list.
    editor.Delete();
    EXPECT_EQ(editor.Current(), nullptr);
    EXPECT_EQ(list.Count(), 1);
}

TEST(DummyLightEditor, CurveEditsStayInBounds) {
    DummyLightList list;
    DummyLightEditor editor(list, nullptr);
    editor.Create();
    editor.SetPhaseCount(3);
    DummyLightRecord* r = editor.Current();
    // The second argument picks the field of the phase: 2 is the opacity, 4 the X stretch and 6
    // the FOV range. Values are held to 0..1, so 3.0 becomes 1 and -1.0 becomes 0.
    editor.SetPhaseValue(1, 2, 0.25f);
    EXPECT_EQ(r->phases[1].opacity, 0.25f);
    editor.SetPhaseValue(1, 6, 3.0f);
    EXPECT_EQ(r->phases[1].fovRange, 1.0f);
    editor.SetPhaseValue(0, 4, -1.0f);
    EXPECT_EQ(r->phases[0].xStretch, 0.0f);
    editor.SetPhaseValue(9, 2, 0.5f);  // no such phase: nothing
    // A middle phase cannot pass the one after it: 100 stops at 60, the time of the last phase.
    editor.SetPhaseTime(1, 100);
    EXPECT_EQ(r->phases[1].time, 60u);
    editor.SetPhaseTime(1, 10);
    EXPECT_EQ(r->phases[1].time, 10u);
    editor.SetPhaseTime(0, 30);  // the ends stay
    editor.SetPhaseTime(2, 30);
    EXPECT_EQ(r->phases[0].time, 0u);
    EXPECT_EQ(r->phases[2].time, 60u);
    // Only the low 24 bits are colour, so the top byte 0xAB is dropped.
    editor.SetPhaseColour(2, 0xAB123456);
    EXPECT_EQ(r->phases[2].colour, 0x123456u);
    // PhaseValue uses the same field numbers as SetPhaseValue and returns the opacity set at the
    // start.
    EXPECT_EQ(DummyLightEditor::PhaseValue(r->phases[1], 2), 0.25f);
}

TEST(DummyLightEditor, OpensOnTheSelectionsRecordAndAssigns) {
    DummyLightList list;
    const uint32_t a = list.Create()->id;
    const uint32_t b = list.Create()->id;
    tObjectSet objects;
    for (const char* name : {"x", "y", "z"}) {
        // The local object ends with each pass, so the test works on the set's own elements from
        // here on.
        tObject o(name);
        objects.AddObject(&o);
    }
    DummyLightEditor editor(list, &objects);
    editor.Choose(a);
    objects.objects[0].Select();
    objects.objects[1].Select();
    // Assign returns how many objects it changed: x and y are selected, z is not and keeps 0.
    EXPECT_EQ(editor.Assign(), 2);
    EXPECT_EQ(objects.objects[1].GetMiscFlag(3), a);
    EXPECT_EQ(objects.objects[1].visual.presetId, kDummyLightId);
    EXPECT_EQ(objects.objects[2].GetMiscFlag(3), 0u);
    // Open chooses the record that the whole selection shares. With both objects on a that is a;
    // once one of them refers to b there is no common record and none is chosen.
    editor.Open();
    EXPECT_EQ(editor.Current(), list.Find(a));
    objects.objects[1].SetMiscFlag(3, b);
    editor.Open();
    EXPECT_EQ(editor.Current(), nullptr);
}

TEST(SightlineWidgets, TheCreatorsMakeTheirPages) {
    EnsureWidgetApp();
    auto descriptor = sltest::Export<tRenderDescProc>(ql_export::GetRenderingDescriptor);
    ASSERT_NE(descriptor, nullptr);
    tProcParams p{};
    // Index 4 is the dummy light's descriptor, the one whose createSettings is tried here.
    p.intArg = 4;
    qlmVisualRenderDescriptor* d = descriptor(&p);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->createSettings, nullptr);
    QWidget parent;
    tProcParams create{};
    // The creator takes its parent widget through the file field, hence the cast to an unrelated
    // type.
    create.file = reinterpret_cast<CFile*>(&parent);
    // The creator answers only for the effect id it serves: 16 gives no dialog, 48 does.
    create.intArg = 16;
    EXPECT_EQ(d->createSettings(&create), nullptr);
    create.intArg = 48;
    QWidget* dialog = d->createSettings(&create);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &parent);
    // The controls are found by object name, which is the control's number written as text.
    auto* combo = dialog->findChild<QComboBox*>("1001");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->itemText(0), kNoDummy);
    auto* checks = dialog->findChild<QListWidget*>("1007");
    ASSERT_NE(checks, nullptr);
    EXPECT_EQ(checks->count(), 5);
    EXPECT_EQ(checks->item(3)->text(), "Disable \"turn to the Viewer\"");
    // Create makes a record and chooses it.
    auto* create104 = dialog->findChild<QPushButton*>("1000");
    ASSERT_NE(create104, nullptr);
    create104->click();
    // The "no dummy" line plus the new record make two entries.
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), "White glow");
    EXPECT_EQ(dialog->findChild<QSpinBox*>("1020")->value(), 2);

    // Dragging the second opacity point to the bottom of the curve view.
    dialog->findChild<QComboBox*>("1016")->setCurrentIndex(2);
    auto* curve = dialog->findChild<QWidget*>("curve");
    ASSERT_NE(curve, nullptr);
    // With a margin of 4 pixels on each side this leaves a plot of 200 by 100. Time 60 of 60 is
    // then x = 4 + 200, opacity 1 is y = 4 and opacity 0 is y = 104.
    curve->resize(208, 108);
    const QPointF second(204, 4);  // time 60 of 60, opacity 1
    const QPointF bottom(204, 104);
    QMouseEvent press(QEvent::MouseButtonPress, second, curve->mapToGlobal(second), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A move has no button of its own, only the left one held; the release names the left button
    // and has none held any more.
    QMouseEvent move(QEvent::MouseMove, bottom, curve->mapToGlobal(bottom), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, bottom, curve->mapToGlobal(bottom), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers at once, so no event loop is needed and the events may live on the stack.
    QCoreApplication::sendEvent(curve, &press);
    QCoreApplication::sendEvent(curve, &move);
    QCoreApplication::sendEvent(curve, &release);
    auto get = sltest::Export<tSystemRequestMapProc>(ql_export::SystemRequestMap);
    DWORD code = 0;
    tSystemRequest lights = nullptr;
    // Each call of the map yields one handler and writes its code; a null handler ends the walk.
    for (tSystemRequest h = get(&code); h; h = get(&code))
        if (code == 0x8015) lights = h;
    ASSERT_NE(lights, nullptr);
    // The combo entry carries the record's id as its data, and the request reads the id through a
    // pointer to int.
    const int id = combo->currentData().toInt();
    DummyLightRecord* edited = nullptr;
    ASSERT_EQ(lights(0x8015, 0, 0, reinterpret_cast<uintptr_t>(&id), reinterpret_cast<uintptr_t>(&edited)), 1u);
    EXPECT_EQ(edited->phases[1].opacity, 0.0f);
    EXPECT_EQ(edited->phases[0].opacity, 1.0f);
    EXPECT_EQ(edited->phases[1].time, 60u);  // the last phase stays at the end
    delete d;
    // The records live in the loaded module, which other tests share, so the list is emptied
    // again.
    if (auto cleanUp = sltest::Export<tProcedure>("CleanUpRenderEffectsPre")) cleanUp(nullptr);
}

}  // namespace

namespace {

class UnitsPageWidget : public sltest::SightlineTest {
protected:
    void SetUp() override { EnsureWidgetApp(); }
    // The page goes, the plug-in ends, and the display unit and the
    // numbers' locale are as before, however the test ended.
    void TearDown() override {
        delete page_;
        // A test that is skipped before Start has loaded nothing, so there is nothing to unload.
        if (started_) sltest::Export<tProcedure>(ql_export::PluginUnload)(&scene.Params());
        Global.unitFactor = factor_;
        SetUnitName("");
        std::setlocale(LC_NUMERIC, locale_.c_str());
    }
    // Starts the plug-in as the program does; the page it adds to the
    // settings sheet (SR_ADD_SETTINGS_PAGE), nullptr when none.
    QWidget* Start() {
        // The answer must be in place before the load below, because the plug-in sends this
        // request while it starts. The page arrives as an integer in the fourth argument.
        host.Respond(SR_ADD_SETTINGS_PAGE, [this](const qltest::RequestCall& c) {
            page_ = reinterpret_cast<QWidget*>(c.a4);
            return uintptr_t(1);
        });
        sltest::Export<tProcedure>(ql_export::PluginSafeLoad)(&scene.Params());
        started_ = true;
        return page_;
    }
    // Registers a unit as a filter does (request 0x8001).
    void Register(const char* shortName, const char* fullName, float factor) {
        Handler(0x8001)(0x8001, uintptr_t(shortName), uintptr_t(fullName), uintptr_t(&factor), 0);
    }

    qltest::TempProfile home_;
    const float factor_ = Global.unitFactor;
    // A null locale only asks for the current one. The text is copied because a later setlocale
    // call may overwrite the buffer it returns.
    const std::string locale_ = std::setlocale(LC_NUMERIC, nullptr);
    QWidget* page_ = nullptr;
    bool started_ = false;
};

TEST_F(UnitsPageWidget, StartAddsTheUnitsPageWhichListsAndSetsTheDefault) {
    QWidget* page = Start();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle(), "Units");
    page->show();
    qobject_cast<CPropertyPage*>(page)->OnInitDialog();  // as the sheet opens it
    auto* list = page->findChild<QListWidget*>("1000");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "Generic Quillon unit");
    EXPECT_EQ(page->findChild<QLineEdit*>("1004")->text(), "1.0000");
    // Opening the page asks the host once to translate the dialog.
    EXPECT_EQ(host.Count(SR_TRANSLATE_DIALOG), 1);

    // 1003 is the full name, 1008 the short name and 1004 the coefficient; button 1001 adds them
    // as a new unit.
    page->findChild<QLineEdit*>("1003")->setText("Feet");
    page->findChild<QLineEdit*>("1008")->setText("ft");
    page->findChild<QLineEdit*>("1004")->setText("0.3048");
    page->findChild<QPushButton*>("1001")->click();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentItem()->text(), "Feet");
    page->findChild<QPushButton*>("1005")->click();
    // The list is sorted by name, so Feet stands before Generic although it was added later.
    EXPECT_EQ(list->item(0)->text(), "Feet (Default)");
    EXPECT_STREQ(Global.unitName, "ft");
    EXPECT_EQ(host.Count(SR_UPDATE), 1);
}

// Each opening of the settings sheet fills the list from the table as it is
// then: a unit removed since the last opening is no longer listed.
TEST_F(UnitsPageWidget, EveryOpeningListsTheUnitsAsTheyAreThen) {
    QWidget* page = Start();
    ASSERT_NE(page, nullptr);
    auto* sheetPage = qobject_cast<CPropertyPage*>(page);
    ASSERT_NE(sheetPage, nullptr);
    Register("ft", "Feet", 0.3048f);
    sheetPage->OnInitDialog();
    auto* list = page->findChild<QListWidget*>("1000");
    ASSERT_EQ(list->count(), 2);
    // The request counts in the order of registration, not in the sorted order of the page, where
    // Feet stands first.
    int index = 1;  // Feet, registered after the built-in unit
    Handler(0x8002)(0x8002, 0, 0, uintptr_t(&index), 0);
    sheetPage->OnInitDialog();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "Generic Quillon unit");
}

// On a German desktop the coefficient shows in the form the page reads
// back: "Update unit properties" without an edit keeps the factor, and a
// typed "1,5" is one and a half.
TEST_F(UnitsPageWidget, AGermanDesktopsCoefficientReadsBackAsShown) {
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    QWidget* page = Start();
    ASSERT_NE(page, nullptr);
    // The factor has a fraction on purpose: a reader that expects a decimal comma would stop at
    // the point in "1.0600" and store 1.
    Register("meters", "Arena meters", 1.06f);  // sorted first, and shown
    auto* sheetPage = qobject_cast<CPropertyPage*>(page);
    sheetPage->OnInitDialog();
    auto* coefficient = page->findChild<QLineEdit*>("1004");
    EXPECT_EQ(coefficient->text(), "1.0600");
    page->findChild<QPushButton*>("1010")->click();  // no edit
    sheetPage->OnInitDialog();
    EXPECT_EQ(coefficient->text(), "1.0600");
    coefficient->setText("1,5");
    page->findChild<QPushButton*>("1010")->click();
    // Opening the page again fills the field from the unit table, so the check sees the stored
    // factor and not the text just typed.
    sheetPage->OnInitDialog();
    EXPECT_EQ(coefficient->text(), "1.5000");
}

}  // namespace
