// Rotation and Scaleing of vertex normals through the built plug-in: the
// factors per axis and with Shift, the soft weights, the typed and snapped
// angles, and exact undo.
#include <cmath>
#include <string>

#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/state.h"
#include "reshaper_fixture.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace {

using qltest::Left;
using rstest::Near;

// The fixture adds helpers but no state of its own. CurrentState is global, so a mode changed
// through Extended outlives the test unless the test switches it back.
class NormalDragTest : public rstest::ReshaperTest {
protected:
    // One point at pixel (200, 150) with a normal, one apart.
    int AddPair() {
        // This driver only turns pixels into scene points. The second point lies 170 pixels left
        // and 120 up from the press, which is far enough to get soft weight 0.
        qltest::ViewDriver view(scene, qltest::FrontView());
        const int i = Add(rstest::MakePoints("p", {view.PointAt(200, 150), view.PointAt(30, 30)}));
        // The normal is deliberately not of unit length (its length is the square root of 2), so a
        // tool that normalised its result would fail the comparisons. Both vertices start alike,
        // so a later difference between them comes from the drag.
        Obj(i).vertices.items[0].normal = Obj(i).vertices.items[1].normal = {0.6f, 0.8f, 1};
        return i;
    }
    void Extended(bool on) {
        // The bit is cleared first and then added if wanted, so the other mode bits survive both
        // ways.
        const DWORD mode = CurrentState.GetMode() & ~MODE_EXTENDED;
        CurrentState.SetMode(on ? mode | MODE_EXTENDED : mode);
    }
};

// At the objects level the press picks the whole object, so the vertex at pixel (30, 30) must
// scale too although the cursor never comes near it.
TEST_F(NormalDragTest, ScaleingInTheViewPlaneGrowsXAndYByTheUpwardTravel) {
    Activate("Scaleing");
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    const int i = AddPair();
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Press(Left, 200, 150);
    EXPECT_EQ(view.MoveTo(200, 50), PR_REDRAW);
    view.Release(Left, 200, 50);
    // 100 pixels at the default scale: fx = fy = 1.1, fz = 1, not normalised.
    for (int k = 0; k < 2; ++k) EXPECT_TRUE(Near({0.66f, 0.88f, 1}, Obj(i).vertices.items[k].normal));
    // Only the normals scale: the position stays put, and the marks used during the drag are gone
    // after the release.
    EXPECT_TRUE(Near(view.PointAt(200, 150), Obj(i).vertices.items[0].position));
    EXPECT_FALSE(Obj(i).vertices.items[0].Marked());
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Normals Scaleing");
}

TEST_F(NormalDragTest, ScaleingWithShiftTakesTheMeanFactor) {
    Activate("Scaleing");
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    const int i = AddPair();
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Press(Left, 200, 150, {.shift = true});
    view.MoveTo(200, 50, {.shift = true});
    view.Release(Left, 200, 50, {.shift = true});
    // The mean is 3.2 / 3, about 1.0667, which gives {0.64, 0.853, 1.067}. Z grows here although
    // its own factor is 1, so the normal keeps its direction and changes only in length.
    const float m = (1.1f + 1.1f + 1.0f) * 0.33333334f;
    EXPECT_TRUE(Near({0.6f * m, 0.8f * m, m}, Obj(i).vertices.items[0].normal));
}

TEST_F(NormalDragTest, ScaleingInExtendedModeFollowsTheWeights) {
    Activate("Scaleing");
    SetLevel(LV_VERTICES);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    Extended(true);
    const int i = AddPair();
    qltest::ViewDriver view(scene, qltest::FrontView());
    // Hovering comes before the snapshot, so whatever the hover itself alters is already in the
    // state that undo has to bring back.
    view.Hover(200, 150);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    EXPECT_EQ(view.Press(Left, 200, 150), PR_REDRAW);
    view.MoveTo(200, 50);
    view.Release(Left, 200, 50);
    EXPECT_TRUE(Near({0.66f, 0.88f, 1}, Obj(i).vertices.items[0].normal));  // weight 1
    EXPECT_TRUE(Near({0.6f, 0.8f, 1}, Obj(i).vertices.items[1].normal));    // weight 0
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    // EXPECT failures do not end the test, so this line is reached and the later tests do not
    // inherit extended mode.
    Extended(false);
}

TEST_F(NormalDragTest, RefusedLevelsRecordNothing) {
    for (const char* tool : {"Rotation", "Scaleing"}) {
        for (int level : {LV_FACES, LV_SPLINES, LV_SPLINE_VERTICES}) {
            SCOPED_TRACE(testing::Message() << tool << " level " << level);
            // The tool is dropped before the scene is reset and chosen again afterwards. Each
            // round needs a fresh scene, because the undo count is compared with 0.
            scene.Tools().ActivateProc(nullptr);
            scene.Reset();
            Activate(tool);
            SetLevel(level);
            AddPair();
            qltest::ViewDriver view(scene, qltest::FrontView());
            // The press lands on a vertex, so the 0 comes from the level and not from a miss.
            EXPECT_EQ(view.Press(Left, 200, 150), 0u);
            view.Release(Left, 200, 150);
            EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
        }
    }
}

// A press refused in the UV Mapper view starts no drag: the moves that follow
// change no normal (of the mapper object or another), with no undo step.
TEST_F(NormalDragTest, ADragAfterAPressRefusedInTheUVMapperViewChangesNothing) {
    for (const char* tool : {"Rotation", "Scaleing"}) {
        SCOPED_TRACE(tool);
        scene.Tools().ActivateProc(nullptr);
        scene.Reset();
        Activate(tool);
        SetLevel(LV_VERTICES);
        CurrentState.SetEditMode(EM_VIEW_PLANE);
        qltest::ViewDriver view(scene, qltest::UVView());
        const int m = Add(rstest::MakePoints("UVMapperDATA", {view.PointAt(200, 150)}));
        // Both objects have their point under the same pixel, so a drag that did start could reach
        // either of them.
        const int o = Add(rstest::MakePoints("p", {view.PointAt(200, 150)}));
        for (int i : {m, o}) {
            // Object and vertex are marked beforehand. A move that ignored the refused press would
            // then find vertices to work on and show up in the snapshot.
            Obj(i).Mark();
            Obj(i).vertices.items[0].Mark();
            Obj(i).vertices.items[0].normal = {0.6f, 0.8f, 0};
        }
        const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
        EXPECT_EQ(view.Press(Left, 200, 150), 0u);
        EXPECT_EQ(view.MoveTo(200, 50), 0u);
        view.Release(Left, 200, 50);
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
        EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    }
}

TEST_F(NormalDragTest, RotationTypedWithCtrlTurnsAQuarterOnce) {
    Activate("Rotation");
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    const int i = AddPair();
    Obj(i).vertices.items[0].normal = {1, 0, 0};
    std::string asked;
    // The fourth argument points at the value to edit, preset to 90. The answer leaves it alone
    // and returns IDOK, so the preset angle is the one applied.
    host.Respond(SR_INPUT_INT, [&asked](const qltest::RequestCall& c) -> uintptr_t {
        asked = reinterpret_cast<const char*>(c.a3);
        EXPECT_EQ(*reinterpret_cast<int*>(c.a4), 90);
        return IDOK;
    });
    qltest::ViewDriver view(scene, qltest::FrontView());
    EXPECT_EQ(view.Press(Left, 200, 150, {.ctrl = true}), PR_UPDATE_BLOCKS | PR_REFRESH_BLOCKS);
    // The turn is complete at the press. If these five moves repeated it, the total would be 6 *
    // 90 = 540 degrees, the normal would end at -X and the check of n.x would fail.
    for (int y = 140; y >= 60; y -= 20) view.MoveTo(200, y, {.ctrl = true});
    view.Release(Left, 200, 60, {.ctrl = true});
    EXPECT_EQ(asked, "Amount in degrees of rotation:");
    // About the viewing direction of the front view: X turns into +/-Y.
    const tPOINT& n = Obj(i).vertices.items[0].normal;
    EXPECT_NEAR(n.x, 0, 1e-5f);
    EXPECT_NEAR(std::fabs(n.y), 1, 1e-5f);
    EXPECT_TRUE(Near(view.PointAt(200, 150), Obj(i).vertices.items[0].position));
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Normals Rotation");
}

TEST_F(NormalDragTest, RotationSnapsInWholeStepsAndReportsThem) {
    Activate("Rotation");
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    const int i = AddPair();
    Obj(i).vertices.items[0].normal = {1, 0, 0};
    // The bar supplies the snap step, here 15 degrees.
    host.Respond(SR_GET_BAR_VALUE, [](const qltest::RequestCall&) -> uintptr_t { return 15; });
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Hover(200, 150);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    view.Press(Left, 200, 150);
    // One pixel up is 0.01 / pi radian; the first step lands once the
    // candidate (the move counted twice) passes 7.5 degrees.
    EXPECT_EQ(view.MoveTo(200, 149), static_cast<DWORD>(PR_STATUS_TEXT));
    // One pixel is about 0.18 degrees, far below half a step, so the normal has not moved and the
    // move reported new status text without a redraw.
    EXPECT_NEAR(Obj(i).vertices.items[0].normal.x, 1, 1e-6f);
    DWORD r = 0;
    // Going up pixel by pixel and stopping at the first redraw leaves exactly one step applied.
    // The bound on y ends the loop if no redraw ever comes, and y keeps the pixel for the release.
    int y = 149;
    while (!(r & PR_REDRAW) && y > 0) r = view.MoveTo(200, --y);
    EXPECT_STREQ(CurrentState.GetMessageA(), "Rotated: 15 degrees");
    // The normal started on +X, so this is the angle turned. The absolute value accepts either
    // sense of rotation.
    const float turned = std::atan2(std::fabs(Obj(i).vertices.items[0].normal.y), Obj(i).vertices.items[0].normal.x);
    EXPECT_NEAR(turned, 15 * M_PI / 180, 1e-4);
    view.Release(Left, 200, y);
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

// At object level only the qualifying objects' normals change: a vertex of
// another object still marked from the vertices level keeps its normal.
TEST_F(NormalDragTest, RotationAtObjectLevelTurnsOnlyTheQualifyingObjects) {
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl ? "typed angle" : "drag");
        scene.Tools().ActivateProc(nullptr);
        scene.Reset();
        Activate("Rotation");
        SetLevel(LV_OBJECTS);
        CurrentState.SetEditMode(EM_VIEW_PLANE);
        const int a = AddPair();
        qltest::ViewDriver view(scene, qltest::FrontView());
        const int b = Add(rstest::MakePoints("b", {view.PointAt(400, 300), view.PointAt(420, 300)}));
        Obj(a).vertices.items[0].normal = Obj(b).vertices.items[0].normal = {1, 0, 0};
        Obj(b).vertices.items[0].Mark();  // left from an edit at the vertices level
        // The same answer is installed in both rounds. It accepts the preset angle when Ctrl
        // brings up the question.
        host.Respond(SR_INPUT_INT, [](const qltest::RequestCall&) -> uintptr_t { return IDOK; });
        view.Press(Left, 200, 150, {.ctrl = ctrl});
        for (int y = 140; y >= 60; y -= 20) view.MoveTo(200, y, {.ctrl = ctrl});
        view.Release(Left, 200, 60, {.ctrl = ctrl});
        // 0.99 is the cosine of about 8 degrees, so the check asks for a clear turn without fixing
        // the angle, which differs between the two rounds.
        EXPECT_LT(Obj(a).vertices.items[0].normal.x, 0.99f);  // A, under the press, turned
        EXPECT_TRUE(Near({1, 0, 0}, Obj(b).vertices.items[0].normal));
    }
}

}  // namespace
