// Creation, reset and deletion of the scene controller and what they leave in
// the shared parameter block.
#include <gtest/gtest.h>

#include "core/scene/scene.h"
#include "dravel/state.h"
#include "support/fake_host.h"
#include "support/view_driver.h"
#include "trace.h"

namespace {

TEST(SceneLifecycleTest, ANewSceneIsBusyAndPointsTheBlockAtItself) {
    // Declared before the scene and so destroyed after it, when the scene's destructor has
    // finished with the shared state.
    qltest::SceneStateGuard guard;
    // Leaves an old pointer in the shared block before the scene exists, to show that the
    // constructor clears it.
    CurrentState.params.undoProc = TRACED("stale");
    CScene scene;
    const tProcParams& p = CurrentState.params;
    EXPECT_TRUE(scene.IsBusy()) << "until start-up ends";
    EXPECT_EQ(p.size, sizeof(tProcParams));
    EXPECT_EQ(p.objectSet, scene.Objects());
    EXPECT_EQ(p.splines, scene.Splines());
    EXPECT_EQ(p.undoStack, scene.UndoStack());
    EXPECT_EQ(p.procLists, scene.Lists());
    EXPECT_EQ(p.cursorPoint, &scene.cursorPoint);
    EXPECT_EQ(p.previousPoint, &scene.previousPoint);
    EXPECT_EQ(p.pressPoint, &scene.pressPoint);
    EXPECT_EQ(p.dragValue1, &scene.dragValue1);
    EXPECT_EQ(p.dragValue2, &scene.dragValue2);
    EXPECT_EQ(p.undoProc, nullptr);
    EXPECT_EQ(p.systemRequest, nullptr);
    // Empty bounds are turned inside out, minimum above maximum, so the first point compared with
    // them replaces both.
    EXPECT_EQ(scene.boundsMin.x, MAXFLOAT);
    EXPECT_EQ(scene.boundsMax.x, -MAXFLOAT);
}

TEST(SceneLifecycleTest, ResetRenewsTheDataAndKeepsListsAndBusy) {
    qltest::SceneStateGuard guard;
    CScene scene;
    qltest::FakeHost host;
    host.Attach(scene);
    tObject o = MakeSquare("box");
    scene.Objects()->AddObject(&o);
    scene.Splines()->CreateNewSpline();
    scene.Unrecognized()->CreateRec("x", 1, 0, "ab", 2);
    // Puts an entry on the undo stack; the null undo name after the reset then means that the
    // stack was emptied.
    Backup(BT_TRANSFORM, "Move", 0, &scene.Params());
    scene.Lists()->AddProc(HM_STARTUP, "keep", TRACED("pre"), nullptr, nullptr, nullptr, &scene.Params(), nullptr);
    scene.dragValue1 = 4;
    scene.previousPoint = {1, 1, 1};
    // Kept for comparing addresses: the reset must go on using the same list set and undo stack,
    // because others may hold these pointers.
    CProcsListSet* lists = scene.Lists();
    tUndoStack* stack = scene.UndoStack();
    // An invented address that is only compared. Together with the old undo procedure below it
    // must be gone after the reset.
    CurrentState.params.view = reinterpret_cast<qlmViewDescriptor*>(0x10);
    CurrentState.params.rbdUndoProc = TRACED("stale");

    scene.Reset();
    const tProcParams& p = CurrentState.params;
    EXPECT_EQ(scene.Objects()->count, 0);
    EXPECT_EQ(scene.Splines()->Count(), 0);
    EXPECT_EQ(scene.Unrecognized()->GetCount(), 0);
    EXPECT_EQ(scene.UndoStack(), stack);
    EXPECT_EQ(stack->GetUndoName(), nullptr);
    EXPECT_EQ(scene.Lists(), lists);
    EXPECT_EQ(lists->lists[EL_STARTUP].Count(), 1);
    // The test never clears the flag set at construction, so the reset is shown not to clear it
    // either.
    EXPECT_TRUE(scene.IsBusy());
    EXPECT_EQ(scene.dragValue1, 0.0f);
    EXPECT_EQ(scene.previousPoint, (tPOINT{0, 0, 0}));
    EXPECT_EQ(p.objectSet, scene.Objects());
    EXPECT_EQ(p.splines, scene.Splines());
    EXPECT_EQ(p.view, nullptr);
    EXPECT_EQ(p.rbdUndoProc, nullptr);
    EXPECT_EQ(p.systemRequest, host.Function()) << "the request pointer comes back from the scene's copy";
}

TEST(SceneLifecycleTest, DeletionLeavesNothingPointingIntoTheScene) {
    qltest::SceneStateGuard guard;
    {
        // The inner block ends the scene's life before the checks, which then read the shared
        // block and not the scene.
        CScene scene;
        scene.SetSystemRequest(&qltest::FakeHost::PostSystemRequest);
    }
    const tProcParams& p = CurrentState.params;
    EXPECT_EQ(p.systemRequest, nullptr);
    EXPECT_EQ(p.objectSet, nullptr);
    EXPECT_EQ(p.cursorPoint, nullptr);
    EXPECT_EQ(p.procLists, nullptr);
}

}  // namespace
