// The "C3D Faces Settings" bar over the editor's state: three-state boxes
// over a mixed selection, Apply changing only the bits asked for, Undo.
#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include "dravel/state.h"
#include "dravel/undo.h"
#include "rallytwo/faces_bar.h"
#include "rallytwo_fixture.h"
#include "sdk/requests.h"
#include "support/scene_bytes.h"

using namespace rallytest;
using rallytwo::CFacesSettingsBar;

namespace {

std::vector<DWORD> gUpdates;
uintptr_t RecordUpdate(DWORD code, uintptr_t, uintptr_t, uintptr_t a4, uintptr_t) {
    if (code == SR_UPDATE && a4) gUpdates.push_back(*reinterpret_cast<DWORD*>(a4));
    return 0;
}

// The editor's state around one test: a scene of `objects` at the faces level.
class BarTest : public ::testing::Test {
protected:
    void SetUp() override {
        gUpdates.clear();
        CurrentState.params.objectSet = &objects;
        CurrentState.params.undoStack = &undo;
        CurrentState.params.systemRequest = &RecordUpdate;
        CurrentState.SetLevel(LV_FACES);
    }
    void TearDown() override {
        CurrentState.params.objectSet = nullptr;
        CurrentState.params.undoStack = nullptr;
        CurrentState.params.systemRequest = nullptr;
        CurrentState.SetLevel(LV_OBJECTS);
    }
    // An object of eight faces, marked; faces 0-2 selected: faces 0 and 1
    // carry bit 5, face 0 bit 0, face 3 (not selected) bits 5 and 3.
    tObject& AddBody(const char* name = "Body") {
        tObject o = qltest::MakeGrid(name, 2);
        o.Mark();
        const DWORD misc[4] = {0x21, 0x20, 0x400, 0x28};
        for (int j = 0; j < 4; ++j) o.faces.items[j].SetMiscFlag(0, misc[j]);
        for (int j = 0; j < 3; ++j) o.faces.items[j].Select();
        const int i = Add(objects, o);
        return objects.objects[i];
    }
    Qt::CheckState State(int bit) const { return bar->BitBox(bit)->checkState(); }
    QString Text(int id) const { return static_cast<QLabel*>(bar->Control(id))->text(); }

    tObjectSet objects;
    tUndoStack undo;
    QWidget frame;
    CFacesSettingsBar* bar = new CFacesSettingsBar(&frame);
};

}  // namespace

TEST_F(BarTest, BoxesShowAllSomeOrNoneOfTheSelectedFaces) {
    AddBody();
    bar->OnSceneChanged();
    EXPECT_EQ(bar->ShownObject(), 0);
    EXPECT_EQ(Text(rallytwo::FACES_COUNT_ID), "3");
    EXPECT_EQ(Text(rallytwo::FACES_STATUS_ID), "Selected");
    EXPECT_EQ(State(0), Qt::PartiallyChecked);
    EXPECT_EQ(State(5), Qt::PartiallyChecked);
    EXPECT_EQ(State(10), Qt::PartiallyChecked);
    EXPECT_EQ(State(3), Qt::Unchecked);  // only on a face not selected
    EXPECT_EQ(State(1), Qt::Unchecked);
    EXPECT_TRUE(bar->BitBox(5)->isEnabled());
    EXPECT_EQ(bar->BitBox(0)->text(), "Right Front Lamp");
    // All three carry bit 5 now.
    objects.objects[0].faces.items[2].SetMiscFlag(0, 0x420);
    bar->OnMiscChanged();
    EXPECT_EQ(State(5), Qt::Checked);
}

TEST_F(BarTest, ApplyChangesOnlyTheToggledBitAndUndoRestoresTheScene) {
    AddBody();
    bar->OnSceneChanged();
    const qltest::SceneSnapshot before = qltest::Snapshot(&objects, nullptr, nullptr, nullptr);
    bar->BitBox(3)->setCheckState(Qt::Checked);
    bar->Apply();
    const tObject& o = objects.objects[0];
    EXPECT_EQ(o.faces.items[0].GetMiscFlag(0), 0x29u);
    EXPECT_EQ(o.faces.items[1].GetMiscFlag(0), 0x28u);
    EXPECT_EQ(o.faces.items[2].GetMiscFlag(0), 0x408u);
    EXPECT_EQ(o.faces.items[3].GetMiscFlag(0), 0x28u);  // not selected
    EXPECT_EQ(o.faces.items[4].GetMiscFlag(0), 0u);
    EXPECT_EQ(gUpdates, std::vector<DWORD>{0x80800u});
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_STREQ(undo.GetUndoName(), "Change faces flags");
    undo.PerformUndo(&CurrentState.params);
    EXPECT_TRUE(qltest::SameScene(before, qltest::Snapshot(&objects, nullptr, nullptr, nullptr)));
    // Unchecking clears the bit on all of them, the others stay.
    bar->OnMiscChanged();
    bar->BitBox(5)->setCheckState(Qt::Unchecked);
    bar->Apply();
    EXPECT_EQ(objects.objects[0].faces.items[0].GetMiscFlag(0), 0x1u);
    EXPECT_EQ(objects.objects[0].faces.items[2].GetMiscFlag(0), 0x400u);
    EXPECT_EQ(objects.objects[0].faces.items[3].GetMiscFlag(0), 0x28u);
}

TEST_F(BarTest, TwoMarkedObjectsShowMultipleAndDisableTheBoxes) {
    AddBody();
    AddBody("Hood");
    bar->OnSceneChanged();
    EXPECT_EQ(Text(rallytwo::FACES_STATUS_ID), "<Multiple>");
    EXPECT_EQ(Text(rallytwo::FACES_COUNT_ID), "3");
    EXPECT_FALSE(bar->BitBox(5)->isEnabled());
}

TEST_F(BarTest, LevelsAndWheelLabels) {
    AddBody("03Wheel");
    bar->OnSceneChanged();
    EXPECT_EQ(bar->BitBox(0)->text(), "Wheel Disc Outer");
    EXPECT_EQ(bar->BitBox(2)->text(), "Wheel Tire Tread");
    CurrentState.SetLevel(LV_OBJECTS);
    bar->OnLevelChanged();
    EXPECT_EQ(Text(rallytwo::FACES_STATUS_ID), "select faces");
    EXPECT_FALSE(bar->BitBox(0)->isEnabled());
    // Apply away from the faces level changes nothing and records nothing.
    bar->Apply();
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_TRUE(gUpdates.empty());
}
