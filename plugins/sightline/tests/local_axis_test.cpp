// The local axis tools: frames change and vertices stay, with their undo
// steps; Copy's two clicks, Flip's modes, Rotate's snap.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "sightline/logic/local_axis_tools.h"
#include "sightline_fixture.h"

namespace {

using qltest::Left;

// The constructor puts the level at LV_OBJECTS, so a test that lowers it has to raise it again
// before it expects a tool to act.
class LocalAxisTest : public sltest::SightlineTest {
protected:
    LocalAxisTest() { SetLevel(LV_OBJECTS); }
    // A turned and moved frame on object a.
    void TurnFrame(tObject& o) {
        // Both the turn and the position differ from a plain frame, so Reset has something to
        // undo. The position is written out again in the Rotate check below; change the two
        // together.
        SetRotationMatrix(o.matrix, {0, 0, 1}, 0.5f);
        SetMatrixPosition(o.matrix, {0.3f, -0.2f, 0.1f});
    }
    // Copies the positions out, so a later edit of the object cannot reach the saved list.
    std::vector<tPOINT> Vertices(const tObject& o) {
        std::vector<tPOINT> v;
        for (int i = 0; i < o.vertices.count; ++i) v.push_back(o.vertices.items[i].position);
        return v;
    }
};

// One tool in one edit mode. undoName is the step name expected on the stack and need not match
// the tool: Flip records "Axis Move".
struct AxisCase {
    const char* tool;
    const char* undoName;
    int editMode;
};

TEST_F(LocalAxisTest, EachToolChangesTheFrameOnlyAndUndoesExactly) {
    const AxisCase cases[] = {
        {"Move", "Axis Move", EM_VIEW_PLANE},  {"Move", "Axis Move", EM_LOCAL_X},
        {"Move", "Axis Move", EM_DEPTH},       {"Rotate", "Axis Rotate", EM_VIEW_PLANE},
        {"Rotate", "Axis Rotate", EM_LOCAL_Y}, {"Rotate", "Axis Rotate", EM_HORIZONTAL},
        {"Flip", "Axis Move", EM_LOCAL_Z},     {"Reset", "Axis Reset", EM_VIEW_PLANE},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " mode " << c.editMode);
        // The tool of the previous case is dropped before the scene it worked on is emptied. Every
        // case then starts from nothing, which the expected undo count of 1 relies on.
        scene.Tools().ActivateProc(nullptr);
        scene.Reset();
        CurrentState.SetEditMode(c.editMode);
        qltest::ViewDriver view(scene, qltest::FrontView());
        TwoObjects(view);
        Obj(0).Mark();
        TurnFrame(Obj(0));
        TurnFrame(Obj(1));
        // Object 1 is turned as well but not marked, so a tool that wrongly reached it, even
        // Reset, would change these saved bytes.
        const tMATRIX otherFrame = Obj(1).matrix;
        const std::vector<tPOINT> vertices = Vertices(Obj(0));
        const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
        Activate(c.tool);
        // The press at (200, 145) falls inside the first triangle of "a", which at that height
        // spans x from 187.5 to 212.5. The drag moves along both pixel axes, and however many
        // moves it makes, it must leave a single undo step.
        view.Drag(Left, 200, 145, 230, 110, 4);
        ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), c.undoName);
        EXPECT_FALSE(qltest::SameScene(before, qltest::SnapshotScene(scene))) << "nothing changed";
        EXPECT_EQ(Vertices(Obj(0)), vertices);
        EXPECT_EQ(std::memcmp(&Obj(1).matrix, &otherFrame, sizeof otherFrame), 0) << "unchosen object changed";
        if (std::string(c.tool) == "Reset") {
            EXPECT_TRUE(IsIdentityMatrix(Obj(0).matrix));
        }
        // Rotate turns the frame about its own origin, so the position set by TurnFrame has to
        // survive.
        if (std::string(c.tool) == "Rotate") {
            tPOINT p = GetMatrixPosition(Obj(0).matrix);
            EXPECT_EQ(p, (tPOINT{0.3f, -0.2f, 0.1f}));
        }
        // Undo is held to the whole scene snapshot, not just the matrix, so a side effect that the
        // step failed to record would show here.
        scene.UndoStack()->PerformUndo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    }
}

TEST_F(LocalAxisTest, StepsOnlyAtTheObjectLevelAndWhileUndoIsOn) {
    const int depth = CurrentState.undoDepth;
    for (const char* tool : {"Move", "Rotate", "Reset"}) {
        SCOPED_TRACE(tool);
        scene.Tools().ActivateProc(nullptr);
        scene.Reset();
        // Each pass ends with undo switched off, so the depth is put back here; otherwise the
        // second tool would start with no undo.
        CurrentState.undoDepth = depth;
        CurrentState.SetEditMode(EM_VIEW_PLANE);
        qltest::ViewDriver view(scene, qltest::FrontView());
        TwoObjects(view);
        Obj(0).Mark();
        TurnFrame(Obj(0));
        // An unrelated step goes on the stack first. A count of 1 then proves that nothing was
        // added, and the name proves that this step was not replaced.
        Backup(BT_FLAGS, "Earlier", 0, &scene.Params());
        // Below the object level the press is refused before any snapshot.
        SetLevel(LV_VERTICES);
        const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
        Activate(tool);
        // Only the low 20 bits of the result are compared; 0 there means that the click asked for
        // nothing, not even a redraw.
        EXPECT_EQ(view.Click(Left, 200, 145) & 0xFFFFF, 0u);
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
        EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
        // With undo off the tool acts and the earlier step stays on top.
        SetLevel(LV_OBJECTS);
        CurrentState.undoDepth = 0;
        view.Drag(Left, 200, 145, 230, 110, 4);
        EXPECT_FALSE(qltest::SameScene(before, qltest::SnapshotScene(scene))) << "nothing changed";
        EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Earlier");
    }
}

TEST_F(LocalAxisTest, CopyTakesTheFirstPickThenGivesItToTheSecond) {
    qltest::ViewDriver view(scene, qltest::FrontView());
    TwoObjects(view);
    // Only the source frame is turned, so the two matrices cannot match before the copy.
    TurnFrame(Obj(1));
    Activate("Copy");
    Obj(1).Mark();
    // The first click only remembers the source: it asks for a redraw but leaves no undo step,
    // since no object has changed yet. The mark then moves from "b" to "a" so that the second
    // click picks the destination.
    EXPECT_EQ(view.Click(Left, 320, 70) & 0xFFFFF, PR_REDRAW);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    Obj(1).UnMark();
    Obj(0).Mark();
    view.Click(Left, 200, 145);
    EXPECT_EQ(std::memcmp(&Obj(0).matrix, &Obj(1).matrix, sizeof(tMATRIX)), 0);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Axis Copy");
    // The scratch slot is back to 0 after the second click, so the next click starts a new pair.
    EXPECT_EQ(scene.Objects()->scratch[0], 0u);

    // Source and destination the same object: still one undo step.
    view.Click(Left, 200, 145);
    view.Click(Left, 200, 145);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 2);
}

TEST_F(LocalAxisTest, FlipActsInTheLocalModesOnly) {
    qltest::ViewDriver view(scene, qltest::FrontView());
    TwoObjects(view);
    Obj(0).Mark();
    Activate("Flip");
    CurrentState.SetEditMode(EM_HORIZONTAL);
    EXPECT_EQ(view.Click(Left, 200, 145) & 0xFFFFF, 0u);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    // A local mode negates just its own axis: Y goes from (0, 1, 0) to (0, -1, 0) while X stays.
    CurrentState.SetEditMode(EM_LOCAL_Y);
    view.Click(Left, 200, 145);
    EXPECT_EQ(GetMatrixYVector(Obj(0).matrix), (tPOINT{0, -1, 0}));
    EXPECT_EQ(GetMatrixXVector(Obj(0).matrix), (tPOINT{1, 0, 0}));
}

TEST_F(LocalAxisTest, RotateSnapsInStepsAndReportsTheTotal) {
    // Small increments gather until half a step is passed.
    float first = 0, second = 0;
    long total = 0;
    const float step = float(15 * M_PI / 180);
    std::vector<long> totals;
    float turned = 0;
    for (int i = 0; i < 12; ++i) {
        // Each call adds 5 degrees. The check below shifts the angle by half a step before fmod,
        // so whole steps land in the middle of the range; without the shift, a turn a hair under
        // 15 degrees would leave nearly a full step instead of about 0.
        const float angle = sightline::RotateStep(step / 3, 15, first, second, &total);
        // Each event turns by nothing or by whole steps, and the turns add up
        // to the total shown.
        EXPECT_NEAR(std::fmod(std::fabs(angle) + step / 2, step), step / 2, 1e-5);
        turned += angle;
        // total counts degrees and turned is in radians; step / 15 is one degree in radians.
        EXPECT_NEAR(turned, total * step / 15, 1e-5);
        totals.push_back(total);
    }
    // The first 5 degrees are below half a step of 7.5, so the total still reads 0. Twelve calls
    // add up to 60, so it must have passed 45 by the end.
    EXPECT_EQ(totals.front(), 0);
    EXPECT_GT(totals.back(), 45);
    EXPECT_TRUE(std::is_sorted(totals.begin(), totals.end()));
    // Without snap every increment turns at once.
    first = second = 0;
    // With a snap of 0 the angle comes back unchanged and is still added to first; the total may
    // be null.
    EXPECT_FLOAT_EQ(sightline::RotateStep(0.1f, 0, first, second, nullptr), 0.1f);
    EXPECT_FLOAT_EQ(first, 0.1f);

    // The tool asks for the snap bar on activation and shows the total.
    qltest::ViewDriver view(scene, qltest::FrontView());
    TwoObjects(view);
    Obj(0).Mark();
    Activate("Rotate");
    // Asserted rather than expected, because the next line reads the first recorded call.
    ASSERT_EQ(host.Count(SR_SET_BAR), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(host.CallsTo(SR_SET_BAR)[0].a3), " deg. Snap");
    scene.Params().chunkSize = 15;
    view.Drag(Left, 200, 145, 200, 45, 5);
    EXPECT_NE(std::string(CurrentState.GetMessageA()).find("Rotated: "), std::string::npos);
}

}  // namespace
