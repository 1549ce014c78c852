// The effect settings dialogs: their records, properties and edits, and the
// objects they assign.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "ambience/logic/settings.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/visual.h"
#include "dravel_ui/curve_edit.h"

namespace ambience {
namespace {

// QApplication keeps a reference to argc and uses argv for its whole life, so both are globals
// rather than locals of SetUp.
int gArgc = 1;
char gName[] = "test_plugins_ambience";
char* gArgv[] = {gName, nullptr};
std::unique_ptr<QApplication> gApp;
// Destroys the application while the test program is still running normally, instead of leaving it
// to the destruction of globals at exit.
struct QtAppEnvironment : ::testing::Environment {
    void TearDown() override { gApp.reset(); }
};
// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment, so it must not be deleted here.
const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

class EffectSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // A process may hold only one QApplication, so the first test creates it and the later
        // ones reuse it.
        if (!QApplication::instance()) gApp = std::make_unique<QApplication>(gArgc, gArgv);
        effects.random = [] { return 0; };
        for (const char* name : {"stack", "lamp"}) {
            tObject o(name);
            objects.AddObject(&o);
        }
        // Only "stack" is selected; "lamp" stays unselected to show that an assignment leaves
        // other objects alone.
        objects.objects[0].Select();
    }
    // Controls carry their numeric id in decimal as the object name. The result is null when no
    // child has both that name and the type T.
    template <class T>
    T* Control(QWidget& w, int id) {
        return w.findChild<T*>(QString::number(id));
    }

    // Dialogs work on these shared records through their models, so a second dialog sees what the
    // first one changed. Both members outlive the dialogs, which are locals of the tests.
    tEffects effects;
    tObjectSet objects;
};

TEST_F(EffectSettings, SmokeDialogCreatesEditsAssignsAndDeletes) {
    CEffectSettings dialog(nullptr, IDD_SMOKE_SETTINGS, std::make_unique<tSmokeModel>(effects), &objects, nullptr);
    auto* records = Control<QListWidget>(dialog, IDC_FX_RECORDS);
    ASSERT_NE(records, nullptr);
    // With no records the list still has one row, the prompt, and there is nothing to assign yet.
    EXPECT_EQ(records->count(), 1);
    EXPECT_EQ(records->item(0)->text(), "< Select one Mashine >");
    EXPECT_FALSE(Control<QPushButton>(dialog, IDC_FX_ASSIGN)->isEnabled());

    Control<QPushButton>(dialog, IDC_FX_CREATE)->click();
    ASSERT_EQ(effects.smoke.size(), 1u);
    EXPECT_EQ(dialog.Record(), effects.smoke.front().id);
    EXPECT_EQ(records->currentItem()->text(), "Standard Smoke");
    auto* edit = Control<QLineEdit>(dialog, IDC_FX_EDIT);
    edit->setText("Exhaust");
    // setText does not emit textEdited, which Qt sends only for typing by the user. The test
    // therefore emits it by hand after each setText, or the dialog would not take the value.
    emit edit->textEdited("Exhaust");
    EXPECT_EQ(effects.smoke.front().name, "Exhaust");
    EXPECT_EQ(records->currentItem()->text(), "Exhaust");

    dialog.ChooseProperty(1);  // Durability
    edit->setText("240");
    emit edit->textEdited("240");
    // The last key moves with the durability, from 120 to 240.
    EXPECT_EQ(effects.smoke.front().keys[3].tick, 240u);
    edit->setText("-3");
    emit edit->textEdited("-3");
    EXPECT_EQ(effects.smoke.front().lifetime, 240u) << "numbers not above 0 are ignored";

    dialog.ChooseProperty(6);  // <Density> in the curve editor
    auto* curve = Control<CCurveEdit>(dialog, IDC_FX_CURVE);
    ASSERT_EQ(curve->Points().size(), 4u);
    // The keys now stand at 0, 80, 160 and 240, so moving point 1 to 90 keeps it between its
    // neighbours. The horizontal value lands in the tick and the vertical one in the density.
    EXPECT_TRUE(curve->MovePoint(1, 90, 0.25));
    EXPECT_EQ(effects.smoke.front().keys[1].tick, 90u);
    EXPECT_FLOAT_EQ(effects.smoke.front().keys[1].density, 0.25f);

    Control<QPushButton>(dialog, IDC_FX_ASSIGN)->click();
    const uint32_t id = effects.smoke.front().id;
    // The link from object to record is the id in misc flag 3; the preset and render procedure
    // mark the object as a smoke effect. The unselected object keeps 0.
    EXPECT_EQ(objects.objects[0].GetMiscFlag(3), id);
    EXPECT_EQ(objects.objects[0].visual.presetId, 32u);
    EXPECT_EQ(objects.objects[0].visual.renderPost, &NullRenderer3D);
    EXPECT_TRUE(objects.objects[0].AllowGenericEdit());
    EXPECT_EQ(objects.objects[1].GetMiscFlag(3), 0u);

    // A dialog opened again shows the record the selected objects share.
    CEffectSettings again(nullptr, IDD_SMOKE_SETTINGS, std::make_unique<tSmokeModel>(effects), &objects, nullptr);
    EXPECT_EQ(again.Record(), id);
    // Copying brings the list to two records and deleting takes one away again. Record() then
    // answers 0, meaning that none is chosen; created ids start at 1.
    Control<QPushButton>(again, IDC_FX_COPY)->click();
    EXPECT_EQ(effects.smoke.size(), 2u);
    Control<QPushButton>(again, IDC_FX_DELETE)->click();
    EXPECT_EQ(effects.smoke.size(), 1u);
    EXPECT_EQ(again.Record(), 0u);
}

TEST_F(EffectSettings, HighlightDialogEditsItsRecord) {
    CEffectSettings dialog(nullptr, IDD_HIGHLIGHT_SETTINGS, std::make_unique<tHighlightModel>(effects), &objects,
                           nullptr);
    EXPECT_EQ(Control<QListWidget>(dialog, IDC_FX_RECORDS)->item(0)->text(), "< Select Highlight >");
    dialog.Create();
    ASSERT_EQ(effects.highlights.size(), 1u);
    auto* edit = Control<QLineEdit>(dialog, IDC_FX_EDIT);
    dialog.ChooseProperty(1);  // Texture
    edit->setText("12");
    emit edit->textEdited("12");
    // 12 is beyond the grid and is stored as the last sample instead of being ignored.
    EXPECT_EQ(effects.highlights.front().sample, kLastSample);
    dialog.ChooseProperty(2);  // Phases
    edit->setText("3");
    emit edit->textEdited("3");
    EXPECT_EQ(effects.highlights.front().keyCount, 3u);
    dialog.ChooseProperty(6);  // <Expansion>: edit and curve
    edit->setText("20000");
    emit edit->textEdited("20000");
    // 20000 ends at the upper limit of 10, as in ExpansionFactor.
    EXPECT_FLOAT_EQ(effects.highlights.front().size, 10.0f);
    // The curve shows one point per key, so it follows the earlier change to three phases.
    EXPECT_EQ(Control<CCurveEdit>(dialog, IDC_FX_CURVE)->Points().size(), 3u);
    dialog.Assign();
    EXPECT_EQ(objects.objects[0].visual.presetId, 38u);
}

TEST_F(EffectSettings, CreatorsAnswerOnlyTheirEffect) {
    tProcParams params{};
    // 38 is the preset number the highlight dialog assigns, so the smoke creator must decline it
    // with null and the highlight creator must answer with a widget, which the caller then owns.
    params.intArg = 38;
    EXPECT_EQ(CreateSmokeSettings(&params), nullptr);
    std::unique_ptr<QWidget> dialog(CreateHighlightSettings(&params));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "111");
}

}  // namespace
}  // namespace ambience
