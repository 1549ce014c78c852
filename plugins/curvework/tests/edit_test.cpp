// Insert, Open and Connect edit splines as their steps say; the right button
// cancels leaving nothing behind; picks kept between clicks are checked
// against the scene on every click; undo gives back the scene's bytes.
#include "curvework_fixture.h"
#include "dravel/state.h"
#include "sdk/levels.h"
#include "sdk/results.h"

namespace {

using cwtest::SamePoints;
using qltest::Left;
using qltest::Right;

// As the clicks and the expected points go through the same front view, the tests can state both
// in pixels.
class EditTest : public cwtest::CurveworkTest {
protected:
    qltest::ViewDriver front{scene, qltest::FrontView()};
    tPOINT At(int x, int y) const { return front.PointAt(x, y); }
    // Empties the whole stack. That returns to a test's starting scene because AddSpline records
    // no step: the counts checked below include only clicks.
    void UndoAll() {
        while (scene.UndoStack()->UndoCount() > 0) scene.UndoStack()->PerformUndo(&scene.Params());
    }
};

TEST_F(EditTest, InsertPutsVerticesInARowAndTheRightClickDropsOnlyTheFloatingOne) {
    AddSpline({At(100, 100), At(300, 100)});
    tVertReference* other = AddSpline({At(100, 250), At(300, 250)});
    Activate("Insert");
    front.Hover(150, 100);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    front.Click(Left, 150, 100);  // picks the edge, a vertex floats
    EXPECT_EQ(CurrentState.GetState(), ST_PENDING);
    EXPECT_EQ(front.MoveTo(160, 120), PR_REDRAW | PR_NO_HOVER);
    // The move carries the floating vertex along: the middle point is now at (160, 120), not where
    // the edge was clicked.
    EXPECT_TRUE(SamePoints({At(100, 100), At(160, 120), At(300, 100)}, Points(0)));
    // Each further click fixes the floating vertex at the pointer and leaves a new one floating
    // behind it, so these three clicks fix 180, 200 and 220.
    front.Click(Left, 180, 130);
    front.Click(Left, 200, 140);
    front.Click(Left, 220, 150);
    // Fails a cancel that removes vertices by their mark instead of removing just the floating
    // one.
    other->GetFirst()->Mark();  // a marked vertex elsewhere must stay
    EXPECT_EQ(front.Click(Right, 240, 160), 3u);
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    EXPECT_TRUE(SamePoints({At(100, 100), At(180, 130), At(200, 140), At(220, 150), At(300, 100)}, Points(0)));
    EXPECT_EQ(other->Count(), 2);
    EXPECT_EQ(Splines().clickedVertex, nullptr);
    // Four left clicks leave three steps, since the step of the vertex still floating at the right
    // click is withdrawn with it.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 3);
    // The test set this mark itself, so it also takes it off to keep it out of the comparison.
    other->GetFirst()->UnMark();
    UndoAll();
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(EditTest, InsertAfterAnUndoPicksAgain) {
    AddSpline({At(100, 100), At(300, 100)});
    Activate("Insert");
    front.Click(Left, 150, 100);
    scene.UndoStack()->PerformUndo(&scene.Params());  // the floating vertex is gone
    // The pending step left by the first click must not be trusted after the undo: the click has
    // to look for an edge again instead of placing a vertex that no longer exists.
    EXPECT_EQ(front.Click(Left, 150, 200), 0u);       // no edge there: a message, nothing added
    EXPECT_EQ(prompts.texts().back(), "Click on a vertex or an edge of any spline to insert the vertex.");
    EXPECT_EQ(Points(0).size(), 2u);
    // The click reports no change, so the row drops the snapshot it took for it.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    front.Click(Left, 250, 100);
    EXPECT_TRUE(SamePoints({At(100, 100), At(250, 100), At(300, 100)}, Points(0)));
}

TEST_F(EditTest, OpenCutsAClosedSplineAfterTheEdgeAndSplitsAnOpenOne) {
    AddSpline({At(100, 100), At(200, 100), At(200, 200), At(100, 200)}, true);
    AddSpline({At(250, 50), At(300, 50), At(350, 50), At(390, 50)});
    Activate("Open");
    // Open has its own PreMode, which goes to the spline level, where the other tools tested here
    // start at the vertex level.
    EXPECT_EQ(CurrentState.GetLevel(), LV_SPLINES);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    front.Click(Left, 200, 150);  // the edge from the second to the third vertex
    ASSERT_EQ(Splines().Count(), 2);
    EXPECT_FALSE(Splines().GetSpline(0)->IsClosed());
    // Cutting between the second and third vertex removes no vertex. The list is turned to start
    // just after the cut, so vertices 1, 2, 3, 4 now run 3, 4, 1, 2.
    EXPECT_TRUE(SamePoints({At(200, 200), At(100, 200), At(100, 100), At(200, 100)}, Points(0)));
    // Cutting the second of three edges leaves two points on each side; the first half keeps index
    // 1 and the second half follows as index 2.
    front.Click(Left, 325, 50);  // the middle edge
    ASSERT_EQ(Splines().Count(), 3);
    EXPECT_TRUE(SamePoints({At(250, 50), At(300, 50)}, Points(1)));
    EXPECT_TRUE(SamePoints({At(350, 50), At(390, 50)}, Points(2)));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 2);
    UndoAll();
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(EditTest, OpenMessagesLeaveNoUndoStep) {
    AddSpline({At(100, 100)});
    Activate("Open");
    front.Click(Left, 300, 250);
    // The click hits the spline, but a single point has no edge to remove, hence the second
    // message. Comparing the whole list also catches a surplus message.
    front.Click(Left, 100, 100);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Click on an edge of any spline to open it.",
                                                         "Spline requres at least one edge to be opened."}));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
}

TEST_F(EditTest, ConnectJoinsTwoSplinesAtTheChosenEndsAndUndoRestoresTheirOrder) {
    AddSpline({At(100, 100), At(150, 100)});
    AddSpline({At(250, 100), At(300, 100)});
    Activate("Connect");
    // Puts the marks under the pointer into the snapshot, because the first pick happens at this
    // same place and is compared at once.
    front.Hover(100, 100);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    front.Click(Left, 100, 100);  // the first spline's first vertex
    EXPECT_EQ(CurrentState.GetState(), ST_PENDING);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));  // nothing turned yet
    front.Click(Left, 250, 100);                                           // the other spline's first vertex
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    ASSERT_EQ(Splines().Count(), 1);
    // Both picks are first vertices, so the first spline is reversed to bring its chosen end next
    // to the other's: 150, 100, then 250, 300.
    EXPECT_TRUE(SamePoints({At(150, 100), At(100, 100), At(250, 100), At(300, 100)}, Points(0)));
    EXPECT_FALSE(Splines().GetSpline(0)->IsClosed());
    // Only the joining click records a step; the first pick changes nothing that could be undone.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Connect spline");
    scene.UndoStack()->PerformUndo(&scene.Params());
    front.Hover(100, 100);  // the marks under the pointer as before
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(EditTest, ConnectClosesASplineAndRefusesClosedOnes) {
    AddSpline({At(100, 100), At(150, 100), At(150, 150)});
    AddSpline({At(250, 100), At(300, 100), At(300, 150)}, true);
    Activate("Connect");
    front.Click(Left, 250, 100);
    EXPECT_EQ(prompts.texts().back(), "Can not connect to closed splines");
    front.Click(Left, 200, 250);
    EXPECT_EQ(prompts.texts().back(), "Click on start or end vertex.");
    front.Click(Left, 150, 100);  // a middle vertex picks the last end
    // The second pick is the other end of the same spline, so it is closed in place: the count and
    // order of its points stay the same.
    front.Click(Left, 100, 100);
    EXPECT_TRUE(Splines().GetSpline(0)->IsClosed());
    EXPECT_TRUE(SamePoints({At(100, 100), At(150, 100), At(150, 150)}, Points(0)));
}

TEST_F(EditTest, ConnectRightClickCancelsWithNothingChanged) {
    AddSpline({At(100, 100), At(150, 100)});
    AddSpline({At(250, 100), At(300, 100)});
    Activate("Connect");
    front.Hover(100, 100);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    front.Click(Left, 100, 100);
    EXPECT_EQ(front.Click(Right, 200, 200), 3u);
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    EXPECT_EQ(Splines().clickedSpline, nullptr);
    front.Hover(100, 100);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    // Had the first pick survived the cancel, this click would join the two splines and leave a
    // count of 1.
    front.Click(Left, 250, 100);  // a fresh first pick, not a connection
    EXPECT_EQ(Splines().Count(), 2);
}

TEST_F(EditTest, RightClickInThe3DViewLeavesInsertAndConnectInProgress) {
    AddSpline({At(100, 100), At(300, 100)});
    AddSpline({At(100, 250), At(300, 250)});
    qlmViewDescriptor v3d = qltest::View3D();
    for (const char* tool : {"Insert", "Connect"}) {
        SCOPED_TRACE(tool);
        Activate(tool);
        // This pixel is the end of a spline, which suits both tools: Insert accepts a vertex or an
        // edge, Connect needs an end.
        front.Click(Left, 300, 100);
        ASSERT_EQ(CurrentState.GetState(), ST_PENDING);
        EXPECT_EQ(procs.onRButtonDown(Direct(&v3d, 10, 10)), 0u);
        EXPECT_EQ(CurrentState.GetState(), ST_PENDING);
        EXPECT_NE(Splines().clickedVertex, nullptr);
        // Cancels in the front view, so that the next tool in the loop does not start with this
        // one's pick pending.
        front.Click(Right, 10, 10);
    }
}

}  // namespace
