// Point, Line, Linestrip and N-Gon make the splines they stand for, snap to
// spline vertices, draw their rubber shapes, cancel with the right button
// leaving nothing behind, and undo gives back the scene's bytes.
#include <QImage>
#include <cmath>

#include "curvework_fixture.h"
#include "dravel/state.h"
#include "fennick/dc.h"
#include "sdk/levels.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace {

using cwtest::Near;
using cwtest::SamePoints;
using qltest::Left;
using qltest::Right;

// Expected points are written as pixels: At gives the scene point under a pixel of the same front
// view that receives the clicks.
class CreateTest : public cwtest::CurveworkTest {
protected:
    qltest::ViewDriver front{scene, qltest::FrontView()};
    tPOINT At(int x, int y) const { return front.PointAt(x, y); }
};

TEST_F(CreateTest, PointMakesAOnePointSplineAndUndoRemovesIt) {
    Activate("Point");
    EXPECT_EQ(CurrentState.GetLevel(), LV_SPLINE_VERTICES);
    EXPECT_EQ(CurrentState.toolLevel, LV_SPLINE_VERTICES);
    // Taken after Activate, because PreMode may itself change the level; the undo has to give back
    // only what the click did.
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    EXPECT_EQ(front.Click(Left, 100, 100) & PR_REDRAW, PR_REDRAW);
    ASSERT_EQ(Splines().Count(), 1);
    EXPECT_TRUE(SamePoints({At(100, 100)}, Points(0)));
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Create point spline");
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(CreateTest, LineTakesTwoClicksAndOneUndoStep) {
    Activate("Line");
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    front.Click(Left, 100, 100);
    EXPECT_EQ(CurrentState.GetState(), ST_LINE_OPEN);
    front.Click(Left, 250, 180);
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    ASSERT_EQ(Splines().Count(), 1);
    EXPECT_TRUE(SamePoints({At(100, 100), At(250, 180)}, Points(0)));
    EXPECT_FALSE(Splines().GetSpline(0)->IsClosed());
    // Two clicks but one step: the snapshot of the first click covers the whole line, so a single
    // undo removes both points.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Create Line spline");
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(CreateTest, LineStartsOnASharedVertexAndClosesOnItsOwn) {
    tVertReference* other = AddSpline({At(50, 50), At(100, 100)});
    Activate("Line");
    front.Click(Left, 100, 100);  // the other spline's end
    ASSERT_EQ(Splines().Count(), 2);
    tVertReference* line = Splines().GetSpline(1);
    EXPECT_EQ(line->GetFirst(), other->GetLast());  // the very vertex
    EXPECT_EQ(CurrentState.GetState(), ST_LINE_OPEN);
    // One pixel off the vertex, which still counts as a hit. The vertex is already in the line, so
    // the snap closes the line instead of adding a third node.
    front.Click(Left, 100, 101);  // its own vertex again
    EXPECT_TRUE(line->IsClosed());
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
}

TEST_F(CreateTest, LineRightClickLeavesNothingBehind) {
    AddSpline({At(300, 50), At(350, 60)});
    Activate("Line");
    // The pointer is moved before the snapshot, so that whatever hovering changes in the scene is
    // already part of the bytes compared at the end.
    front.Hover(120, 120);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    front.Click(Left, 120, 120);
    ASSERT_EQ(Splines().Count(), 2);
    EXPECT_EQ(front.Press(Right, 200, 200), 3u);
    front.Release(Right, 200, 200);
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    EXPECT_EQ(Splines().Count(), 1);
    // The snapshot of the first click has to go together with the line; otherwise the user would
    // be left with an undo step that changes nothing.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    EXPECT_EQ(Splines().clickedVertex, nullptr);
    EXPECT_EQ(Splines().clickedSpline, nullptr);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(CreateTest, LineAfterAnUndoStartsAgainInsteadOfExtendingAnotherSpline) {
    tVertReference* other = AddSpline({At(300, 50), At(350, 60)});
    Activate("Line");
    front.Click(Left, 120, 120);
    scene.UndoStack()->PerformUndo(&scene.Params());  // the unfinished line goes
    ASSERT_EQ(Splines().Count(), 1);
    // Fetched again so that the test does not depend on the old pointer surviving the undo.
    other = Splines().GetSpline(0);
    // The tool noted a count of 2 and the undo left 1, so StillBuilding fails. The click must
    // begin a second spline although the first click had left the tool in the middle of a line.
    front.Click(Left, 200, 120);
    ASSERT_EQ(Splines().Count(), 2);
    EXPECT_EQ(other->Count(), 2);
    EXPECT_TRUE(SamePoints({At(200, 120)}, Points(1)));
    EXPECT_EQ(CurrentState.GetState(), ST_LINE_OPEN);
}

TEST_F(CreateTest, RightClickInThe3DViewCancelsALineButNotAStrip) {
    qlmViewDescriptor v3d = qltest::View3D();
    Activate("Line");
    front.Click(Left, 100, 100);
    // The handler is called directly because the driver only clicks in its own front view. Line
    // gives the cancel result 3 here too, and its one-point spline goes.
    EXPECT_EQ(procs.onRButtonDown(Direct(&v3d, 10, 10)), 3u);
    EXPECT_EQ(Splines().Count(), 0);
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);

    Activate("Linestrip");
    front.Click(Left, 100, 100);
    front.Click(Left, 150, 100);
    // For the strip the same click returns 0 and leaves the step pending, which the next front
    // click proves by adding a third point to the same spline.
    EXPECT_EQ(procs.onRButtonDown(Direct(&v3d, 10, 10)), 0u);
    EXPECT_EQ(CurrentState.GetState(), ST_PENDING);
    front.Click(Left, 150, 150);
    EXPECT_EQ(Splines().GetSpline(0)->Count(), 3);
}

TEST_F(CreateTest, LinestripClosesOnItsFirstVertexOneUndoStepPerClick) {
    Activate("Linestrip");
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    front.Click(Left, 100, 100);
    front.Click(Left, 200, 100);
    front.Click(Left, 200, 200);
    EXPECT_EQ(CurrentState.GetState(), ST_PENDING);
    // One pixel off in both directions, so the hit depends on the pick tolerance and not on an
    // exact match.
    front.Click(Left, 101, 99);  // the strip's own first vertex
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    ASSERT_EQ(Splines().Count(), 1);
    EXPECT_TRUE(Splines().GetSpline(0)->IsClosed());
    EXPECT_TRUE(SamePoints({At(100, 100), At(200, 100), At(200, 200)}, Points(0)));
    // Four clicks make four steps. The closing click adds no vertex but still records its own
    // step, so the first undo merely reopens the strip and keeps its three points.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 4);
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_FALSE(Splines().GetSpline(0)->IsClosed());
    while (scene.UndoStack()->UndoCount() > 0) scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(CreateTest, LinestripJoinsAnotherSplinesEndThroughTheSharedVertex) {
    tVertReference* other = AddSpline({At(300, 50), At(300, 150)});
    Activate("Linestrip");
    front.Click(Left, 100, 100);
    front.Click(Left, 200, 100);
    front.Click(Left, 300, 152);  // the other spline's last vertex
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    tVertReference* strip = Splines().GetSpline(1);
    EXPECT_EQ(strip->GetLast(), other->GetLast());
    EXPECT_EQ(strip->Count(), 3);
    EXPECT_FALSE(strip->IsClosed());
    // The strip has three nodes, yet only two vertices are new because its last node refers to the
    // other spline's end. A copied vertex would make this 5.
    EXPECT_EQ(Splines().vertices.size(), 4u);  // 2 of the other spline, 2 new
}

TEST_F(CreateTest, LinestripRightClickKeepsWhatIsDrawnAndDropsALonePoint) {
    Activate("Linestrip");
    front.Click(Left, 100, 100);
    front.Click(Left, 200, 100);
    EXPECT_EQ(front.Click(Right, 250, 250), 3u);
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    ASSERT_EQ(Splines().Count(), 1);
    EXPECT_EQ(Splines().GetSpline(0)->Count(), 2);
    // Cancelling drops neither step, since both points stay in the scene and each must remain
    // undoable.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 2);

    front.Hover(300, 250);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    // The count has to return to 2 afterwards: the lone point is withdrawn along with the step its
    // click recorded, while the two steps of the finished strip are untouched.
    front.Click(Left, 300, 250);  // a new strip with one point, then cancelled
    front.Click(Right, 320, 260);
    EXPECT_EQ(Splines().Count(), 1);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 2);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(CreateTest, NGonOfEightPointsIsARegularOctagonStartingAtAngleZero) {
    Activate("NGon");
    // Activation alone has to set up the bar for the number of points, exactly once; the label
    // travels in the third argument.
    const auto bars = host.CallsTo(SR_SET_BAR);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(bars[0].a3), " Points");
    // Set before the drag, because the tool asks the host for the bar's value while the drag is
    // being handled.
    host.Answer(SR_GET_BAR_VALUE, 8);
    front.Drag(Left, 200, 150, 300, 250);
    ASSERT_EQ(Splines().Count(), 1);
    const std::vector<tPOINT> p = Points(0);
    ASSERT_EQ(p.size(), 8u);
    EXPECT_TRUE(Splines().GetSpline(0)->IsClosed());
    const tPOINT centre = At(200, 150);
    // Angle zero lies straight to the right of the centre, so the first vertex differs from it in
    // x only, by the radius of 1.
    EXPECT_TRUE(Near({centre.x + 1, centre.y, 0}, p[0]));
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_NEAR(std::hypot(p[i].x - centre.x, p[i].y - centre.y), 1.0, 1e-4) << i;
        // The modulo pairs point 7 with point 0, so the closing edge is measured as well.
        const tPOINT& q = p[(i + 1) % p.size()];
        // Equal radii alone would not show even spacing. The side of a regular polygon is 2 r
        // sin(pi / n), which for r = 1 and n = 8 is about 0.765.
        EXPECT_NEAR(std::hypot(q.x - p[i].x, q.y - p[i].y), 2 * std::sin(M_PI / 8), 1e-4) << i;
    }
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Create N-Gon spline");
}

TEST_F(CreateTest, NGonBelowThreePointsOrWithoutADragBuildsNothingAndRecordsNothing) {
    Activate("NGon");
    host.Answer(SR_GET_BAR_VALUE, 2);
    // A proper drag with too few points: only the count of 2 can be what prevents the polygon.
    front.Drag(Left, 200, 150, 300, 250);
    host.Answer(SR_GET_BAR_VALUE, 8);
    // Now the count is valid but the pointer does not move between press and release, so the
    // missing drag is the only reason left.
    front.Click(Left, 200, 150);
    EXPECT_EQ(Splines().Count(), 0);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
}

TEST_F(CreateTest, RubberLineAndEllipseOnTheOverlay) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    CDC dc(&image);
    front.SetDC(&dc);
    // Any pixel that is not black counts as ink. Searching a box with inclusive corners, instead
    // of one pixel, allows for the gaps of the dashed pen and for rounding along the curve.
    auto inked = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (image.pixel(x, y) != qRgb(0, 0, 0)) return true;
        return false;
    };
    Activate("Line");
    front.Click(Left, 100, 100);
    EXPECT_EQ(front.MoveTo(300, 100) & PR_OVERLAY, PR_OVERLAY);
    EXPECT_EQ(Splines().redraw, 1);
    EXPECT_TRUE(inked(190, 100, 210, 100));  // along the line (the pen is dashed)
    // The box starts three pixels below the line at y = 100, so it stays black unless something
    // besides the line was drawn.
    EXPECT_FALSE(inked(150, 103, 250, 150));

    // Wipes the rubber line, so that the ellipse checks see only what the second tool draws.
    image.fill(Qt::black);
    Activate("NGon");
    front.Press(Left, 200, 150);
    EXPECT_EQ(front.MoveTo(250, 200) & PR_OVERLAY, PR_OVERLAY);
    // The press at (200, 150) is the centre and the move goes 50 pixels each way, so the right end
    // is expected near x = 250 and the bottom near y = 200.
    EXPECT_TRUE(inked(246, 147, 251, 152));   // right end of the ellipse
    EXPECT_TRUE(inked(197, 196, 202, 201));   // its bottom
    EXPECT_FALSE(inked(190, 140, 210, 160));  // hollow
    // The driver belongs to the fixture and outlives this local dc and its image, so it has to let
    // go of them before the test returns.
    front.SetDC(nullptr);
}

TEST_F(CreateTest, RefusedAtOtherLevelsAndInTheMapperAnd3DViews) {
    Activate("Point");
    CurrentState.SetLevel(LV_OBJECTS);
    CurrentState.toolLevel = LV_OBJECTS;
    EXPECT_EQ(front.Click(Left, 100, 100) & PR_REDRAW, 0u);
    CurrentState.SetLevel(LV_SPLINES);
    CurrentState.toolLevel = LV_SPLINES;
    // The level is a permitted one from here on, so a refusal in these two views can only come
    // from the view guard.
    qlmViewDescriptor uv = qltest::UVView(), v3d = qltest::View3D();
    EXPECT_EQ(procs.onLButtonDown(Direct(&uv, 100, 100)), 0u);
    EXPECT_EQ(procs.onLButtonDown(Direct(&v3d, 100, 100)), 0u);
    EXPECT_EQ(Splines().Count(), 0);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    // The same pixel at the same level, now in a plane view: this shows that the refusals above
    // were not caused by the scene or the position.
    front.Click(Left, 100, 100);  // the spline level works
    EXPECT_EQ(Splines().Count(), 1);
}

}  // namespace
