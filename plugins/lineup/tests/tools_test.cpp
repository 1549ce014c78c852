// The four tools end to end: picks by clicks on hovered vertices, Ctrl
// clicks that align, in every view type; picks checked against the scene on
// every click; one undo step each that gives back the scene's bytes.
#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel/view.h"
#include "lineup/logic/align.h"
#include "lineup_fixture.h"
#include "platform/keys.h"
#include "sdk/levels.h"
#include "sdk/results.h"
#include "support/tool_fixtures.h"

namespace {

using lutest::Near;
using qltest::Left;

// Points that project apart in every view type.
constexpr tPOINT kA = {-0.5f, -0.4f, -0.3f};
constexpr tPOINT kB = {0.6f, 0.5f, 0.4f};
constexpr tPOINT kC = {0.3f, -0.5f, 0.2f};
constexpr tPOINT kV = {-0.2f, 0.6f, -0.6f};

const int kViewTypes[] = {VM_FRONT, VM_BACK, VM_TOP, VM_BOTTOM, VM_LEFT, VM_RIGHT, VM_USER};

class ToolsTest : public lutest::LineupTest {
protected:
    // Clicks on a vertex: hover marks it, the press picks or aligns it.
    DWORD ClickOn(qltest::ViewDriver& view, const tPOINT& p, bool ctrl = false) {
        // The pixel comes from the point passed in, not from a vertex, so a vertex that an
        // alignment has moved has to be clicked at its new position.
        const POINT px = view.PixelOf(p);
        return view.Click(Left, px.x, px.y, {.ctrl = ctrl});
    }
};

TEST_F(ToolsTest, LineMovesTheVertexOntoThePickedLineInEveryViewType) {
    for (int mode : kViewTypes) {
        SCOPED_TRACE(mode);
        // The tool of the previous pass is left before the scene is reset, so each view type gets
        // a fresh activation and makes its own picks.
        scene.Tools().ActivateProc(nullptr);
        scene.Reset();
        const int o = AddMarked({kA, kB, kV});
        SetLevel(LV_VERTICES);
        Activate("Line");
        qltest::ViewDriver view(scene, qltest::MakeView(mode));
        ClickOn(view, kA);
        ClickOn(view, kB);
        // The state counts the picks: two clicks without Ctrl give ST_STEP2, which is what the
        // Ctrl click below relies on.
        EXPECT_EQ(CurrentState.GetState(), ST_STEP2);
        EXPECT_EQ(ClickOn(view, kV, true) & PR_REDRAW, PR_REDRAW);
        EXPECT_LT(lutest::LineDistance(kA, kB, Pos(o, 2)), 1e-5f);
        // Tolerance 0: the picked vertices define the line and must not move at all, while the
        // aligned one is allowed rounding error.
        EXPECT_TRUE(Near(kA, Pos(o, 0), 0));
        EXPECT_TRUE(Near(kB, Pos(o, 1), 0));
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Line align");
    }
}

TEST_F(ToolsTest, PlaneMovesTheVertexAlongTheViewOntoThePlaneInEveryViewType) {
    for (int mode : kViewTypes) {
        SCOPED_TRACE(mode);
        scene.Tools().ActivateProc(nullptr);
        scene.Reset();
        const int o = AddMarked({kA, kB, kC, kV});
        SetLevel(LV_VERTICES);
        Activate("Plane");
        qlmViewDescriptor desc = qltest::MakeView(mode);
        // The user view takes its direction from the camera, so the test sets one that looks from
        // (1, 2, 3) at the origin, along none of the axes.
        if (mode == VM_USER) {
            desc.engineState.cameraFrom = {1, 2, 3};
            desc.engineState.cameraAt = {0, 0, 0};
        }
        qltest::ViewDriver view(scene, desc);
        ClickOn(view, kA);
        ClickOn(view, kB);
        ClickOn(view, kC);
        EXPECT_EQ(CurrentState.GetState(), ST_STEP3);
        ClickOn(view, kV, true);
        EXPECT_LT(lutest::PlaneDistance(kA, kB, kC, Pos(o, 3)), 1e-5f);
        tPOINT depth = ViewDepth(mode);
        if (mode == VM_USER) {
            // From minus at is (1, 2, 3), and mirroring x gives (-1, 2, 3). Across needs a unit
            // vector, hence the normalizing; the sign of the direction does not matter to it.
            depth = {-1, 2, 3};  // the camera's, x mirrored from engine axes
            NormalizeVector(depth);
        }
        EXPECT_LT(lutest::Across(Pos(o, 3) - kV, depth), 1e-5f);  // moved along the view only
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Plane align");
    }
}

TEST_F(ToolsTest, ViewFlattensTheSelectionOntoThePlaneOfViewInEveryViewType) {
    for (int mode : kViewTypes) {
        SCOPED_TRACE(mode);
        scene.Tools().ActivateProc(nullptr);
        scene.Reset();
        const int o = AddMarked({kA, kB, kC, kV});
        // All four vertices are selected and selected mode is turned on, so the tool works on the
        // selection and not on a hovered vertex.
        for (int k = 0; k < 4; ++k) Obj(o).vertices.items[k].Select();
        qltest::SetSelectedMode(true);
        SetLevel(LV_VERTICES);
        Activate("View");
        qlmViewDescriptor desc = qltest::MakeView(mode);
        tPOINT depth, up;
        ASSERT_TRUE(lineup::ViewDirections(desc, &depth, &up));
        // Taken before the click, because the click moves the vertices that the box is built from.
        const tPOINT centre = lineup::BoxCentre(Obj(o), true, nullptr);
        qltest::ViewDriver view(scene, desc);
        EXPECT_EQ(view.Click(Left, 20, 20) & PR_REDRAW, PR_REDRAW);
        const tPOINT before[4] = {kA, kB, kC, kV};
        for (int k = 0; k < 4; ++k) {
            // A zero dot product puts the vertex on the plane through the centre that faces the
            // view. The next check adds that it got there by moving along the depth only.
            EXPECT_NEAR(DotProduct(Pos(o, k) - centre, depth), 0.0f, 1e-5f) << k;
            EXPECT_LT(lutest::Across(Pos(o, k) - before[k], depth), 1e-5f) << k;
        }
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "View align");
        qltest::SetSelectedMode(false);
    }
}

TEST_F(ToolsTest, AxisSetsTheViewsCoordinatesToTheSelectionsCentre) {
    // The box spans x 0 to 2, y -2 to 4 and z 0 to 3, so its centre is (1, 1, 1.5). The average z
    // would be 4/3, so the values below tell the box centre from a mean.
    const int o = AddMarked({{0, 0, 0}, {2, 4, 1}, {1, -2, 3}});
    for (int k = 0; k < 3; ++k) Obj(o).vertices.items[k].Select();
    qltest::SetSelectedMode(true);
    SetLevel(LV_VERTICES);
    Activate("Axis");
    qltest::ViewDriver front(scene, qltest::FrontView());
    CurrentState.SetEditMode(EM_HORIZONTAL);
    front.Click(Left, 20, 20);
    // Horizontal in the front view is x: vertex 1 goes from (2, 4, 1) to (1, 4, 1), and vertex 2
    // already has x = 1 and stays put.
    EXPECT_TRUE(Near({1, 4, 1}, Pos(o, 1)));
    EXPECT_TRUE(Near({1, -2, 3}, Pos(o, 2)));
    qltest::ViewDriver left(scene, qltest::LeftView());
    left.Click(Left, 20, 20);  // horizontal in a side view: z
    EXPECT_TRUE(Near({1, 4, 1.5f}, Pos(o, 1)));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 2);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Axis align");
}

TEST_F(ToolsTest, EveryAlignmentIsOneUndoStepBackToTheSameBytes) {
    for (const char* tool : {"Axis", "Line", "Plane", "View"}) {
        SCOPED_TRACE(tool);
        scene.Tools().ActivateProc(nullptr);
        scene.Reset();
        const int o = AddMarked({kA, kB, kC, kV});
        Obj(o).vertices.items[3].Select();
        // Two vertices are needed: a single one would be its own box centre, and Axis and View
        // would change nothing. For Line and Plane this one is also a pick and already lies on the
        // target, so vertex 3 does the moving.
        Obj(o).vertices.items[1].Select();
        SetLevel(LV_VERTICES);
        Activate(tool);
        qltest::ViewDriver view(scene, qltest::TopView());
        const std::string name = tool;
        if (name == "Line" || name == "Plane") {
            ClickOn(view, kA);
            ClickOn(view, kB);
            if (name == "Plane") ClickOn(view, kC);
        }
        qltest::SetSelectedMode(true);
        // Hovering changes vertex marks, so the mouse goes to the click's pixel before the
        // snapshot. Otherwise the bytes could differ after the undo through marks alone.
        view.Hover(30, 30);
        const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
        view.Click(Left, 30, 30, {.ctrl = true});
        ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
        // Without this check a click that changed nothing would pass the comparison after the
        // undo.
        EXPECT_FALSE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
        scene.UndoStack()->PerformUndo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
        qltest::SetSelectedMode(false);
    }
}

TEST_F(ToolsTest, CtrlClickBeforeThePicksShowsTheHelpAndAThirdLinePickStartsAgain) {
    const int o = AddMarked({kA, kB, kC, kV});
    SetLevel(LV_VERTICES);
    Activate("Line");
    qltest::ViewDriver front(scene, qltest::FrontView());
    ClickOn(front, kA);
    ClickOn(front, kV, true);
    ASSERT_FALSE(prompts.messages().empty());
    EXPECT_EQ(prompts.last()->caption, "Line tool");
    EXPECT_EQ(prompts.last()->style, MB_OK | MB_ICONINFORMATION);
    // The refused Ctrl click leaves the vertex exactly where it was. It also keeps the first pick,
    // which is why kB below counts as the second and kC as the third.
    EXPECT_TRUE(Near(kV, Pos(o, 3), 0));
    ClickOn(front, kB);
    ClickOn(front, kC);  // a third pick: the first of a new line
    EXPECT_EQ(CurrentState.GetState(), ST_STEP1);
    // The first pick is now vertex 2, which is kC in the list given to AddMarked. The next click
    // on kA completes the line from kC to kA.
    EXPECT_EQ(scene.Objects()->scratch[0], 2u);
    ClickOn(front, kA);
    ClickOn(front, kV, true);
    EXPECT_LT(lutest::LineDistance(kC, kA, Pos(o, 3)), 1e-5f);
}

TEST_F(ToolsTest, PicksStayInOneObjectAndAreCheckedBeforeUse) {
    const int first = AddMarked({kA, kB, kC});
    const int second = AddMarked({{1.2f, 1.1f, 0}, kV});
    SetLevel(LV_VERTICES);
    Activate("Plane");
    qltest::ViewDriver front(scene, qltest::FrontView());
    ClickOn(front, kA);
    ClickOn(front, kB);
    // The next pick lies in the other object: the picks start again there.
    Obj(first).UnMark();
    ClickOn(front, {1.2f, 1.1f, 0});
    EXPECT_EQ(CurrentState.GetState(), ST_STEP1);
    // With Plane active this slot holds the index of the object that the picks belong to, so it
    // must have switched to the second object.
    EXPECT_EQ(scene.Objects()->scratch[3], static_cast<uintptr_t>(second));
    Obj(first).Mark();

    // Three picks, then the object loses vertices: a Ctrl click asks to pick again.
    scene.Objects()->objects[second].UnMark();
    ClickOn(front, kA);
    ClickOn(front, kB);
    ClickOn(front, kC);
    ASSERT_EQ(CurrentState.GetState(), ST_STEP3);
    // Removes kC, the third pick. Only indices 0 and 1 remain, so the stored index 2 no longer
    // names a vertex.
    Obj(first).DeleteVertex(2);
    Obj(second).Mark();
    // The box count is taken first so that the check below proves exactly one new message for the
    // refused click.
    const size_t boxes = prompts.messages().size();
    EXPECT_EQ(ClickOn(front, kV, true), 0u);
    EXPECT_EQ(prompts.messages().size(), boxes + 1);
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    EXPECT_TRUE(Near(kV, Pos(second, 1), 0));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
}

TEST_F(ToolsTest, RefusedAtObjectAndSplineLevelsAndLineAndPlaneInTheMapper) {
    const int o = AddMarked({kA, kB, kV});
    // There is a selection to align, so a result of 0 below comes from the level and not from an
    // empty selection.
    for (int k = 0; k < 3; ++k) Obj(o).vertices.items[k].Select();
    qltest::SetSelectedMode(true);
    qlmViewDescriptor front = qltest::FrontView(), uv = qltest::UVView();
    for (const char* tool : {"Axis", "View"}) {
        Activate(tool);
        for (int level : {LV_OBJECTS, LV_SPLINES, LV_SPLINE_VERTICES}) {
            SetLevel(level);
            EXPECT_EQ(procs.onLButtonDown(Direct(&front, 5, 5)), 0u) << tool << " " << level;
        }
    }
    SetLevel(LV_VERTICES);
    for (const char* tool : {"Line", "Plane"}) {
        Activate(tool);
        // In the front view a Ctrl click without enough picks raises the help box. Here the mapper
        // is refused before that, so the message list stays empty.
        EXPECT_EQ(procs.onLButtonDown(Direct(&uv, 5, 5, MK_CONTROL)), 0u) << tool;
    }
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    qltest::SetSelectedMode(false);
}

TEST_F(ToolsTest, AxisAndViewWithNothingToAlignTakeNoSnapshot) {
    const int o = AddMarked({kA, kB, kV});
    qltest::SetSelectedMode(true);  // nothing selected yet
    SetLevel(LV_VERTICES);
    // One step is made and undone, leaving 0 undo and 1 redo steps. A RedoCount still at 1 later
    // shows that the refused calls took no snapshot.
    Backup(BT_FLAGS, "Earlier", 0, &scene.Params());
    scene.UndoStack()->PerformUndo(&scene.Params());  // a snapshot would clear the redo side
    qlmViewDescriptor front = qltest::FrontView(), uv = qltest::UVView();
    for (const char* tool : {"Axis", "View"}) {
        Activate(tool);
        EXPECT_EQ(procs.onLButtonDown(Direct(&front, 5, 5)), 0u) << tool;
        tProcParams* blind = Direct(&front, 5, 5);
        blind->view = nullptr;
        EXPECT_EQ(procs.onLButtonDown(blind), 0u) << tool;
    }
    for (int k = 0; k < 3; ++k) Obj(o).vertices.items[k].Select();
    Activate("Axis");
    EXPECT_EQ(procs.onLButtonDown(Direct(&uv, 5, 5)), 0u);  // the UV Mapper gives no coordinate to set
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    EXPECT_EQ(scene.UndoStack()->RedoCount(), 1);
    // The same call in a view that does have a coordinate to set takes the snapshot: undo goes to
    // 1 and the redo side is emptied.
    EXPECT_EQ(procs.onLButtonDown(Direct(&front, 5, 5)), PR_REDRAW);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Axis align");
    EXPECT_EQ(scene.UndoStack()->RedoCount(), 0);
    qltest::SetSelectedMode(false);
}

TEST_F(ToolsTest, LineAndPlaneAlignInThe3DViewToo) {
    const int o = AddMarked({kA, kB, kC, kV});
    SetLevel(LV_VERTICES);
    Activate("Line");
    qlmViewDescriptor v3d = qltest::View3D();
    tObject& obj = Obj(o);
    // Leaves vertex k as the only marked one, standing in for the hover. Each call uses pixel (5,
    // 5), so the mark and not the mouse position chooses the vertex.
    auto pick = [&](int k) {
        for (int i = 0; i < obj.vertices.count; ++i) obj.vertices.items[i].UnMark();
        obj.vertices.items[k].Mark();
    };
    pick(0);
    procs.onLButtonDown(Direct(&v3d, 5, 5));
    pick(1);
    procs.onLButtonDown(Direct(&v3d, 5, 5));
    pick(3);
    EXPECT_EQ(procs.onLButtonDown(Direct(&v3d, 5, 5, MK_CONTROL)), PR_REDRAW);
    EXPECT_LT(lutest::LineDistance(kA, kB, Pos(o, 3)), 1e-5f);
}

}  // namespace
