// Copy, Detach and Unite Selection through the built plug-in and the view
// driver: counts, positions, names, the refusals, and undo and redo.
#include <cstring>
#include <string>

#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "platform/keys.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "shapeforge/logic/object_tools.h"
#include "shapeforge_fixture.h"
#include "support/tool_fixtures.h"

namespace {

using qltest::Left;
using sftest::Near;

class ObjectToolTest : public sftest::ShapeforgeTest {
protected:
    qltest::ViewDriver front{scene, qltest::FrontView()};

    // Two triangles: "a" around pixel (200, 150) and "b" far from it.
    void TwoObjects() {
        // Positions are taken from pixels, so the presses and hovers below can be written as
        // pixels. Pixel (200, 145) lies inside "a", and (20, 280) lies outside both triangles.
        Add(qltest::MakeMeshObject("a", {front.PointAt(180, 130), front.PointAt(220, 130), front.PointAt(200, 170)}));
        Add(qltest::MakeMeshObject("b", {front.PointAt(300, 50), front.PointAt(340, 50), front.PointAt(320, 90)}));
    }
    // Undo gives back `before`, Redo `after`, byte for byte.
    void ExpectUndoRedo(const qltest::SceneSnapshot& before) {
        // Call this after the edit, with a snapshot taken just before it. The first check keeps
        // the test honest: if nothing had changed, undo and redo would match without doing
        // anything. On return the scene is in its redone state.
        const qltest::SceneSnapshot after = qltest::SnapshotScene(scene);
        EXPECT_FALSE(qltest::SameScene(before, after)) << "nothing changed";
        scene.UndoStack()->PerformUndo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
        scene.UndoStack()->PerformRedo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(after, qltest::SnapshotScene(scene)));
    }
};

// ---- Copy ----

TEST_F(ObjectToolTest, CopyDragsADuplicateAndNamesIt) {
    TwoObjects();
    Activate("Copy");
    EXPECT_EQ(CurrentState.GetLevel(), LV_OBJECTS);
    NameAnswers(IDOK, kKeep, kKeep, "a copy");
    // The hover marks "a" before the snapshot is taken, so the mark is not counted as part of the
    // edit.
    front.Hover(200, 145);
    ASSERT_TRUE(Obj(0).Marked());
    // A copy by value, since the checks below need the positions from before the drag.
    const tObject original = Obj(0);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    // 30 pixels right and 30 up at 100 pixels per unit is a move of (0.3, 0.3, 0); pixel rows grow
    // downwards, so 145 to 115 is up.
    front.Drag(Left, 200, 145, 230, 115, 3);
    ASSERT_EQ(Count(), 3);
    const tObject& copy = Last();
    EXPECT_STREQ(copy.name, "a copy");
    // The dialog was offered the source's name; "a copy" is what the answer put in its place.
    EXPECT_EQ(lastName, "a");
    ASSERT_EQ(copy.vertices.count, 3);
    ASSERT_EQ(copy.faces.count, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Near(original.vertices.items[i].position + tPOINT{0.3f, 0.3f, 0}, copy.vertices.items[i].position));
        EXPECT_TRUE(Near(original.vertices.items[i].position, Obj(0).vertices.items[i].position));
        EXPECT_FALSE(copy.vertices.items[i].Marked());
    }
    // The copy's frame travels with its vertices, while the original's frame stays at the origin.
    // Moving only one of the two would part an object from its own axes.
    EXPECT_TRUE(Near({0.3f, 0.3f, 0}, GetMatrixPosition(copy.matrix)));
    EXPECT_TRUE(Near({0, 0, 0}, GetMatrixPosition(Obj(0).matrix)));
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Copy objects");
    ExpectUndoRedo(before);
}

// The drag follows the edit mode's axes in each view type (30 pixels right
// and 30 up, 100 pixels per unit).
TEST_F(ObjectToolTest, CopyDragFollowsTheEditModesAxes) {
    // In the top view a drag up the screen runs along negative z, and in the left view a drag to
    // the right runs along positive z. Both pixel distances are 30, so the depth row shows the
    // axis used but not which screen direction feeds it.
    struct {
        int viewMode;
        int editMode;
        tPOINT moved;
    } cases[] = {
        {VM_FRONT, EM_HORIZONTAL, {0.3f, 0, 0}}, {VM_FRONT, EM_VERTICAL, {0, 0.3f, 0}},
        {VM_FRONT, EM_DEPTH, {0, 0, 0.3f}},      {VM_TOP, EM_VIEW_PLANE, {0.3f, 0, -0.3f}},
        {VM_LEFT, EM_HORIZONTAL, {0, 0, 0.3f}},  {VM_LEFT, EM_VIEW_PLANE, {0, 0.3f, 0.3f}},
    };
    Activate("Copy");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewMode << " " << c.editMode);
        scene.Reset();
        CurrentState.SetEditMode(c.editMode);
        // The triangle is built through the same view that drags it, so it lies under pixel (200,
        // 145) whichever plane the view shows.
        qltest::ViewDriver view(scene, qltest::MakeView(c.viewMode));
        Add(qltest::MakeMeshObject("a", {view.PointAt(180, 130), view.PointAt(220, 130), view.PointAt(200, 170)}));
        const tPOINT start = Obj(0).vertices.items[0].position;
        view.Drag(Left, 200, 145, 230, 115, 3);
        ASSERT_EQ(Count(), 2);
        EXPECT_TRUE(Near(start + c.moved, Last().vertices.items[0].position));
        EXPECT_TRUE(Near(start, Obj(0).vertices.items[0].position));
    }
    // The edit mode lives in the global state, not in the scene, so it has to be put back. The
    // other drag tests expect a move along both axes of the view.
    CurrentState.SetEditMode(EM_VIEW_PLANE);
}

TEST_F(ObjectToolTest, CopyCancelledOrWithNothingToCopy) {
    TwoObjects();
    Activate("Copy");
    NameAnswers(IDCANCEL);
    front.Drag(Left, 200, 145, 230, 115, 3);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(UndoCount(), 0);
    // The step is withdrawn outright and not undone in the usual way, so it can't come back
    // through Redo.
    EXPECT_EQ(scene.UndoStack()->RedoCount(), 0);
    // Nothing under the press: no snapshot, no dialog.
    host.Clear();
    // The answer is OK this time, so a dialog that came up by mistake would also produce a third
    // object.
    NameAnswers(IDOK);
    front.Drag(Left, 20, 280, 40, 260, 3);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(host.Count(SR_NAME_OBJECT), 0);
}

// In selected mode the originals keep their selection, the copies are
// selected too, and only the copies follow the drag: the original under the
// pointer (marked by the hover) keeps its frame where it was.
TEST_F(ObjectToolTest, CopyInSelectedModeKeepsTheOriginalsSelectedAndDragsOnlyTheCopies) {
    TwoObjects();
    Obj(0).Select();
    Obj(1).Select();
    // Neither triangle is named in the press below: the press lands on "a", yet both are copied
    // because the mode works on the selection.
    qltest::SetSelectedMode(true);
    Activate("Copy");
    const tObject a = Obj(0), b = Obj(1);
    front.Drag(Left, 200, 145, 230, 115, 3);
    // Reset ahead of the ASSERT, which would otherwise skip this line on failure and leave the
    // mode on.
    qltest::SetSelectedMode(false);
    ASSERT_EQ(Count(), 4);
    EXPECT_TRUE(Obj(0).Selected());
    EXPECT_TRUE(Obj(1).Selected());
    EXPECT_TRUE(Obj(2).Selected());
    EXPECT_TRUE(Obj(3).Selected());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Near(a.vertices.items[i].position, Obj(0).vertices.items[i].position));
        EXPECT_TRUE(Near(b.vertices.items[i].position, Obj(1).vertices.items[i].position));
        // The copies are appended in the order of their originals, so index 2 belongs to "a" and
        // index 3 to "b".
        EXPECT_TRUE(Near(a.vertices.items[i].position + tPOINT{0.3f, 0.3f, 0}, Obj(2).vertices.items[i].position));
        EXPECT_TRUE(Near(b.vertices.items[i].position + tPOINT{0.3f, 0.3f, 0}, Obj(3).vertices.items[i].position));
    }
    EXPECT_TRUE(Near({0, 0, 0}, GetMatrixPosition(Obj(0).matrix)));
    EXPECT_TRUE(Near({0, 0, 0}, GetMatrixPosition(Obj(1).matrix)));
}

// A press the row refuses made nothing, so its drag moves nothing either
// (no step was recorded for it).
TEST_F(ObjectToolTest, ADragAfterARefusedCopyPressMovesNothing) {
    TwoObjects();
    Activate("Copy");
    // Set after Activate, because activating Copy puts the level back to objects and would undo
    // it.
    SetLevel(LV_VERTICES);
    Obj(0).Mark();
    const tObject a = Obj(0);
    // The press lands exactly on vertex 0 of "a", so a drag that still moved something would have
    // a vertex to take hold of.
    front.Drag(Left, 180, 130, 230, 100, 3);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(UndoCount(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(a.vertices.items[i].position, Obj(0).vertices.items[i].position));
    // The frame is checked as well as the vertices, since a move could reach one without the
    // other.
    EXPECT_TRUE(Near({0, 0, 0}, GetMatrixPosition(Obj(0).matrix)));
}

// ---- Detach ----

class DetachTest : public ObjectToolTest {
protected:
    // One object of two triangles side by side, at face level.
    void Build() {
        // Vertices 0 to 2 form the left triangle and 3 to 5 the right one, with none in common.
        // Taking the left face away therefore frees exactly three vertices. Pixel (170, 140) is
        // inside the left one.
        Add(qltest::MakeMeshObject("m", {front.PointAt(150, 130), front.PointAt(190, 130), front.PointAt(170, 170),
                                         front.PointAt(250, 130), front.PointAt(290, 130), front.PointAt(270, 170)}));
        Obj(0).Mark();
        Activate("Detach");
        SetLevel(LV_FACES);
    }
};

TEST_F(DetachTest, MovesTheFaceIntoANewObjectOrCopiesItWithShift) {
    // Without Shift the face leaves the source; with Shift the source keeps it and the piece is a
    // duplicate.
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        scene.Reset();
        Build();
        NameAnswers(IDOK, kKeep, kKeep, "piece");
        front.Hover(170, 140);
        const tObject original = Obj(0);
        const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
        // One gesture does both jobs: the press detaches the face and the drag that follows
        // carries the new object up by 30 pixels, or 0.3 units.
        front.Drag(Left, 170, 140, 170, 110, 3, {.shift = shift});
        ASSERT_EQ(Count(), 2);
        EXPECT_EQ(Obj(0).faces.count, shift ? 2 : 1);
        // A move takes the three vertices with the face, 6 - 3 = 3; the Shift copy leaves all six.
        EXPECT_EQ(Obj(0).vertices.count, shift ? 6 : 3);
        EXPECT_TRUE(sftest::FacesValid(Obj(0)));
        const tObject& piece = Last();
        EXPECT_STREQ(piece.name, "piece");
        ASSERT_EQ(piece.faces.count, 1);
        ASSERT_EQ(piece.vertices.count, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(
                Near(original.vertices.items[i].position + tPOINT{0, 0.3f, 0}, piece.vertices.items[i].position));
        // The level ends at objects, while toolLevel still says faces, the level the tool was
        // started at.
        EXPECT_EQ(CurrentState.GetLevel(), LV_OBJECTS);
        EXPECT_EQ(CurrentState.toolLevel, LV_FACES);
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Detach faces");
        ExpectUndoRedo(before);
    }
}

// In selected mode the source stays selected and the detached piece is
// selected too; the piece alone follows the drag, also with Shift, where the
// source keeps both faces.
TEST_F(DetachTest, InSelectedModeTheSourceStaysSelectedAndOnlyThePieceMoves) {
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        scene.Reset();
        Build();
        Add(qltest::MakeMeshObject("other", {front.PointAt(300, 50), front.PointAt(340, 50), front.PointAt(320, 90)}));
        Obj(0).Select();
        // Both the object and the face are selected: in selected mode the face to detach comes
        // from the selection.
        Obj(0).faces.items[0].Select();
        qltest::SetSelectedMode(true);
        // Copies from before the drag, because the source is about to lose or keep its face
        // depending on Shift.
        const tObject source = Obj(0), other = Obj(1);
        front.Drag(Left, 170, 140, 170, 110, 3, {.shift = shift});
        qltest::SetSelectedMode(false);
        ASSERT_EQ(Count(), 3);
        EXPECT_TRUE(Obj(0).Selected());
        EXPECT_FALSE(Obj(1).Selected());
        EXPECT_TRUE(Last().Selected());
        EXPECT_EQ(Obj(0).faces.count, shift ? 2 : 1);
        const int kept = Obj(0).vertices.count;
        // When the face moves out, old vertices 3, 4 and 5 slide down to 0, 1 and 2, which is the
        // i + 3 below. With Shift nothing is removed and the indices still match.
        for (int i = 0; i < kept; ++i)  // what stays in the source does not move
            EXPECT_TRUE(Near(source.vertices.items[shift ? i : i + 3].position, Obj(0).vertices.items[i].position));
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Near(other.vertices.items[i].position, Obj(1).vertices.items[i].position));
            EXPECT_TRUE(
                Near(source.vertices.items[i].position + tPOINT{0, 0.3f, 0}, Last().vertices.items[i].position));
        }
        EXPECT_TRUE(Near({0, 0, 0}, GetMatrixPosition(Obj(0).matrix)));
    }
}

// Cancel withdraws the detach and keeps the entry recorded before it.
TEST_F(DetachTest, CancelKeepsTheEarlierUndoEntry) {
    Build();
    // An entry that isn't the tool's own. A cancel that removed one entry too many, or cleared the
    // stack, would lose it.
    Backup(BT_OBJECTS, "earlier", 0, &scene.Params());
    NameAnswers(IDCANCEL);
    front.Hover(170, 140);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    front.Drag(Left, 170, 140, 170, 110, 3);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Obj(0).faces.count, 2);
    // Only the entry for the cancelled detach is gone, and Redo offers nothing either.
    ASSERT_EQ(UndoCount(), 1);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "earlier");
    EXPECT_EQ(scene.UndoStack()->RedoCount(), 0);
    // No face under the press: nothing detached, no snapshot left.
    front.Drag(Left, 20, 280, 40, 260, 3);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(UndoCount(), 1);
    (void)before;
}

// ---- Unite Selection ----

TEST_F(ObjectToolTest, UniteFusesTheSelectedObjectsIntoANamedUnion) {
    TwoObjects();
    // "c" is left unselected, so the union must come out with six vertices and not nine.
    Add(qltest::MakeMeshObject("c", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    Obj(0).Select();
    Obj(1).Select();
    Activate("UniteSelect");
    SetLevel(LV_OBJECTS);
    NameAnswers(IDOK, kKeep, kKeep, "Fused");
    // The pointer rests away from the triangles when the snapshot is taken, and the click goes to
    // the same pixel, so no hover mark changes between the two.
    front.Hover(20, 280);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    // The selection flag is needed next to the redraw one because the tool also clears the
    // selection.
    EXPECT_EQ(front.Click(Left, 20, 280) & (PR_REDRAW | PR_SELECTION_CHANGED), PR_REDRAW | PR_SELECTION_CHANGED);
    // The tool offers a name of its own, and the answer replaces it with "Fused".
    EXPECT_EQ(lastName, "Union1");
    // The three objects stay and the union is added as a fourth.
    ASSERT_EQ(Count(), 4);
    const tObject& u = Last();
    EXPECT_STREQ(u.name, "Fused");
    EXPECT_EQ(u.vertices.count, 6);
    EXPECT_EQ(u.faces.count, 2);
    EXPECT_TRUE(sftest::FacesValid(u));
    // The vertices of "b" follow the three of "a", so its first one lands at index 3.
    EXPECT_TRUE(Near(Obj(1).vertices.items[0].position, u.vertices.items[3].position));
    for (int i = 0; i < Count(); ++i) EXPECT_FALSE(Obj(i).Selected());
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Unite Selection");
    ExpectUndoRedo(before);
}

TEST_F(ObjectToolTest, UniteRefusesWithoutSelectionOrOnCancel) {
    TwoObjects();
    Activate("UniteSelect");
    SetLevel(LV_OBJECTS);
    // Nothing is selected, so the click neither adds an object nor records a step.
    front.Click(Left, 20, 280);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(UndoCount(), 0);
    // With an object selected the click gets further, and it is the cancelled dialog that leaves
    // the scene as it was.
    Obj(0).Select();
    NameAnswers(IDCANCEL);
    front.Click(Left, 20, 280);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(UndoCount(), 0);
    SetLevel(LV_FACES);
    EXPECT_EQ(front.Click(Left, 20, 280), 0u);
}

class UniteVerticesTest : public ObjectToolTest {
protected:
    // Two triangles meeting at a shared position (vertices 1 and 3) and a
    // vertex 4 of the second one near the first's vertex 2.
    void Build() {
        // Vertices 1 and 3 sit at the same place but are separate entries, one for each face.
        // Vertices 2 and 4 are 0.2 apart, near but not equal. Vertices 0 and 5 are never selected,
        // so they should stay out of the result.
        tObject o = qltest::MakeMeshObject("w", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0.2f, 1, 0}, {1, 1, 0}});
        const int i = Add(o);
        Obj(i).Mark();
        Activate("UniteSelect");
        SetLevel(LV_VERTICES);
        for (int v : {1, 2, 3, 4}) Obj(i).vertices.items[v].Select();
    }
};

TEST_F(UniteVerticesTest, WeldsOnlySelectedVerticesAtOnePosition) {
    Build();
    // The pointer goes to a pixel clear of the mesh, so no vertex is marked when the snapshot is
    // taken.
    front.Hover(390, 290);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    front.Click(Left, 390, 290);
    const tObject& o = Obj(0);
    // Only 1 and 3 become one vertex, 6 - 1 = 5. The pair 2 and 4 is selected too, but 0.2 apart
    // is not one position.
    EXPECT_EQ(o.vertices.count, 5);
    EXPECT_EQ(o.faces.count, 2);
    EXPECT_TRUE(sftest::FacesValid(o));
    // Corner 1 of the first face and corner 0 of the second were vertices 1 and 3; now both name
    // the same entry.
    EXPECT_EQ(o.faces.items[0].vertexIndex[1], o.faces.items[1].vertexIndex[0]);
    ExpectUndoRedo(before);
}

TEST_F(UniteVerticesTest, CtrlMovesToTheAverageWithoutWelding) {
    Build();
    front.Click(Left, 390, 290, {.ctrl = true});
    const tObject& o = Obj(0);
    // The four vertices end up at one point and still stay four entries, so the faces keep their
    // indices.
    ASSERT_EQ(o.vertices.count, 6);
    // The mean of vertices 1 to 4 is (2.2 / 4, 2 / 4), that is (0.55, 0.5).
    const tPOINT mean = {(1 + 0 + 1 + 0.2f) / 4, (0 + 1 + 0 + 1) / 4.0f, 0};
    for (int v : {1, 2, 3, 4}) EXPECT_TRUE(Near(mean, o.vertices.items[v].position));
    EXPECT_TRUE(Near({0, 0, 0}, o.vertices.items[0].position));
}

TEST_F(UniteVerticesTest, ShiftWeldsAtTheActiveVertex) {
    Build();
    // Leaves just 2 and 4 selected. The pair 1 and 3 shares a position but must now stay apart, so
    // a count of 5 can only come from 2 and 4.
    Obj(0).vertices.items[1].UnSelect();
    Obj(0).vertices.items[3].UnSelect();
    const POINT at = front.PixelOf({0, 1, 0});  // vertex 2, marked by the hover
    front.Click(Left, at.x, at.y, {.shift = true});
    const tObject& o = Obj(0);
    EXPECT_EQ(o.vertices.count, 5);  // 4 moved onto 2 and welded with it
    EXPECT_EQ(o.faces.count, 2);
    // Counted by position and not by index, because welding renumbers the vertices. One at the
    // active place and none at the old one shows that 4 moved onto 2 and was joined to it.
    int atActive = 0, atOld = 0;
    for (int v = 0; v < o.vertices.count; ++v) {
        atActive += Near({0, 1, 0}, o.vertices.items[v].position) ? 1 : 0;
        atOld += Near({0.2f, 1, 0}, o.vertices.items[v].position) ? 1 : 0;
    }
    EXPECT_EQ(atActive, 1);
    EXPECT_EQ(atOld, 0);
    EXPECT_TRUE(sftest::FacesValid(o));
}

TEST_F(UniteVerticesTest, NothingToWeldLeavesNoSnapshot) {
    // No vertex is selected here, so there is nothing to join.
    Add(qltest::MakeMeshObject("w", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    Obj(0).Mark();
    Activate("UniteSelect");
    SetLevel(LV_VERTICES);
    front.Click(Left, 390, 290);
    EXPECT_EQ(UndoCount(), 0);
}

}  // namespace
