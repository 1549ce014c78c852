// The clicks of Point, Linestrip, Insert and Open as their rows state them: a
// click refused by its level, its view or a missing point takes no snapshot
// (what could be redone stays), a click records one step under the tool's
// name, and a click that finds nothing to change leaves the steps before it.
#include "curvework_fixture.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "sdk/levels.h"
#include "sdk/results.h"

namespace {

using qltest::Left;

class RowsTest : public cwtest::CurveworkTest {
protected:
    qltest::ViewDriver front{scene, qltest::FrontView()};
    tPOINT At(int x, int y) const { return front.PointAt(x, y); }
    tUndoStack& Stack() { return *scene.UndoStack(); }
    // A fresh stack with one step on the redo side, which a snapshot clears.
    void RedoAhead() {
        Stack().ReleaseBuffers();
        Backup(BT_FLAGS, "Earlier", 0, &scene.Params());
        Stack().PerformUndo(&scene.Params());
    }
};

const struct {
    const char* tool;
    int x, y;  // a click that changes the splines
    const char* name;
} kClicks[] = {
    {"Point", 120, 200, "Create point spline"},
    {"Linestrip", 200, 200, "Create Line-strip spline"},
    {"Insert", 150, 100, "Insert point"},
    {"Open", 250, 100, "Open Spline"},
};

TEST_F(RowsTest, RefusedClicksTakeNoSnapshotAndAChangeRecordsOneNamedStep) {
    AddSpline({At(100, 100), At(300, 100)});
    qlmViewDescriptor uv = qltest::UVView(), v3d = qltest::View3D(), plane = qltest::FrontView();
    for (const auto& c : kClicks) {
        SCOPED_TRACE(c.tool);
        Activate(c.tool);
        const int level = CurrentState.GetLevel();
        RedoAhead();
        qltest::SetEditLevel(LV_OBJECTS);
        EXPECT_EQ(front.Click(Left, c.x, c.y), 0u);
        qltest::SetEditLevel(LV_EDGES);
        EXPECT_EQ(front.Click(Left, c.x, c.y), 0u);
        qltest::SetEditLevel(level);
        EXPECT_EQ(procs.onLButtonDown(Direct(&uv, c.x, c.y)), 0u);
        EXPECT_EQ(procs.onLButtonDown(Direct(&v3d, c.x, c.y)), 0u);
        tProcParams* pointless = Direct(&plane, c.x, c.y);
        pointless->cursorPoint = nullptr;
        EXPECT_EQ(procs.onLButtonDown(pointless), 0u);
        EXPECT_EQ(Stack().UndoCount(), 0);
        EXPECT_EQ(Stack().RedoCount(), 1);

        EXPECT_EQ(front.Click(Left, c.x, c.y), PR_REDRAW);
        EXPECT_EQ(Stack().UndoCount(), 1);
        EXPECT_STREQ(Stack().GetUndoName(), c.name);
        EXPECT_EQ(Stack().RedoCount(), 0);
    }
}

TEST_F(RowsTest, InsertAndOpenOnEmptySpaceLeaveTheStepsBeforeThem) {
    AddSpline({At(100, 100), At(300, 100)});
    for (const char* tool : {"Insert", "Open"}) {
        SCOPED_TRACE(tool);
        Activate(tool);
        Stack().ReleaseBuffers();
        Backup(BT_SPLINES, "Earlier", 0, &scene.Params());
        EXPECT_EQ(front.Click(Left, 200, 250), 0u);
        EXPECT_EQ(Stack().UndoCount(), 1);
        EXPECT_STREQ(Stack().GetUndoName(), "Earlier");
    }
    EXPECT_EQ(prompts.texts().size(), 2u);
}

TEST_F(RowsTest, AtUndoDepthZeroAClickChangesTheSplinesWithoutAStep) {
    CurrentState.undoDepth = 0;
    Activate("Point");
    EXPECT_EQ(front.Click(Left, 120, 200), PR_REDRAW);
    EXPECT_EQ(Splines().Count(), 1);
    EXPECT_EQ(Stack().UndoCount(), 0);
}

}  // namespace
