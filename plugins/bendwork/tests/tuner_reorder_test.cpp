// Normals Tuner and Faces Reorder: the tuner's capture, weights and update,
// the reorder's keys and its order against a plain selection sort, and both
// commands through the built plug-in with their dialogs answered in script.
#include <QAbstractButton>
#include <QSlider>
#include <cmath>
#include <random>
#include <vector>

#include "bendwork/logic/commands.h"
#include "bendwork/logic/dialogs.h"
#include "bendwork/logic/faces_reorder.h"
#include "bendwork/logic/normals_tuner.h"
#include "bendwork_fixture.h"
#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "fennick/direct3d.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/qt_app.h"

namespace {

using bwtest::Near;

// Dialog children carry their numeric control id as object name, so id 18016 is looked up as
// "18016". A child is found when both the name and the type T fit, and the result is null
// otherwise.
template <class T>
T* Control(QObject* dialog, int id) {
    return dialog->findChild<T*>(QString::number(id));
}

// A grid whose normals lean away from the face normal, each a little
// differently, with lengths other than 1.
tObject TunerGrid() {
    tObject o = bwtest::MakeGrid("tuned", 2, 0.5f, 1, 2);
    // The x part runs from 0.3 at vertex 0 to 1.1 at vertex 8, so the lengths differ too: about
    // 2.06 for the first and 2.32 for the last.
    for (int k = 0; k < o.vertices.count; ++k) o.vertices.items[k].normal = {0.3f + 0.1f * k, -0.4f, 2.0f};
    return o;
}

// ---- the tuner's logic ----

class TunerLogic : public bwtest::BendworkTest {};

TEST_F(TunerLogic, StartWeightsGiveEveryNormalBack) {
    const int i = Add(TunerGrid());
    Obj(i).Mark();
    const tObject before = Obj(i);
    bendwork::tNormalsTuner tuner;
    ASSERT_EQ(tuner.Capture(scene.Objects(), LV_OBJECTS, false), 9);
    EXPECT_EQ(tuner.AffectedCount(), 9);
    tuner.Apply();
    for (int k = 0; k < 9; ++k)
        EXPECT_TRUE(Near(before.vertices.items[k].normal, Obj(i).vertices.items[k].normal, 1e-6f));
}

TEST_F(TunerLogic, SourcesBlendPerAxisAndKeepTheLength) {
    // Axis is the centre the projection source is measured from; the expected value below
    // subtracts the same point.
    Axis = {0.2f, 0.3f, -1};
    const int i = Add(TunerGrid());
    Obj(i).Mark();
    const tObject before = Obj(i);
    bendwork::tNormalsTuner tuner;
    tuner.Capture(scene.Objects(), LV_VERTICES, false);
    // With the lock on, an edit goes to all three axes; it has to be off before X and Z can get
    // weights of their own. Y is not edited and so keeps the current normal.
    tuner.SetLocked(false);
    tuner.SetEditedAxis(0);
    tuner.SetWeights(0, 100, 0);  // X from the faces
    tuner.SetEditedAxis(2);
    tuner.SetWeights(50, 0, 50);  // Z half current, half projection
    tuner.Apply();
    for (int k = 0; k < 9; ++k) {
        // The expected normal is built from unit vectors. For vertex 0 the length is sqrt(0.09 +
        // 0.16 + 4), about 2.06, so cur is about (0.146, -0.194, 0.970).
        const tNormalVertex& v = before.vertices.items[k];
        const float len = VectLen(v.normal);
        const tPOINT cur = v.normal / len;
        tPOINT proj = v.position - Axis;
        proj = proj / VectLen(proj);
        const tPOINT face{0, 0, 1};  // every face of the grid faces +z
        tPOINT e{face.x, cur.y, 0.5f * cur.z + 0.5f * proj.z};
        // Mixing axes from different sources changes the length, so the mix is scaled back to the
        // length the vertex had.
        e = e * (len / VectLen(e));
        EXPECT_TRUE(Near(e, Obj(i).vertices.items[k].normal, 1e-5f)) << "vertex " << k;
    }
}

TEST_F(TunerLogic, ZeroWeightsChangeOnlyTheChosenNormals) {
    const int a = Add(TunerGrid());
    const int b = Add(TunerGrid());
    Obj(a).Mark();  // b is not chosen
    const tObject beforeB = Obj(b);
    bendwork::tNormalsTuner tuner;
    tuner.Capture(scene.Objects(), LV_OBJECTS, false);
    // Both objects are captured, 9 vertices each, but those of a alone count as affected.
    EXPECT_EQ(tuner.Count(), 18);
    EXPECT_EQ(tuner.AffectedCount(), 9);
    tuner.SetLocked(false);
    tuner.SetEditedAxis(1);
    // Zero for all three sources gives a y of exactly 0; x and z are then scaled up so that the
    // length stays.
    tuner.SetWeights(0, 0, 0);
    tuner.Apply();
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(Obj(a).vertices.items[k].normal.y, 0.0f);
        EXPECT_NEAR(VectLen(Obj(a).vertices.items[k].normal), VectLen(beforeB.vertices.items[k].normal), 1e-5f);
        EXPECT_TRUE(Near(beforeB.vertices.items[k].normal, Obj(b).vertices.items[k].normal, 0));
    }
    // At the edge level nothing is chosen, so even zero weights change nothing.
    scene.Reset();
    const int c = Add(TunerGrid());
    Obj(c).Mark();
    const tObject beforeC = Obj(c);
    bendwork::tNormalsTuner edges;
    edges.Capture(scene.Objects(), LV_EDGES, false);
    EXPECT_EQ(edges.AffectedCount(), 0);
    edges.SetWeights(0, 0, 0);
    edges.Apply();
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(Near(beforeC.vertices.items[k].normal, Obj(c).vertices.items[k].normal, 0));
}

TEST_F(TunerLogic, ChoiceFollowsLevelAndSelectedMode) {
    const int i = Add(TunerGrid());
    Obj(i).Mark();
    Obj(i).vertices.items[3].Select();
    Obj(i).vertices.items[4].Hide();  // never captured
    // An object with this name is left out of the capture. Its being unmarked is not the reason,
    // since the unmarked b in the test above was captured.
    tObject mapper = TunerGrid();
    mapper.SetName("UVMapperDATA");
    Add(mapper);
    bendwork::tNormalsTuner t;
    // Nine vertices less the hidden one make 8; the mapper would have made it 17. The last
    // argument limits the choice to selected elements, so vertex 3 is the one affected.
    EXPECT_EQ(t.Capture(scene.Objects(), LV_VERTICES, true), 8);
    EXPECT_EQ(t.AffectedCount(), 1);
    EXPECT_EQ(t.Capture(scene.Objects(), LV_OBJECTS, true), 8);
    EXPECT_EQ(t.AffectedCount(), 0);  // the object is marked, not selected
    Obj(i).Select();
    t.Capture(scene.Objects(), LV_OBJECTS, true);
    EXPECT_EQ(t.AffectedCount(), 8);
}

TEST_F(TunerLogic, LockAveragesAndPercentsDivideWhole) {
    bendwork::tNormalsTuner t;
    t.SetLocked(false);
    t.SetEditedAxis(1);
    t.SetWeights(50, 0, 0);
    t.SetEditedAxis(2);
    t.SetWeights(0, 0, 0);
    t.SetLocked(true);  // current (100, 50, 0)
    // Locking replaces the weights of a source by their average over the axes: (100 + 50 + 0) / 3
    // = 50.
    for (int a = 0; a < 3; ++a) EXPECT_EQ(t.Weights(a).current, 50);
    t.SetWeights(1, 1, 1);
    // A percent is the share of the sum in whole numbers: 100 * 1 / 3 is 33, so the three shares
    // add up to 99.
    for (int s = 0; s < 3; ++s) EXPECT_EQ(t.Percent(s), 33);
    t.SetWeights(0, 0, 0);
    // With a sum of zero there is nothing to divide by, and the answer is 0.
    EXPECT_EQ(t.Percent(0), 0);
}

// ---- the tuner through the plug-in ----

class TunerCommand : public bwtest::BendworkTest {
protected:
    void SetUp() override { qltest::EnsureQtApp(); }
    DWORD Run() { return bwtest::Export<tProcedure>("NormalsTunerActivate")(&scene.Params()); }
    // Moves the sliders of the dialog: the lock box off, then Y's current to 0.
    static void TuneY(QObject* d) {
        // The order counts: with the lock still on, the sliders would move all axes, and 18102
        // must make Y the edited axis before the sliders write to it.
        Control<QAbstractButton>(d, 18012)->click();
        Control<QAbstractButton>(d, 18102)->click();
        Control<QSlider>(d, 18016)->setValue(0);
        // Y now stands at 0 and 100, which the OK test below reads back as "0%" and "100%".
        Control<QSlider>(d, 18018)->setValue(100);
    }
};

TEST_F(TunerCommand, CancelPutsEveryNormalBackAndLeavesNoBlock) {
    SetLevel(LV_OBJECTS);
    const int i = Add(TunerGrid());
    Obj(i).Mark();
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    bool changedInDialog = false;
    prompts.answerDialog({bendwork::kNormalsTunerDialog, IDCANCEL, [&](QObject* d) {
                              TuneY(d);
                              // Taken while the dialog is open: it shows that the sliders change
                              // the scene at once, so the equality after Cancel proves a restore
                              // and not merely an absence of change.
                              changedInDialog = !qltest::SameScene(before, qltest::SnapshotScene(scene));
                              return IDCANCEL;
                          }});
    EXPECT_EQ(Run(), PR_REDRAW);
    EXPECT_TRUE(changedInDialog);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    EXPECT_FALSE(host.CallsTo(SR_UPDATE).empty());
}

TEST_F(TunerCommand, OkKeepsOneBlockThatUndoesExactly) {
    SetLevel(LV_OBJECTS);
    const int i = Add(TunerGrid());
    Obj(i).Mark();
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    prompts.answerDialog({bendwork::kNormalsTunerDialog, IDOK, [&](QObject* d) {
                              TuneY(d);
                              EXPECT_EQ(Control<QWidget>(d, 18019)->property("text").toString(), "0%");
                              EXPECT_EQ(Control<QWidget>(d, 18021)->property("text").toString(), "100%");
                              return IDOK;
                          }});
    EXPECT_EQ(Run(), PR_REDRAW);
    EXPECT_FALSE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    // However many slider moves there were, OK leaves one entry, and undoing it restores the
    // snapshot exactly.
    ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Normals Tuner");
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(TunerCommand, OkUntouchedKeepsTheNormalsAndTheEntry) {
    SetLevel(LV_VERTICES);
    const int i = Add(TunerGrid());
    Obj(i).Mark();
    const tObject before = Obj(i);
    prompts.answerDialog({bendwork::kNormalsTunerDialog, IDOK, nullptr});
    EXPECT_EQ(Run(), PR_REDRAW);
    for (int k = 0; k < 9; ++k)
        EXPECT_TRUE(Near(before.vertices.items[k].normal, Obj(i).vertices.items[k].normal, 1e-6f));
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Normals Tuner");
}

TEST_F(TunerCommand, RefusalsAndTheEmptyScene) {
    // The level is checked before the scene: this scene is empty too, yet the message is about the
    // level and the result 0. An allowed level on the empty scene returns PR_REDRAW with a message
    // of its own. Neither opens the dialog or records an entry.
    SetLevel(LV_FACES);
    EXPECT_EQ(Run(), 0u);
    ASSERT_EQ(prompts.texts().size(), 1u);
    EXPECT_EQ(prompts.texts()[0], bendwork::kTunerLevelText);
    SetLevel(LV_VERTICES);
    EXPECT_EQ(Run(), PR_REDRAW);  // nothing to capture
    ASSERT_EQ(prompts.texts().size(), 2u);
    EXPECT_EQ(prompts.texts()[1], bendwork::kTunerEmptyText);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    EXPECT_TRUE(prompts.backend().dialogs().empty());
}

// ---- Faces Reorder's logic ----

// The selection sort as stated: for each position the smallest key of the
// rest (the first of equal keys) is swapped in.
std::vector<int> PlainSelectionSort(std::vector<float> keys) {
    // An entry order[i] is the original index of the item now at place i. The swaps can turn equal
    // keys around: {1, 1, 0} gives {2, 1, 0}, where a stable sort would give {2, 0, 1}. A stable
    // library sort is therefore no substitute for this loop.
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    for (size_t i = 0; i < keys.size(); ++i) {
        size_t best = i;
        for (size_t k = i + 1; k < keys.size(); ++k)
            if (keys[k] < keys[best]) best = k;
        if (best != i) {
            std::swap(keys[i], keys[best]);
            std::swap(order[i], order[best]);
        }
    }
    return order;
}

TEST(FacesReorderLogic, OrderEqualsThePlainSelectionSort) {
    // A fixed seed gives the same keys in each run, so a reported round can be repeated.
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        const int n = 1 + static_cast<int>(rng() % 300);
        std::vector<float> keys(static_cast<size_t>(n));
        const int distinct = 1 + static_cast<int>(rng() % 12);  // many equal keys
        // At most 12 distinct values, from -1 to 4.5, on up to 300 items, so longer lists are full
        // of ties.
        for (float& k : keys) k = float(rng() % distinct) * 0.5f - 1;
        EXPECT_EQ(bendwork::SelectionSortOrder(keys), PlainSelectionSort(keys)) << "round " << round;
    }
    // Keys as the tool makes them, on random meshes with every option.
    std::uniform_real_distribution<float> u(-3, 3);
    for (int round = 0; round < 20; ++round) {
        tObject o("random");
        for (int k = 0; k < 30; ++k) o.vertices.AddVertex(tPOINT{u(rng), u(rng), u(rng)}, tPOINT{0, 0, 1});
        for (int f = 0; f < 80; ++f) {
            tFace face;
            face.MakeFace(int(rng() % 30), int(rng() % 30), int(rng() % 30));
            if (rng() % 3 == 0) face.Select();
            if (rng() % 4 == 0) face.renderFlags = 0x10;
            face.materialIndex = int(rng() % 3);
            o.faces.Add(face);
        }
        o.UpdateBox();
        tMaterials materials;
        materials.records.resize(3);
        materials.records[1].alpha.kind = 1;
        bendwork::tReorderOptions opt;
        // The remainders by 2, 3 and 4 repeat after 12 rounds, so 20 rounds reach each mix these
        // lines can make. The first and last variants of an option are never on together.
        opt.depthOrder = round % 2 == 0;
        opt.selectionFirst = round % 3 == 0;
        opt.selectionLast = round % 3 == 1;
        opt.transparentLast = round % 4 < 2;
        opt.transparentFirst = round % 4 == 2;
        const std::vector<float> keys = bendwork::FaceOrderKeys(o, opt, &materials);
        EXPECT_EQ(bendwork::SelectionSortOrder(keys), PlainSelectionSort(keys)) << "round " << round;
    }
}

TEST(FacesReorderLogic, KeysOfTheOptions) {
    tObject o = bwtest::MakeGrid("g", 2, 0.5f, 1, 2);  // 8 faces
    o.faces.items[5].Select();
    o.faces.items[6].Select();
    o.faces.items[2].materialIndex = 1;
    o.faces.items[2].renderFlags = 0x10;
    tMaterials materials;
    materials.records.resize(2);
    materials.records[1].alpha.kind = 1;
    bendwork::tReorderOptions none;
    std::vector<float> keys = bendwork::FaceOrderKeys(o, none, &materials);
    EXPECT_EQ(bendwork::SelectionSortOrder(keys), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    bendwork::tReorderOptions first;
    first.selectionFirst = true;
    keys = bendwork::FaceOrderKeys(o, first, &materials);
    // Selected faces 5 and 6 lead, and the others follow in their old order.
    EXPECT_EQ(bendwork::SelectionSortOrder(keys), (std::vector<int>{5, 6, 0, 1, 2, 3, 4, 7}));
    bendwork::tReorderOptions last;
    last.transparentLast = true;
    keys = bendwork::FaceOrderKeys(o, last, &materials);
    // The face's place in the list gives 2 / 8, a part that stays below 1 for each of the 8 faces,
    // and the 5 added for transparency lifts the key to 5.25, past the other faces.
    EXPECT_FLOAT_EQ(keys[2], 2.0f / 8 + 2 + 3);  // alpha kind 1 and bit 0x10
    EXPECT_EQ(bendwork::SelectionSortOrder(keys).back(), 2);
}

TEST(FacesReorderLogic, DepthKeyWithAZeroSizeBox) {
    tObject o("dot");
    o.vertices.AddVertex(tPOINT{1, 0, 0}, tPOINT{0, 0, 1});
    o.vertices.AddVertex(tPOINT{0, 1, 0}, tPOINT{0, 0, 1});
    o.vertices.AddVertex(tPOINT{0, 0, 1}, tPOINT{0, 0, 1});
    tFace f;
    f.MakeFace(0, 1, 2);
    o.faces.Add(f);
    // The box is squeezed to a point on purpose, though the vertices lie apart, so the key has to
    // come out right with no extent to measure by.
    o.boxMin = o.boxMax = {0, 0, 0};
    const tPOINT C = o.GetCenterPoint();
    const tPOINT G{1.0f / 3, 1.0f / 3, 1.0f / 3};
    const float u = Dist3D(C, G);
    const float v = Dist3D(C, G + u * GetNormal({1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    // G is the face's centroid, u its distance from C, and v the distance after a step of u along
    // the normal. A step that ends nearer than u marks a face turned toward the centre, and its
    // key drops to a thousandth: 0.5 would become 0.0005. For a unit normal that takes an angle
    // above 120 degrees to the direction from C to G.
    const float w = v < u ? u * 0.001f : u;
    EXPECT_NEAR(bendwork::FaceDepthKey(o, 0), w, 1e-6f);
}

// ---- Faces Reorder through the plug-in ----

class ReorderCommand : public bwtest::BendworkTest {
protected:
    void SetUp() override { qltest::EnsureQtApp(); }
    DWORD Run() { return bwtest::Export<tProcedure>("FacesReorderActivate")(&scene.Params()); }
};

TEST_F(ReorderCommand, OkReordersAndUndoRestores) {
    SetLevel(LV_FACES);
    const int i = Add(bwtest::MakeGrid("g", 2, 0.5f, 1, 2));
    Obj(i).Mark();
    Obj(i).faces.items[1].Select();
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    prompts.answerDialog({bendwork::kFacesReorderDialog, IDOK, [](QObject* d) {
                              // Control 18112 stays disabled until 18110 is clicked, so the two
                              // clicks must come in this order.
                              EXPECT_FALSE(Control<QWidget>(d, 18112)->isEnabled());
                              Control<QAbstractButton>(d, 18110)->click();
                              EXPECT_TRUE(Control<QWidget>(d, 18112)->isEnabled());
                              Control<QAbstractButton>(d, 18112)->click();  // Selection Last
                              Control<QAbstractButton>(d, IDOK)->click();
                              return IDOK;
                          }});
    EXPECT_EQ(Run(), PR_REDRAW);
    EXPECT_EQ(Obj(i).faces.items[7].vertexIndex[0], 0);  // face 1 (0, 4, 3) went last
    EXPECT_EQ(Obj(i).faces.items[7].vertexIndex[1], 4);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Faces Reorder");
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(ReorderCommand, NoOptionKeepsTheOrderAndStillRecords) {
    SetLevel(LV_FACES);
    const int i = Add(bwtest::MakeGrid("g", 2, 0.5f, 1, 2));
    Obj(i).Mark();
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    prompts.answerDialog({bendwork::kFacesReorderDialog, IDOK, [](QObject* d) {
                              Control<QAbstractButton>(d, IDOK)->click();
                              return IDOK;
                          }});
    EXPECT_EQ(Run(), PR_REDRAW);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    // The entry is made even though the order stays the same, so an undo entry does not tell that
    // faces moved.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
}

TEST_F(ReorderCommand, CancelAndTheLevelRule) {
    SetLevel(LV_FACES);
    const int i = Add(bwtest::MakeGrid("g", 2, 0.5f, 1, 2));
    Obj(i).Mark();
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    prompts.answerDialog({bendwork::kFacesReorderDialog, IDCANCEL, nullptr});
    EXPECT_EQ(Run(), PR_REDRAW);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    // The same marked object is used, so the refusal comes from the level alone; it shows in the
    // result 0 and a message box.
    SetLevel(LV_OBJECTS);
    EXPECT_EQ(Run(), 0u);
    ASSERT_NE(prompts.last(), nullptr);
    EXPECT_EQ(prompts.last()->text, bendwork::kReorderLevelText);
    EXPECT_EQ(prompts.last()->caption, bendwork::kReorderLevelCaption);
}

TEST_F(ReorderCommand, HelpIsAnInfoBox) {
    SetLevel(LV_FACES);
    prompts.answerDialog({bendwork::kFacesReorderDialog, IDCANCEL, [](QObject* d) {
                              Control<QAbstractButton>(d, 9)->click();
                              return IDCANCEL;
                          }});
    Run();
    ASSERT_NE(prompts.last(), nullptr);
    EXPECT_EQ(prompts.last()->caption, "Info:");
    EXPECT_EQ(prompts.last()->text.rfind("\tFaces Reorder tool changes the order of faces in object.", 0), 0u);
}

}  // namespace
