// The float bar "FCE Custom Settings" on a scene built in code: what it
// shows at each level, what Apply and Change... do to the scene, the undo
// step Apply records, and the rename dialog's reading of names.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <algorithm>

#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel_ui/control_ids.h"
#include "highstakes/change_dialog.h"
#include "highstakes/settings_bar.h"
#include "platform/module.h"
#include "sdk/plugin.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/fake_host.h"
#include "support/filter_harness.h"
#include "support/scripted_prompts.h"
#include "support/view_driver.h"

namespace {

using namespace highstakes;

// Drives the float bar against a scene held in memory, with the object set, undo stack and request
// function hung into the global CurrentState before the bar is loaded. Most tests build an object,
// add it, switch the level, then set check boxes or script a dialog and call Apply or Change,
// reading the result back from the set, the labels, the undo stack and the recorded updates. The
// bar learns of a changed scene through its hooks, so a test that edits the set directly calls one
// before it reads a label. The last two tests leave the fixture out: one opens the rename dialog
// alone, the other reaches the bar through the built filter's exports.
class FceBarTest : public ::testing::Test {
protected:
    FceBarTest() {
        CurrentState.params.objectSet = &set;
        CurrentState.params.undoStack = &undo;
        CurrentState.params.systemRequest = host.Function();
        // Records each update request in two parallel lists: the flags a4 points to, or 0 when a4
        // is null, and the object set passed in a2. The lists' lengths also tell how many updates
        // an action sent.
        host.Respond(SR_UPDATE, [this](const qltest::RequestCall& c) {
            updates.push_back(c.a4 ? *reinterpret_cast<const DWORD*>(c.a4) : 0);
            updateSets.push_back(c.a2);
            return uintptr_t(0);
        });
        QWidget* out = nullptr;
        // The address of the frame serves as a module handle that is merely not null, which is
        // enough for the load to succeed; a null one is refused, as the first test shows.
        EXPECT_EQ(LoadSettingsBar(0, &out, &frame, nullptr, reinterpret_cast<QLModule>(&frame)), 1u);
        bar = static_cast<CFceSettingsBar*>(out);
    }
    // The destructor body runs before the members go, so the bar is deleted while its frame, the
    // set and the undo stack still exist. Were it left to the members, the bar would outlive the
    // scene it works on.
    ~FceBarTest() override { delete bar; }

    template <class T>
    T* Control(int id) const {
        // Gives null when the id is missing or belongs to another widget class. The callers
        // dereference the result at once, so T has to match the control.
        return qobject_cast<T*>(FindControl(bar, id));
    }
    QCheckBox* Box(int id) const { return Control<QCheckBox>(id); }
    std::string Text(int id) const { return Control<QLabel>(id)->text().toStdString(); }
    // As the host tells the bar of a new level, then of the changed scene.
    void Level(int level) {
        // The level is stored first because the hooks take it from CurrentState. The level hook
        // alone would show the new level with the old object count; the scene hook after it counts
        // again.
        CurrentState.SetLevel(level);
        bar->OnLevelChanged();
        bar->OnSceneChanged();
    }
    // The parameter dies when Add returns, so the set keeps a copy. Later changes to a test's
    // local object don't reach the scene; they have to go through set.objects.
    int Add(tObject o) { return set.AddObject(&o); }

    // Declared first and so destroyed last, after the set, the undo stack and the host that
    // CurrentState points to.
    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    qltest::FakeHost host;
    tObjectSet set;
    tUndoStack undo;
    QMainWindow frame;
    CFceSettingsBar* bar = nullptr;
    std::vector<DWORD> updates;  // the result flags of each SR_UPDATE
    std::vector<uintptr_t> updateSets;
};

TEST_F(FceBarTest, LoadRefusesOtherIndicesAndMissingResources) {
    QWidget* out = nullptr;
    // A wrong index is refused silently and a missing module with a box. The single text expected
    // below covers both calls, so a box for index 1 would fail the test as well.
    EXPECT_EQ(LoadSettingsBar(1, &out, &frame, nullptr, reinterpret_cast<QLModule>(&frame)), 0u);
    EXPECT_EQ(LoadSettingsBar(0, &out, &frame, nullptr, nullptr), 0u);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Resources not found or Editor window was not created!"});
    EXPECT_EQ(bar->windowTitle().toStdString(), "FCE Custom Settings");
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(FceBarTest, FaceLevelShowsMixedFlagsAndApplyChangesOnlyTheDecidedOnes) {
    tObject car = qltest::MakeGrid(":HB", 2);  // 8 faces
    car.Mark();
    car.faces.items[0].Select();
    car.faces.items[1].Select();
    car.faces.items[2].Select();
    car.faces.items[2].Hide();                // hidden faces are left alone
    car.faces.items[0].SetMiscFlag(0, 0x20);  // "Cracked" on one of the two
    car.faces.items[0].renderFlags = 0x40;    // "High chrome" on it
    car.faces.items[1].renderFlags = 0x40;    // and on the other
    Add(car);
    Level(LV_FACES);
    // Three faces are selected but one of them is hidden, so the count is 2.
    EXPECT_EQ(Text(IDC_COUNT), "2");
    EXPECT_EQ(Text(IDC_STATE), "Faces Selected");
    EXPECT_TRUE(Box(1006)->isEnabled());
    EXPECT_FALSE(Box(IDC_ROTATABLE)->isEnabled());
    // The three states follow from the two visible selected faces: misc flag 0x20 is on one of
    // them, so its box is partial; render flag 0x40 is on both, so its box is ticked; render flag
    // 0x20 is on neither, so its box is empty.
    EXPECT_EQ(Box(1011)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Box(1007)->checkState(), Qt::Checked);
    EXPECT_EQ(Box(1006)->checkState(), Qt::Unchecked);

    Box(1006)->setCheckState(Qt::Checked);    // "Don't chrome": render flag 0x20
    Box(1007)->setCheckState(Qt::Unchecked);  // "High chrome" off
    Box(1023)->setCheckState(Qt::Checked);    // "Police Lights": bit 17
    bar->Apply();
    const tFace* f = set.objects[0].faces.items;
    EXPECT_EQ(f[0].renderFlags, 0x20u);
    EXPECT_EQ(f[1].renderFlags, 0x20u);
    // The mask leaves out the low four bits, which go along with render flags. Above them face 0
    // keeps its 0x20 because that box stayed partial, and gains 1 << 17 = 0x20000, together
    // 0x20020; face 1 gains only 0x20000.
    EXPECT_EQ(f[0].GetMiscFlag(0) & 0xFFFFFFF0, 0x20020u);  // "Cracked" kept where it was
    EXPECT_EQ(f[1].GetMiscFlag(0) & 0xFFFFFFF0, 0x20000u);
    EXPECT_EQ(f[2].renderFlags, 0u);
    EXPECT_EQ(f[3].GetMiscFlag(0), 0u);
    EXPECT_TRUE(HasAny(set.objects[0].requireFlags, RQ_REBUILD));
    EXPECT_EQ(updates, std::vector<DWORD>{0x80803u});
    EXPECT_EQ(updateSets, std::vector<uintptr_t>{uintptr_t(&set)});

    ASSERT_STREQ(undo.GetUndoName(), "Change faces flags");
    // One undo step takes back the render flags and the misc flags together. The checks after it
    // start again from set.objects instead of using f, which was taken before the undo.
    undo.PerformUndo(&CurrentState.params);
    EXPECT_EQ(set.objects[0].faces.items[0].renderFlags, 0x40u);
    EXPECT_EQ(set.objects[0].faces.items[1].GetMiscFlag(0), 0u);
}

TEST_F(FceBarTest, EachFaceBoxTicksItsOwnFlagAndClearsIt) {
    tObject car = qltest::MakeQuad(":HB");
    car.Mark();
    car.faces.items[0].Select();
    Add(car);
    Level(LV_FACES);
    for (const FaceFlagBox& f : kFaceFlagBoxes) {
        // A partial box means leave the flag alone, so setting all of them partial first makes the
        // one box under test the only one Apply acts on. The next round needs this again, as the
        // last box is left unchecked.
        for (const FaceFlagBox& other : kFaceFlagBoxes) Box(other.id)->setCheckState(Qt::PartiallyChecked);
        Box(f.id)->setCheckState(Qt::Checked);
        bar->Apply();
        const tFace& face = set.objects[0].faces.items[0];
        static constexpr DWORD kRender[4] = {0x20, 0x40, 0x2, 0x10};
        // The first four bits have a render flag beside their misc bit, the others have none. Bit
        // 1 gives render flag 0x40 and misc flag 0x2; bit 17 gives no render flag and misc flag
        // 0x20000.
        const DWORD render = f.bit < 4 ? kRender[f.bit] : 0;
        EXPECT_EQ(face.renderFlags, render) << f.label;
        EXPECT_EQ(face.GetMiscFlag(0), 1u << f.bit) << f.label;
        EXPECT_EQ(set.objects[0].faces.items[1].GetMiscFlag(0), 0u) << f.label;  // not selected
        Box(f.id)->setCheckState(Qt::Unchecked);
        bar->Apply();
        EXPECT_EQ(face.renderFlags, 0u) << f.label;
        EXPECT_EQ(face.GetMiscFlag(0), 0u) << f.label;
    }
    // Ticking and clearing 18 boxes makes 36 Apply calls. The stack holds no more steps than
    // undoDepth, so the smaller of the two numbers is expected.
    EXPECT_EQ(undo.UndoCount(), std::min(2 * kFaceFlagCount, CurrentState.undoDepth));  // one step per Apply
}

TEST_F(FceBarTest, VertexLevelSetsTheRotatableFlagAndUndecidedStillRecords) {
    tObject car = qltest::MakeQuad(":OD");
    car.Mark();
    car.vertices.items[0].Select();
    car.vertices.items[1].Select();
    car.vertices.items[0].SetFlag(AF_MISC1);
    Add(car);
    Level(LV_VERTICES);
    EXPECT_EQ(Text(IDC_STATE), "Vertices Selected");
    EXPECT_EQ(Box(IDC_ROTATABLE)->checkState(), Qt::PartiallyChecked);
    bar->Apply();  // undecided: nothing changes, the step is recorded all the same
    EXPECT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(host.Count(SR_UPDATE), 1);
    EXPECT_TRUE(set.objects[0].vertices.items[0].HasFlag(AF_MISC1));
    EXPECT_FALSE(set.objects[0].vertices.items[1].HasFlag(AF_MISC1));

    Box(IDC_ROTATABLE)->setCheckState(Qt::Checked);
    bar->Apply();
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(set.objects[0].vertices.items[i].HasFlag(AF_MISC1)) << i;
    EXPECT_FALSE(set.objects[0].vertices.items[2].HasFlag(AF_MISC1));
    // Takes back the second Apply only. Vertex 0 had the flag from the start, so vertex 1 is the
    // one that shows whether the undo worked.
    undo.PerformUndo(&CurrentState.params);
    EXPECT_FALSE(set.objects[0].vertices.items[1].HasFlag(AF_MISC1));
}

TEST_F(FceBarTest, TwoMarkedObjectsDisableEveryGroup) {
    tObject a = qltest::MakeQuad("a"), b = qltest::MakeQuad("b");
    // Below object level the bar goes by marked objects, not selected ones. Two marks are enough
    // to shut every group, even though only one of the objects has a selected face.
    a.Mark(), b.Mark();
    a.faces.items[0].Select();
    Add(a), Add(b);
    Level(LV_FACES);
    EXPECT_TRUE(bar->Several());
    EXPECT_EQ(Text(IDC_STATE), "Multiple Selection");
    EXPECT_FALSE(Box(1006)->isEnabled());
    EXPECT_FALSE(Box(IDC_ROTATABLE)->isEnabled());
    EXPECT_FALSE(Control<QComboBox>(IDC_OBJECT_COMBO)->isEnabled());
    // At the spline level the same two marked objects read as no selection, not as a multiple one.
    Level(LV_SPLINES);
    EXPECT_EQ(Text(IDC_STATE), "<No Selection>");
}

TEST_F(FceBarTest, ObjectLevelShowsThePartTypeAndChangeRenames) {
    Add(qltest::MakeQuad("car:ODL"));
    tObject damaged = qltest::MakeQuad(":HB[D]");
    damaged.Select();
    Add(damaged);
    Level(LV_OBJECTS);
    EXPECT_EQ(Text(IDC_STATE), "Objects Selected");
    EXPECT_EQ(Control<QComboBox>(IDC_OBJECT_COMBO)->count(), 2);
    // The text is built from two pieces of the name: ":HB" gives the part, and "[D]" adds the
    // "(damages)" ending.
    EXPECT_EQ(Text(IDC_PART_TYPE), "High detailed body (damages)");

    set.objects[1].UnSelect();
    set.objects[0].Select();
    bar->OnSceneChanged();
    // The code is found inside the name, not just at its start, so the "car" in front doesn't
    // matter. "car:ODL" holds both ":OD" and ":ODL", and the entry tested first decides.
    EXPECT_EQ(Text(IDC_PART_TYPE), "Driver, holding steering wheel");  // ":OD" comes first

    // Change...: a white headlight, with the fields the user picked.
    prompts.answerDialog(
        {CHANGE_OBJECT_DIALOG, IDOK, [](QObject* d) {
             auto* w = static_cast<QWidget*>(d);
             // Index 26, after the part types 0 to 25, is the dummy type; it is the one that goes
             // with the kind list and the five light fields.
             qobject_cast<QComboBox*>(FindControl(w, IDC_CHANGE_TYPE))->setCurrentIndex(26);
             qobject_cast<QListWidget*>(FindControl(w, IDC_CHANGE_KIND))->setCurrentRow(0);
             // With kind 0 giving H, the picks read W, N, 9, 0, 0. The Y between W and N has no
             // field of its own, so the name becomes "Dummy:HWYN900".
             const int picks[5] = {0, 0, 9, 0, 0};
             for (int f = 0; f < 5; ++f)
                 qobject_cast<QComboBox*>(FindControl(w, kLightFieldIds[f]))->setCurrentIndex(picks[f]);
             return int(IDOK);
         }});
    bar->Change();
    // The chosen name replaces the old one whole; the "car" in front of the colon is not carried
    // over.
    EXPECT_STREQ(set.objects[0].name, "Dummy:HWYN900");
    EXPECT_EQ(updates, std::vector<DWORD>{0x80040u});
    // Change leaves the bar with no counted object. The part type is therefore read only after the
    // scene hook has counted again.
    EXPECT_EQ(bar->Count(), 0);
    bar->OnSceneChanged();
    EXPECT_EQ(Text(IDC_PART_TYPE), "Dummy");

    // A name another object bears gets the first free "[n]", which the file drops.
    Add(qltest::MakeQuad(":HB[D]"));
    prompts.answerDialog({CHANGE_OBJECT_DIALOG, IDOK, [](QObject* d) {
                              auto* w = static_cast<QWidget*>(d);
                              qobject_cast<QComboBox*>(FindControl(w, IDC_CHANGE_TYPE))->setCurrentIndex(0);
                              qobject_cast<QCheckBox*>(FindControl(w, IDC_CHANGE_DAMAGES))->setChecked(true);
                              return int(IDOK);
                          }});
    bar->Change();
    EXPECT_STREQ(set.objects[0].name, ":HB[D][1]");
    bar->OnSceneChanged();
    // The "[1]" added to make the name unique doesn't disturb the reading of part and damage mark.
    EXPECT_EQ(Text(IDC_PART_TYPE), "High detailed body (damages)");
    set.objects[0].SetName("Dummy:HWYN900");

    // Cancel changes nothing.
    prompts.answerDialog({CHANGE_OBJECT_DIALOG, IDCANCEL, nullptr});
    bar->Change();
    EXPECT_STREQ(set.objects[0].name, "Dummy:HWYN900");
    // The two confirmed dialogs sent one update each. Renaming the object directly and cancelling
    // the third dialog sent none.
    EXPECT_EQ(updates.size(), 2u);
}

TEST_F(FceBarTest, BlueLightDummiesShowAsDummiesNotBodies) {
    // The second letter is the light's colour, and with B it forms ":HB" here and ":TB" below,
    // which are part codes too. As codes are found anywhere in a name, the "Dummy:" start has to
    // be tested before them.
    tObject head = qltest::MakeQuad("Dummy:HBYN900");
    head.Select();
    Add(head);
    Add(qltest::MakeQuad("Dummy:TBYN900"));
    Level(LV_OBJECTS);
    EXPECT_EQ(Text(IDC_PART_TYPE), "Dummy");
    set.objects[0].UnSelect();
    set.objects[1].Select();
    bar->OnSceneChanged();
    EXPECT_EQ(Text(IDC_PART_TYPE), "Dummy");
}

TEST(FceChangeDialog, ReadsNamesOnlyAsFarAsTheyReach) {
    // An index of -1 means nothing is chosen. "Dummy:TRYE512" reads as T = kind 1, R = 1, E = 2
    // and the digits 5, 1, 2, with Y skipped. "Dummy:HWY" ends before the second field, so its
    // name is rebuilt from H and W alone and loses the Y.
    const struct {
        const char* name;
        int type, kind;
        int fields[5];
        const char* back;  // the name OK gives without changes
    } cases[] = {
        {"Dummy:TRYE512", 26, 1, {1, 2, 5, 1, 2}, "Dummy:TRYE512"},
        {"Dummy:H", 26, 0, {-1, -1, -1, -1, -1}, "Dummy:H"},
        {"Dummy:HWY", 26, 0, {0, -1, -1, -1, -1}, "Dummy:HW"},
        {"Dummy::LICENSE_EURO", 26, 6, {-1, -1, -1, -1, -1}, "Dummy::LICENSE_EURO"},
        {"Dummy::LICMED", 26, 8, {-1, -1, -1, -1, -1}, "Dummy::LICMED"},
        // A blue headlight and a blue taillight: their codes hold ":HB" and
        // ":TB", but a name that starts with "Dummy:" is a dummy.
        {"Dummy:HBYN900", 26, 0, {2, 0, 9, 0, 0}, "Dummy:HBYN900"},
        {"Dummy:TBYO512", 26, 1, {2, 1, 5, 1, 2}, "Dummy:TBYO512"},
        {":HB[D]", 0, -1, {-1, -1, -1, -1, -1}, ":HB[D]"},
        {"wheel", -1, -1, {-1, -1, -1, -1, -1}, ""},
    };
    for (const auto& c : cases) {
        CFceChangeObjectDlg d(nullptr, c.name);
        EXPECT_EQ(qobject_cast<QComboBox*>(FindControl(&d, IDC_CHANGE_TYPE))->currentIndex(), c.type) << c.name;
        EXPECT_EQ(qobject_cast<QListWidget*>(FindControl(&d, IDC_CHANGE_KIND))->currentRow(), c.kind) << c.name;
        for (int f = 0; f < 5; ++f)
            EXPECT_EQ(qobject_cast<QComboBox*>(FindControl(&d, kLightFieldIds[f]))->currentIndex(), c.fields[f])
                << c.name << " field " << f;
        // Only part types can have a damaged copy, so the box is off for dummies (26) and for
        // names with no type (-1).
        EXPECT_EQ(qobject_cast<QCheckBox*>(FindControl(&d, IDC_CHANGE_DAMAGES))->isEnabled(),
                  c.type >= 0 && c.type < 26);
        EXPECT_EQ(d.ChosenName(), c.back) << c.name;
    }
}

}  // namespace

namespace {

// The bar through the built filter's exports, as the program's loader
// reaches it: the bar is made hidden, and its hooks follow the scene.
TEST(FceBarExports, TheFiltersBarFollowsTheSceneThroughItsHooks) {
    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    // Locals go in reverse order, so the bar is deleted first, then the frame, and the filter
    // last. The module that holds the bar's code must stay loaded until the bar is gone.
    qltest::FilterModule filter("highstakes.qlf");
    auto load = platform::moduleExportAs<tOnLoadFloatBarProc>(filter.module(), "OnLoadFloatBar");
    auto activate = platform::moduleExportAs<tProcedure>(filter.module(), "FCECustomSettingsActivate");
    auto level = platform::moduleExportAs<tProcedure>(filter.module(), "FCECustomSettingsOnLevelChanged");
    auto misc = platform::moduleExportAs<tProcedure>(filter.module(), "FCECustomSettingsOnMiscChanged");
    auto changed = platform::moduleExportAs<tProcedure>(filter.module(), "FCECustomSettingsOnSceneChanged");
    ASSERT_TRUE(load && activate && level && misc && changed);
    QMainWindow frame;
    QWidget* out = nullptr;
    ASSERT_EQ(load(0, &out, &frame, nullptr, filter.module()), 1u);
    std::unique_ptr<QWidget> bar(out);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->windowTitle().toStdString(), "FCE Custom Settings");

    tObjectSet set;
    tObject car = qltest::MakeQuad(":HRFW");
    car.Select();
    set.AddObject(&car);
    CurrentState.params.objectSet = &set;
    CurrentState.SetLevel(LV_OBJECTS);
    // Activating is enough to fill the labels: neither the level hook nor the scene hook has been
    // called yet.
    EXPECT_EQ(activate(&CurrentState.params), 0u);
    auto text = [&](int id) { return qobject_cast<QLabel*>(FindControl(bar.get(), id))->text().toStdString(); };
    EXPECT_EQ(text(IDC_STATE), "Objects Selected");
    EXPECT_EQ(text(IDC_PART_TYPE), "High detailed right front wheel");
    // Edges: the object still counts until the scene is looked at again.
    CurrentState.SetLevel(LV_EDGES);
    // The count is still 1 from object level, and an unsupported level with something counted
    // reads "<Unsupported>". The misc hook then counts afresh and finds nothing, so the next level
    // hook gives "<No Selection>".
    level(&CurrentState.params);
    EXPECT_EQ(text(IDC_STATE), "<Unsupported>");
    misc(&CurrentState.params);
    level(&CurrentState.params);
    EXPECT_EQ(text(IDC_STATE), "<No Selection>");
    // Besides testing a hook without a scene, this keeps CurrentState from pointing at the local
    // set, which is destroyed before the bar.
    CurrentState.params.objectSet = nullptr;
    EXPECT_EQ(changed(&CurrentState.params), 0u);
}

}  // namespace
