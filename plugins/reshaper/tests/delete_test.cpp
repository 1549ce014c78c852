// Delete at every level, normally and in selected mode, with and without the
// clean-up (CTRL): counts and the surviving faces' corner positions; splines
// and spline vertices; undo and redo give back the scene's bytes.
#include <vector>

#include "dravel/state.h"
#include "platform/keys.h"
#include "reshaper/logic/delete_tool.h"
#include "reshaper_fixture.h"
#include "sdk/results.h"
#include "support/tool_fixtures.h"

namespace {

using qltest::Left;
using rstest::Near;

// The unit square: faces (0, 1, 2) and (0, 2, 3) share the edge 0-2.
tObject MakeSquare(const char* name, float x = 0) {
    // Corners run counter-clockwise from (x, 0), so vertices 1 and 3 belong to one face each while
    // 0 and 2 belong to both. The vertex counts expected below rest on this order.
    tObject o = rstest::MakePoints(name, {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}});
    o.faces.AddFace(0, 1, 2);
    o.faces.AddFace(0, 2, 3);
    return o;
}

// Most cases set marks or selection by hand and call the exported button handler directly, so the
// mouse position is not what picks the target. The two cases that click through a ViewDriver cover
// picking by hover as well.
class DeleteTest : public rstest::ReshaperTest {
protected:
    void SetUp() override {
        Activate("Delete");
        view = qltest::FrontView();
    }
    DWORD Click(bool ctrl = false, bool shift = false) {
        // With both arguments false the key word is 0, the plain click that includes the clean-up.
        keys = (ctrl ? MK_CONTROL : 0) | (shift ? MK_SHIFT : 0);
        return rstest::Export<DWORD (*)(tProcParams*)>("DeleteOnLButtonDown")(Direct(&view, &mouse, &keys));
    }
    // The corner positions of face f of object i.
    std::vector<tPOINT> FaceCorners(int i, int f) {
        const tObject& o = Obj(i);
        std::vector<tPOINT> r;
        // Positions are read through the face's indices because the clean-up renumbers vertices:
        // once vertex 1 is gone, the old index 3 can no longer be valid among three vertices, yet
        // its position must still turn up.
        for (int c = 0; c < 3; ++c) r.push_back(o.vertices.items[o.faces.items[f].vertexIndex[c]].position);
        return r;
    }
    // Corner order counts, so a face that was rotated or flipped fails. Pass at most three points,
    // since got holds exactly three. The index advances inside the check, hence the c - 1 in the
    // message.
    void ExpectCorners(int i, int f, std::initializer_list<tPOINT> expected) {
        const std::vector<tPOINT> got = FaceCorners(i, f);
        int c = 0;
        for (const tPOINT& p : expected) EXPECT_TRUE(Near(p, got[c++])) << "corner " << c - 1;
    }
    // Call this right after the action, with a snapshot taken while the undo stack was empty,
    // because it undoes every entry there is. It ends with everything redone, so the caller goes
    // on from the state after the action.
    void ExpectUndoRedoExact(const qltest::SceneSnapshot& before) {
        const qltest::SceneSnapshot after = qltest::SnapshotScene(scene);
        // The count is taken once, up front, because each undo moves an entry to the redo side and
        // the redo loop needs the same number.
        const int n = scene.UndoStack()->UndoCount();
        for (int k = 0; k < n; ++k) scene.UndoStack()->PerformUndo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
        for (int k = 0; k < n; ++k) scene.UndoStack()->PerformRedo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(after, qltest::SnapshotScene(scene)));
    }

    qlmViewDescriptor view = {};
    POINT mouse = {200, 100};
    int keys = 0;
};

TEST_F(DeleteTest, FaceLevelDeletesTheChosenFaceAndTidiesUnlessCtrl) {
    for (bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl);
        // The second pass needs a scene with one object and no undo entries, or the count of 1
        // below would include the first pass.
        scene.Reset();
        SetLevel(LV_FACES);
        const int i = Add(MakeSquare("s"));
        Obj(i).Mark();
        Obj(i).faces.items[0].Mark();
        const auto before = qltest::SnapshotScene(scene);
        EXPECT_EQ(Click(ctrl), PR_REDRAW);
        ASSERT_EQ(Obj(i).faces.count, 1);
        EXPECT_EQ(Obj(i).vertices.count, ctrl ? 4 : 3);  // vertex 1 is unused now
        // The survivor was face 1, corners (0, 2, 3), and has moved down to index 0. The same
        // positions are expected whether or not the vertices were renumbered.
        ExpectCorners(i, 0, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Delete");
        ExpectUndoRedoExact(before);
    }
}

TEST_F(DeleteTest, FaceLevelSparesTheMarkedObjectsLastFaces) {
    SetLevel(LV_FACES);
    qltest::SetSelectedMode(true);
    const int i = Add(MakeSquare("marked"));
    const int other = Add(MakeSquare("other", 3));
    const int hidden = Add(MakeSquare("hidden", 6));
    Obj(i).Mark();
    for (int k : {i, other, hidden})
        for (int f = 0; f < 2; ++f) Obj(k).faces.items[f].Select();
    // Hiding comes after selecting, so this object's faces are still selected and only its
    // visibility can keep them from being deleted.
    Obj(hidden).Hide();
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(Click(), PR_REDRAW);
    // The unmarked visible object lost all its faces and went with the clean-up.
    ASSERT_EQ(scene.Objects()->count, 2);
    EXPECT_STREQ(Obj(0).name, "marked");
    // Both faces were selected, so deleting them would have emptied the marked object. Neither
    // goes, and the click only takes their selection away.
    EXPECT_EQ(Obj(0).faces.count, 2);
    EXPECT_FALSE(Obj(0).faces.items[0].Selected());
    EXPECT_STREQ(Obj(1).name, "hidden");
    EXPECT_EQ(Obj(1).faces.count, 2);
    EXPECT_TRUE(CurrentState.IsSelectedMode());
    EXPECT_EQ(CurrentState.GetLevel(), LV_FACES);
    // One click leaves two entries here, which is why the undo check steps through the whole stack
    // instead of undoing once.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 2);
    ExpectUndoRedoExact(before);
}

TEST_F(DeleteTest, EdgeLevelRemovesBothFacesOfASharedEdge) {
    SetLevel(LV_EDGES);
    tObject fan = MakeSquare("s");
    fan.vertices.AddVertex({2, 0.5f, 0}, {0, 0, 1});
    // The third face lies on the far side of edge 1-2 and does not contain vertex 0, so it must
    // survive the deletion of edge 0-2.
    fan.faces.AddFace(1, 4, 2);
    const int i = Add(fan);
    Add(MakeSquare("t", 3));
    Obj(i).Mark();
    // An edge is chosen by marking its two end vertices. Edge 0-2 is the diagonal, used by faces 0
    // and 1.
    Obj(i).vertices.items[0].Mark();
    Obj(i).vertices.items[2].Mark();
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(Click(true), PR_REDRAW);  // no clean-up: every vertex stays
    ASSERT_EQ(Obj(i).faces.count, 1);
    EXPECT_EQ(Obj(i).vertices.count, 5);
    ExpectCorners(i, 0, {{1, 0, 0}, {2, 0.5f, 0}, {1, 1, 0}});
    ExpectUndoRedoExact(before);
    // The check above left the deletion redone. This undo brings back the faces together with the
    // marks, which the second click relies on.
    scene.UndoStack()->PerformUndo(&scene.Params());

    EXPECT_EQ(Click(), PR_REDRAW);  // the clean-up drops vertices 0 and 3
    ASSERT_EQ(Obj(i).faces.count, 1);
    EXPECT_EQ(Obj(i).vertices.count, 3);
    ExpectCorners(i, 0, {{1, 0, 0}, {2, 0.5f, 0}, {1, 1, 0}});
    // The second square has no marks, so neither click may touch it.
    EXPECT_EQ(Obj(1).faces.count, 2);
}

TEST_F(DeleteTest, VertexLevelDeletesAndKeepsThreeVertices) {
    SetLevel(LV_VERTICES);
    const int i = Add(MakeSquare("s"));
    const int tri = Add(rstest::MakeMesh("tri", {{3, 0, 0}, {4, 0, 0}, {3, 1, 0}}));
    Obj(i).Mark();
    // Vertex 1 is used by face (0, 1, 2) alone, so that face goes with it and (0, 2, 3) stays with
    // its three vertices.
    Obj(i).vertices.items[1].Mark();
    Obj(tri).vertices.items[0].Mark();  // object not marked: spared
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(Click(), PR_REDRAW);
    EXPECT_EQ(Obj(i).vertices.count, 3);
    ASSERT_EQ(Obj(i).faces.count, 1);
    ExpectCorners(i, 0, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_EQ(Obj(tri).vertices.count, 3);
    ExpectUndoRedoExact(before);

    // Two of a triangle's three: nothing of it goes.
    scene.Reset();
    const int t = Add(rstest::MakeMesh("tri", {{3, 0, 0}, {4, 0, 0}, {3, 1, 0}}));
    Obj(t).Mark();
    // Taking this vertex away would leave two, too few for a face, so the triangle is expected to
    // stay whole.
    Obj(t).vertices.items[0].Mark();
    Click(false, true);
    EXPECT_EQ(Obj(t).vertices.count, 3);
    EXPECT_EQ(Obj(t).faces.count, 1);
}

TEST_F(DeleteTest, ObjectLevel) {
    SetLevel(LV_OBJECTS);
    // Nothing marked: no change, no entry.
    Add(MakeSquare("a"));
    Add(MakeSquare("b", 3));
    Add(MakeSquare("c", 6));
    EXPECT_EQ(Click(), 0u);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);

    // Normal mode: the marked object goes, whatever its other states.
    Obj(1).Mark();
    Obj(1).Hide();
    // The refused click above recorded nothing, so the stack is still empty and undoing all of it
    // leads back to exactly this snapshot.
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(Click(), PR_REDRAW);
    ASSERT_EQ(scene.Objects()->count, 2);
    EXPECT_STREQ(Obj(0).name, "a");
    EXPECT_STREQ(Obj(1).name, "c");
    ExpectUndoRedoExact(before);

    // Selected mode: a hidden selected object survives.
    qltest::SetSelectedMode(true);
    // Indices have shifted since the deletion: 0 is "a" and 1 is now "c".
    Obj(0).Select();
    Obj(1).Select();
    Obj(1).Hide();
    EXPECT_EQ(Click(), PR_REDRAW);
    ASSERT_EQ(scene.Objects()->count, 1);
    EXPECT_STREQ(Obj(0).name, "c");

    // Every object: an empty set.
    Obj(0).Select();
    Obj(0).UnHide();
    EXPECT_EQ(Click(), PR_REDRAW);
    EXPECT_EQ(scene.Objects()->count, 0);
    // An emptied set has to give up its array too, not just report a count of zero.
    EXPECT_EQ(scene.Objects()->objects, nullptr);
    // Earlier deletions have left entries, so the refused click is checked against the current
    // count and not against zero.
    const int entries = scene.UndoStack()->UndoCount();
    EXPECT_EQ(Click(), 0u);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), entries);
}

TEST_F(DeleteTest, SplineVerticesGoOnlyWhenMarked) {
    SetLevel(LV_SPLINE_VERTICES);
    qltest::SetSelectedMode(true);
    qltest::ViewDriver driver(scene, view);
    tVertReference* s = AddSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    // The first vertex is selected and the last one marked. Although selected mode is on, only the
    // marked one may go, leaving three of four with the first still at the origin.
    s->GetFirst()->Select();
    s->GetLast()->Mark();
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(Click(), PR_REDRAW);
    EXPECT_EQ(Splines().splines[0]->Count(), 3);
    EXPECT_TRUE(Near({0, 0, 0}, Splines().splines[0]->GetFirst()->position));
    ExpectUndoRedoExact(before);
}

TEST_F(DeleteTest, ClickThroughTheViewDeletesTheSplineUnderTheCursor) {
    SetLevel(LV_SPLINES);
    qltest::ViewDriver driver(scene, qltest::FrontView());
    // PointAt turns view pixels into scene points. The click at (80, 235) is the middle of the
    // segment from (60, 250) to (100, 220), so it lies right on this spline.
    AddSpline({driver.PointAt(60, 250), driver.PointAt(100, 220), driver.PointAt(140, 250)});
    AddSpline({driver.PointAt(260, 50), driver.PointAt(300, 20)});
    driver.Hover(80, 235);
    // The snapshot follows the hover, so whatever flags the hover changed are part of the state
    // that undo must restore.
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(driver.Click(Left, 80, 235), PR_REDRAW);
    ASSERT_EQ(Splines().Count(), 1);
    // Two points identify the survivor as the second spline, since the one under the cursor had
    // three.
    EXPECT_EQ(Splines().splines[0]->Count(), 2);
    ExpectUndoRedoExact(before);
}

TEST_F(DeleteTest, ClickThroughTheViewDeletesTheObjectUnderTheCursor) {
    SetLevel(LV_OBJECTS);
    qltest::ViewDriver driver(scene, qltest::FrontView());
    // At height 145 this triangle spans x from 187.5 to 212.5, so the click at (200, 145) falls
    // well inside it and far from the other one.
    Add(rstest::MakeMesh("hit", {driver.PointAt(180, 130), driver.PointAt(220, 130), driver.PointAt(200, 170)}));
    Add(rstest::MakeMesh("kept", {driver.PointAt(300, 50), driver.PointAt(340, 50), driver.PointAt(320, 90)}));
    driver.Hover(200, 145);
    EXPECT_EQ(driver.Click(Left, 200, 145), PR_REDRAW);
    ASSERT_EQ(scene.Objects()->count, 1);
    EXPECT_STREQ(Obj(0).name, "kept");
}

}  // namespace
