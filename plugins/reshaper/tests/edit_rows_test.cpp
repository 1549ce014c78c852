// An editing handler as its procedure row states it: the levels, views and
// events it refuses before any snapshot, the undo step it
// records (type and name by level and mode, only while undo is on where the
// row says so), and the step dropped again when the tool changed nothing,
// leaving the stack as it was, or undone when the tool withdrew its change;
// a press runs its prelude before the gate.
#include <gtest/gtest.h>

#include "common/tool_edit.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "reshaper_fixture.h"
#include "sdk/results.h"

namespace {

using qltest::Left;

// A tool that counts its calls and reports what the case asks.
int gCalls = 0;
toolcommon::tEditResult gReport;
toolcommon::tEditResult CountingTool(const toolcommon::tToolEvent&) {
    ++gCalls;
    return gReport;
}

const char* NameByLevel(int level) { return level == LV_OBJECTS ? "At objects" : "Below objects"; }

bool HasView(const toolcommon::tToolEvent& ev) { return ev.view != nullptr; }

class RunEdit : public ::testing::Test {
protected:
    void SetUp() override {
        savedLevel = CurrentState.GetLevel();
        savedMode = CurrentState.GetMode();
        savedDepth = CurrentState.undoDepth;
        params.objectSet = &set;
        params.undoStack = &stack;
        gCalls = 0;
        gReport = {};
        CurrentState.undoDepth = 8;
    }
    void TearDown() override {
        CurrentState.SetLevel(savedLevel);
        CurrentState.SetMode(savedMode);
        CurrentState.undoDepth = savedDepth;
    }
    DWORD Run(int level, const toolcommon::tEditLevels& levels, const toolcommon::tEditUndo& undo) {
        CurrentState.SetLevel(level);
        return toolcommon::RunEdit(&params, levels, undo, CountingTool);
    }

    int savedLevel = 0;
    DWORD savedMode = 0;
    int savedDepth = 0;
    tObjectSet set;
    tUndoStack stack;
    tProcParams params{};
};

constexpr toolcommon::tEditUndo kStep = {.name = "Step", .type = BT_MESH};

TEST_F(RunEdit, RefusedLevelsAndViewsNeitherSnapshotNorRunTheTool) {
    qlmViewDescriptor uv = qltest::UVView();
    const struct {
        int level;
        toolcommon::tEditLevels levels;
        qlmViewDescriptor* view;
    } cases[] = {
        {LV_FACES, toolcommon::AllLevelsBut(LV_FACES), nullptr},
        {LV_NONE, toolcommon::AtLevels(LV_FACES, LV_OBJECTS), nullptr},
        {LV_RESERVED, toolcommon::AllLevelsBut(LV_NONE), nullptr},
        {LV_SPLINE_VERTICES, toolcommon::AllLevelsBut(LV_SPLINE_VERTICES), nullptr},
        {LV_FACES, toolcommon::AtLevels(LV_FACES).OutsideUvMapper(), &uv},
    };
    gReport = {PR_REDRAW};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        params.view = c.view;
        EXPECT_EQ(Run(c.level, c.levels, kStep), 0u);
        EXPECT_EQ(gCalls, 0);
        EXPECT_EQ(stack.UndoCount(), 0);
    }
    // Without an object set nothing runs at any level.
    params.view = nullptr;
    params.objectSet = nullptr;
    EXPECT_EQ(Run(LV_OBJECTS, toolcommon::kAllLevels, kStep), 0u);
    EXPECT_EQ(gCalls, 0);
}

// A check of the event refuses as the levels do, whichever is given first.
TEST_F(RunEdit, AnEventCheckRefusesBeforeAnySnapshotAlongsideTheLevelsAndViews) {
    Backup(BT_FLAGS, "Earlier", 0, &params);
    stack.PerformUndo(&params);  // a snapshot would clear the redo side
    qlmViewDescriptor uv = qltest::UVView(), front = qltest::FrontView();
    const toolcommon::tEditLevels withView = toolcommon::AtLevels(LV_FACES).When(HasView);
    const struct {
        int level;
        toolcommon::tEditLevels levels;
        qlmViewDescriptor* view;
    } cases[] = {
        {LV_FACES, withView, nullptr},
        {LV_FACES, withView.OutsideUvMapper(), nullptr},
        {LV_FACES, toolcommon::AtLevels(LV_FACES).OutsideUvMapper().When(HasView), &uv},
        {LV_VERTICES, withView, &front},
    };
    gReport = {PR_REDRAW};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " view " << (c.view ? c.view->viewMode : -1));
        params.view = c.view;
        EXPECT_EQ(Run(c.level, c.levels, kStep), 0u);
        EXPECT_EQ(gCalls, 0);
        EXPECT_EQ(stack.UndoCount(), 0);
        EXPECT_EQ(stack.RedoCount(), 1);
    }
    params.view = &front;
    EXPECT_EQ(Run(LV_FACES, withView, kStep), PR_REDRAW);
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(stack.UndoCount(), 1);
}

TEST_F(RunEdit, AChangeKeepsOneStepOfTheTypeAndNameForItsLevel) {
    constexpr toolcommon::tEditUndo byLevel = {.type = BT_MESH,
                                               .atSplines = BT_SPLINES,
                                               .atObjects = BT_OBJECTS,
                                               .extended = BT_TRANSFORM,
                                               .nameAt = NameByLevel};
    const struct {
        int level;
        bool extended;
        sBackupType type;
        const char* name;
    } cases[] = {
        {LV_VERTICES, false, BT_MESH, "Below objects"},  {LV_VERTICES, true, BT_TRANSFORM, "Below objects"},
        {LV_OBJECTS, false, BT_OBJECTS, "At objects"},   {LV_OBJECTS, true, BT_OBJECTS, "At objects"},
        {LV_SPLINES, true, BT_SPLINES, "Below objects"}, {LV_SPLINE_VERTICES, false, BT_SPLINES, "Below objects"},
    };
    gReport = {PR_REDRAW | PR_REBUILD};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " extended " << c.extended);
        const DWORD mode = CurrentState.GetMode() & ~MODE_EXTENDED;
        CurrentState.SetMode(c.extended ? mode | MODE_EXTENDED : mode);
        const int before = stack.UndoCount();
        EXPECT_EQ(Run(c.level, toolcommon::kAllLevels, byLevel), PR_REDRAW | PR_REBUILD);
        EXPECT_EQ(stack.UndoCount(), before + 1);
        EXPECT_STREQ(stack.GetUndoName(), c.name);
        toolcommon::tToolEvent ev = toolcommon::ReadToolEvent(&params);
        EXPECT_EQ(toolcommon::EditUndoType(byLevel, ev), c.type);
    }
    // Without types of their own the spline and object levels take `type`.
    for (int level : {LV_SPLINES, LV_OBJECTS}) {
        CurrentState.SetLevel(level);
        EXPECT_EQ(toolcommon::EditUndoType(kStep, toolcommon::ReadToolEvent(&params)), BT_MESH);
    }
}

int gPreludes = 0;
void CountingPrelude(const toolcommon::tToolEvent&) { ++gPreludes; }

TEST_F(RunEdit, APressRunsItsPreludeBeforeTheGateButNeverWithoutAnObjectSet) {
    gPreludes = 0;
    CurrentState.SetLevel(LV_FACES);
    EXPECT_EQ(toolcommon::RunPress(&params, CountingPrelude, toolcommon::AllLevelsBut(LV_FACES), kStep, CountingTool),
              0u);
    EXPECT_EQ(gPreludes, 1);  // refused, yet what the last drag left is gone
    EXPECT_EQ(gCalls, 0);
    EXPECT_EQ(stack.UndoCount(), 0);

    CurrentState.SetLevel(LV_VERTICES);
    gReport = {PR_REDRAW};
    EXPECT_EQ(toolcommon::RunPress(&params, CountingPrelude, toolcommon::AllLevelsBut(LV_FACES), kStep, CountingTool),
              PR_REDRAW);
    EXPECT_EQ(gPreludes, 2);
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(stack.UndoCount(), 1);

    params.objectSet = nullptr;
    EXPECT_EQ(toolcommon::RunPress(&params, CountingPrelude, toolcommon::kAllLevels, kStep, CountingTool), 0u);
    EXPECT_EQ(gPreludes, 2);
}

TEST_F(RunEdit, NoChangeLeavesTheStackAsItWas) {
    Backup(BT_FLAGS, "Earlier", 0, &params);
    gReport = toolcommon::Unchanged(PR_REDRAW);
    EXPECT_EQ(Run(LV_VERTICES, toolcommon::kAllLevels, kStep), PR_REDRAW);
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(stack.UndoCount(), 1);
    EXPECT_STREQ(stack.GetUndoName(), "Earlier");
}

// A tool that changed the scene and was then cancelled reports Withdrawn:
// the scene is as before the click, no Redo waits, and with undo off
// nothing earlier is undone.
toolcommon::tEditResult RenamingCancelledTool(const toolcommon::tToolEvent& ev) {
    ev.set->objects[0].SetName("changed");
    return toolcommon::Withdrawn(PR_REDRAW);
}

TEST_F(RunEdit, AWithdrawnChangeIsUndoneAndLeavesNoStep) {
    constexpr toolcommon::tEditUndo withDepth = {.name = "Step", .type = BT_FLAGS, .withDepth = true};
    tObject o;
    o.SetName("kept");
    set.AddObject(&o);
    Backup(BT_FLAGS, "Earlier", 0, &params);
    for (int depth : {8, 0}) {
        SCOPED_TRACE(depth);
        CurrentState.undoDepth = depth;
        CurrentState.SetLevel(LV_OBJECTS);
        EXPECT_EQ(toolcommon::RunEdit(&params, toolcommon::kAllLevels, withDepth, RenamingCancelledTool), PR_REDRAW);
        EXPECT_STREQ(set.objects[0].name, depth ? "kept" : "changed");
        EXPECT_EQ(stack.UndoCount(), 1);
        EXPECT_STREQ(stack.GetUndoName(), "Earlier");
        EXPECT_EQ(stack.RedoCount(), 0);
    }
}

TEST_F(RunEdit, AStepOnlyWhileUndoIsOnRecordsNothingAtDepthZero) {
    constexpr toolcommon::tEditUndo withDepth = {.name = "Step", .type = BT_NORMALS, .withDepth = true};
    CurrentState.undoDepth = 0;
    EXPECT_EQ(Run(LV_VERTICES, toolcommon::kAllLevels, withDepth), 0u);
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(stack.UndoCount(), 0);
    // A tool that reports no change then drops nothing it did not record.
    Backup(BT_FLAGS, "Earlier", 0, &params);
    gReport = toolcommon::Unchanged();
    Run(LV_VERTICES, toolcommon::kAllLevels, withDepth);
    EXPECT_EQ(stack.UndoCount(), 1);
    // No name: the row records no step.
    CurrentState.undoDepth = 8;
    gReport = {};
    Run(LV_VERTICES, toolcommon::kAllLevels, toolcommon::kNoUndo);
    EXPECT_EQ(stack.UndoCount(), 1);
    EXPECT_STREQ(stack.GetUndoName(), "Earlier");
}

// Through the built plug-in: a Delete click at object level on empty space
// removes nothing, and the step it recorded goes again.
class EditRowTest : public rstest::ReshaperTest {};

TEST_F(EditRowTest, DeleteOnEmptySpaceLeavesTheUndoStackAsItWas) {
    Activate("Delete");
    SetLevel(LV_OBJECTS);
    qltest::ViewDriver view(scene, qltest::FrontView());
    Add(rstest::MakeMesh("far", {view.PointAt(20, 20), view.PointAt(40, 20), view.PointAt(30, 40)}));
    Backup(BT_FLAGS, "Earlier", 0, &scene.Params());
    view.Hover(300, 300);
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(view.Click(Left, 300, 300), 0u);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Earlier");
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

}  // namespace
