// Single, Strip and Fan through the built plug-in and the view driver: the
// faces made, their facing, picks of existing vertices, the undo entries of
// each face, finishing with Ctrl and leaving the tool half-way.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel/view.h"
#include "sdk/results.h"
#include "shapeforge_fixture.h"
#include "support/tool_fixtures.h"

namespace {

using qltest::Left;
using sftest::Near;

class FaceToolTest : public sftest::ShapeforgeTest {
protected:
    qltest::ViewDriver front{scene, qltest::FrontView()};

    // An empty target object, marked, at vertex level with the tool active.
    void Start(const std::string& tool, tObject o = tObject("target")) {
        Add(o);
        Obj(0).Mark();
        SetLevel(LV_VERTICES);
        Activate(tool);
    }
    void ClickAll(const std::vector<POINT>& points) {
        for (const POINT& p : points) front.Click(Left, p.x, p.y);
    }
    std::array<int, 3> Sorted(const tFace& f) {
        std::array<int, 3> c = {f.vertexIndex[0], f.vertexIndex[1], f.vertexIndex[2]};
        std::sort(c.begin(), c.end());
        return c;
    }
    bool Facing(const tObject& o, const tFace& f) {
        return IsFaceVisible(o.vertices.items[f.vertexIndex[0]].position, o.vertices.items[f.vertexIndex[1]].position,
                             o.vertices.items[f.vertexIndex[2]].position, VM_FRONT) != 0;
    }
    // Five free points in an order that turns both ways on the screen.
    const std::vector<POINT> five = {{100, 100}, {100, 200}, {160, 100}, {160, 200}, {220, 100}};
};

TEST_F(FaceToolTest, StripOfFiveFreePointsMakesThreeFacesEachTurnedToTheView) {
    Start("Strip");
    ClickAll(five);
    const tObject& o = Obj(0);
    ASSERT_EQ(o.vertices.count, 5);
    ASSERT_EQ(o.faces.count, 3);
    const std::array<int, 3> expected[] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}};
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(Sorted(o.faces.items[f]), expected[f]);
        EXPECT_TRUE(Facing(o, o.faces.items[f])) << f;
    }
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Near(front.PointAt(five[i].x, five[i].y), o.vertices.items[i].position));
    // One entry per face and one prepared for the next; Ctrl drops that one.
    EXPECT_EQ(UndoCount(), 4);
    front.Click(Left, 300, 250, {.ctrl = true});
    EXPECT_EQ(UndoCount(), 3);
    EXPECT_EQ(Obj(0).faces.count, 3);
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    // Each entry takes back one face.
    for (int faces = 2; faces >= 0; --faces) {
        scene.UndoStack()->PerformUndo(&scene.Params());
        EXPECT_EQ(Obj(0).faces.count, faces);
    }
    EXPECT_EQ(Obj(0).vertices.count, 0);
}

TEST_F(FaceToolTest, CtrlAfterPicksWithoutAFaceTakesThePicksBack) {
    Start("Strip");
    ClickAll({five[0], five[1]});
    EXPECT_EQ(Obj(0).vertices.count, 2);
    front.Click(Left, 300, 250, {.ctrl = true});
    EXPECT_EQ(Obj(0).vertices.count, 0);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(scene.UndoStack()->RedoCount(), 0);
}

TEST_F(FaceToolTest, FanKeepsItsCentre) {
    Start("Fan");
    ClickAll(five);
    const tObject& o = Obj(0);
    ASSERT_EQ(o.faces.count, 3);
    const std::array<int, 3> expected[] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}};
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(Sorted(o.faces.items[f]), expected[f]);
        EXPECT_TRUE(Facing(o, o.faces.items[f]));
    }
}

TEST_F(FaceToolTest, SingleStartsANewFaceWithANewEntryOnTheFourthClick) {
    Start("Single");
    ClickAll({five[0], five[1], five[2]});
    ASSERT_EQ(Obj(0).faces.count, 1);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Create face");
    const qltest::SceneSnapshot oneFace = qltest::SnapshotScene(scene);
    ClickAll({five[3], five[4], {250, 200}});
    ASSERT_EQ(Obj(0).faces.count, 2);
    EXPECT_EQ(Sorted(Obj(0).faces.items[1]), (std::array<int, 3>{3, 4, 5}));
    EXPECT_EQ(UndoCount(), 2);
    const qltest::SceneSnapshot twoFaces = qltest::SnapshotScene(scene);
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(oneFace, qltest::SnapshotScene(scene)));
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    scene.UndoStack()->PerformRedo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(twoFaces, qltest::SnapshotScene(scene)));
}

TEST_F(FaceToolTest, MarkedVerticesArePickedUnlessTheirFaceLooksAway) {
    // A triangle facing the view and one facing away, side by side.
    // (Clockwise on the screen faces the viewer.)
    tObject o =
        qltest::MakeMeshObject("m", {front.PointAt(100, 100), front.PointAt(100, 140), front.PointAt(140, 100),
                                     front.PointAt(200, 100), front.PointAt(240, 100), front.PointAt(200, 140)});
    ASSERT_TRUE(Facing(o, o.faces.items[1]));
    ASSERT_FALSE(Facing(o, o.faces.items[0]));
    for (bool seeThrough : {false, true}) {
        SCOPED_TRACE(seeThrough);
        scene.Reset();
        if (seeThrough)
            front.View().flags |= VF_SEE_THROUGH;
        else
            front.View().flags &= ~VF_SEE_THROUGH;
        Start("Single", o);
        front.Click(Left, 200, 100);  // vertex 3, on the facing triangle
        front.Click(Left, 100, 100);  // vertex 0, on the back-facing one
        EXPECT_EQ(Obj(0).vertices.count, seeThrough ? 6 : 7);
        front.Click(Left, 240, 160);  // free: a new vertex
        ASSERT_EQ(Obj(0).faces.count, 3);
        const tFace& f = Obj(0).faces.items[2];
        EXPECT_EQ(Sorted(f)[0], seeThrough ? 0 : 3);
        EXPECT_TRUE(Facing(Obj(0), f));
        EXPECT_TRUE(sftest::FacesValid(Obj(0)));
    }
}

// Every face of a chain is one step of Undo and Redo, byte for byte.
TEST_F(FaceToolTest, ChainFacesUndoAndRedoExactly) {
    for (const char* tool : {"Strip", "Fan"}) {
        SCOPED_TRACE(tool);
        scene.Reset();
        Start(tool, qltest::MakeMeshObject("m", {{-1, -1, 0}, {-0.5f, -1, 0}, {-1, -0.5f, 0}}));
        std::vector<qltest::SceneSnapshot> states = {qltest::SnapshotScene(scene)};
        ClickAll({five[0], five[1], five[2]});
        states.push_back(qltest::SnapshotScene(scene));
        ClickAll({five[3]});
        states.push_back(qltest::SnapshotScene(scene));
        front.Click(Left, 300, 250, {.ctrl = true});
        ASSERT_EQ(UndoCount(), 2);
        for (int i = 1; i >= 0; --i) {
            scene.UndoStack()->PerformUndo(&scene.Params());
            EXPECT_TRUE(qltest::SameScene(states[i], qltest::SnapshotScene(scene))) << i;
        }
        for (int i = 1; i <= 2; ++i) {
            scene.UndoStack()->PerformRedo(&scene.Params());
            EXPECT_TRUE(qltest::SameScene(states[i], qltest::SnapshotScene(scene))) << i;
        }
    }
}

// Leaving the tool half-way withdraws the unfinished face and its entry;
// after a face it only drops the entry prepared for the next one.
TEST_F(FaceToolTest, LeavingTheToolKeepsTheUndoEntriesConsistent) {
    Start("Strip");
    ClickAll({five[0], five[1]});
    Activate("UniteSelect");  // another tool: this one ends
    EXPECT_EQ(Obj(0).vertices.count, 0);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);

    Activate("Fan");
    ClickAll({five[0], five[1], five[2]});
    ASSERT_EQ(UndoCount(), 2);
    Activate("UniteSelect");  // another tool: this one ends
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(Obj(0).faces.count, 1);
    // An entry someone else recorded on top is left alone.
    Activate("Single");
    ClickAll({five[3]});
    Backup(BT_OBJECTS, "other", 0, &scene.Params());
    Activate("UniteSelect");  // another tool: this one ends
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "other");
    EXPECT_EQ(Obj(0).vertices.count, 4);
}

// Picks kept between clicks are checked against the scene on every click.
TEST_F(FaceToolTest, PicksThatNoLongerFitStartAFreshFace) {
    Start("Single");
    ClickAll({five[0], five[1]});
    Obj(0).vertices.Init(0, 0);  // the picked vertices are gone
    ClickAll({five[2], five[3], five[4]});
    ASSERT_EQ(Obj(0).faces.count, 1);
    EXPECT_TRUE(sftest::FacesValid(Obj(0)));
    EXPECT_EQ(Obj(0).vertices.count, 3);
    // The target object itself is gone.
    ClickAll({five[0]});
    scene.Objects()->DeleteObject(0);
    Add(tObject("new"));
    Obj(0).Mark();
    ClickAll({five[1], five[2], five[3]});
    EXPECT_EQ(Obj(0).faces.count, 1);
    EXPECT_TRUE(sftest::FacesValid(Obj(0)));
}

TEST_F(FaceToolTest, ClicksWithoutATargetOrOutsideTheVertexLevelDoNothing) {
    SetLevel(LV_VERTICES);
    Activate("Single");
    Add(tObject("unmarked"));
    ClickAll({five[0]});
    EXPECT_EQ(Obj(0).vertices.count, 0);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    // Activation from face level goes to the vertex level.
    scene.Tools().ActivateProc(nullptr);
    SetLevel(LV_FACES);
    Activate("Fan");
    EXPECT_EQ(CurrentState.GetLevel(), LV_VERTICES);
    EXPECT_EQ(CurrentState.toolLevel, LV_VERTICES);
}

TEST_F(FaceToolTest, MouseMoveDrawsTheOutlineOnlyBetweenPicks) {
    Start("Single");
    EXPECT_EQ(procs.onMouseMove(&scene.Params()), 0u);
    ClickAll({five[0]});
    POINT mouse = {150, 150};
    int keys = 0;
    EXPECT_EQ(procs.onMouseMove(Direct(&front.View(), &mouse, &keys)), PR_OVERLAY);
}

}  // namespace
