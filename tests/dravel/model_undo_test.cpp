// The undo stack: order, names, release accounting, and scene snapshots.
#include <gtest/gtest.h>

#include <map>

#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "model_scene.h"
#include "sdk/results.h"

namespace {

// A counter cell that callbacks change; each block remembers the value it holds.
int gValue = 0;
// NewBlock enters each id with a count of 0, so a block that is never released shows up as 0 and
// one released twice as 2.
std::map<int, int> gReleases;  // block id -> release count
int gNextId = 0;
constexpr WORD kTag = 0x4242;

// The first data word holds the counter value to put back and the second the block's id, which
// starts at 1. The caller takes ownership, and Release deletes the block.
tDefaultUndoBlock* NewBlock(int value) {
    auto* b = new tDefaultUndoBlock{kTag, 0, {static_cast<uintptr_t>(value), static_cast<uintptr_t>(++gNextId), 0}};
    gReleases[gNextId] = 0;
    return b;
}
// Writes the stored value back. It serves redo as well, because a redo block has the same layout
// and holds the value from before the undo. The nonzero result is expected to come back from
// PerformUndo, which returns 0 when there is nothing to undo.
DWORD Undo(tDefaultUndoBlock* b, tProcParams*) {
    if (!IsValidUndoBlock(b, kTag)) return 0;
    gValue = static_cast<int>(b->data[0]);
    return 0x80000;
}
// The id is read from the block, so the count has to be raised before the delete.
DWORD Release(tDefaultUndoBlock* b) {
    ++gReleases[static_cast<int>(b->data[1])];
    delete b;
    return 0;
}
// Captures the counter as it is now, so the stack has to call this before Undo overwrites the
// value.
tDefaultUndoBlock* CreateRedo(tProcParams*) { return NewBlock(gValue); }

// A change of the counter recorded the way a module does it.
void Change(tUndoStack& s, const char* name, int to) {
    // The block must be made before the assignment, because it stores the old value. Going from 1
    // to 2 records 1; in the other order an undo would restore 2 and change nothing.
    s.Add(name, Undo, Release, CreateRedo, NewBlock(gValue));
    gValue = to;
}

// Counts are final only once the stack is destroyed, so the tests close an inner scope around it
// before calling this.
void ExpectEveryBlockReleasedOnce() {
    for (const auto& [id, n] : gReleases) EXPECT_EQ(n, 1) << "block " << id;
}

// Gives each test fresh counters and a depth of 32, enough that nothing is trimmed unless a test
// lowers it. The depth is a global setting, so it is saved first and put back in TearDown.
class UndoStack : public ::testing::Test {
protected:
    void SetUp() override {
        gValue = 0;
        gReleases.clear();
        gNextId = 0;
        depth_ = CurrentState.undoDepth;
        CurrentState.undoDepth = 32;
    }
    void TearDown() override { CurrentState.undoDepth = depth_; }
    int depth_ = 0;
};

TEST_F(UndoStack, UndoRedoAndNames) {
    {
        tUndoStack s;
        EXPECT_EQ(s.GetUndoName(), nullptr);
        EXPECT_EQ(s.GetRedoName(), nullptr);
        EXPECT_EQ(s.PerformUndo(nullptr), 0u);
        Change(s, "One", 1);
        Change(s, "Two", 2);
        Change(s, "Three", 3);
        EXPECT_STREQ(s.GetUndoName(), "Three");
        // The block named Three holds 2, the value before that change, so the counter returns to
        // 2.
        EXPECT_EQ(s.PerformUndo(nullptr), 0x80000u);
        EXPECT_EQ(gValue, 2);
        EXPECT_STREQ(s.GetUndoName(), "Two");
        EXPECT_STREQ(s.GetRedoName(), "Three");
        s.PerformUndo(nullptr);
        EXPECT_EQ(gValue, 1);
        s.PerformRedo(nullptr);
        EXPECT_EQ(gValue, 2);
        EXPECT_STREQ(s.GetUndoName(), "Two");
        EXPECT_STREQ(s.GetRedoName(), "Three");
        s.PerformRedo(nullptr);
        EXPECT_EQ(gValue, 3);
        EXPECT_EQ(s.GetRedoName(), nullptr);
        EXPECT_EQ(s.PerformRedo(nullptr), 0u);
        // Undo everything, then a new change clears the redo side.
        s.PerformUndo(nullptr);
        s.PerformUndo(nullptr);
        s.PerformUndo(nullptr);
        EXPECT_EQ(gValue, 0);
        EXPECT_EQ(s.UndoCount(), 0);
        EXPECT_EQ(s.RedoCount(), 3);
        // The three undone changes can no longer be redone from here, so their redo blocks have to
        // be released by this add.
        Change(s, "Four", 4);
        EXPECT_EQ(s.RedoCount(), 0);
        EXPECT_STREQ(s.GetUndoName(), "Four");
    }
    ExpectEveryBlockReleasedOnce();
}

TEST_F(UndoStack, EveryBlockIsReleasedExactlyOnce) {
    {
        tUndoStack s;
        Change(s, "A", 1);
        // Discarding drops the record without running it, so the counter stays at 1 and the block
        // for B records that 1.
        s.ReleaseTopBlock();  // discarded
        EXPECT_EQ(s.GetUndoName(), nullptr);
        Change(s, "B", 2);
        Change(s, "C", 3);
        // Leaves B on the undo side and C on the redo side, so that the next call has something to
        // release on both.
        s.PerformUndo(nullptr);
        s.ReleaseBuffers();  // both sides
        EXPECT_EQ(s.UndoCount() + s.RedoCount(), 0);
        CurrentState.undoDepth = 2;  // trimming keeps the newest two
        Change(s, "D", 4);
        Change(s, "E", 5);
        // The third change at depth 2 pushes out D. E and F hold 4 and 5, so two undos end at 4
        // and a third finds nothing.
        Change(s, "F", 6);
        EXPECT_EQ(s.UndoCount(), 2);
        s.PerformUndo(nullptr);
        s.PerformUndo(nullptr);
        EXPECT_EQ(s.PerformUndo(nullptr), 0u);
        EXPECT_EQ(gValue, 4);
        s.PerformRedo(nullptr);  // left on both sides at destruction
    }
    ExpectEveryBlockReleasedOnce();
    // Six changes and three undos make at least nine blocks. This guards against a release check
    // that passes because few blocks were recorded.
    EXPECT_GE(gReleases.size(), 9u);
}

TEST_F(UndoStack, WithdrawnChangeSettlesWithAnEmptyAdd) {
    tUndoStack s;
    Change(s, "Keep", 1);
    Change(s, "Copy", 2);
    s.PerformUndo(nullptr);
    // An add without a block drops the redo entry for Copy and puts nothing on the undo side.
    s.Add(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(s.GetRedoName(), nullptr);
    EXPECT_STREQ(s.GetUndoName(), "Keep");  // the older block still serves Undo
    s.PerformUndo(nullptr);
    EXPECT_EQ(gValue, 0);
}

TEST_F(UndoStack, ZeroDepthStillKeepsTheLatestBlock) {
    // Modules that always record (import, transforms) must keep their block
    // at depth 0; the depth-bound ones skip recording themselves.
    CurrentState.undoDepth = 0;
    {
        tUndoStack s;
        Change(s, "A", 1);
        Change(s, "B", 2);
        // Adding B trimmed A but not B itself, so one block remains even with the limit at zero.
        EXPECT_EQ(s.UndoCount(), 1);
        EXPECT_STREQ(s.GetUndoName(), "B");
        s.ReleaseTopBlock();
    }
    ExpectEveryBlockReleasedOnce();
}

// Adds a small scene to the stack fixture: three quads, one spline of two vertices, and the
// parameter block through which Backup and the undo calls reach the scene and the stack.
class Snapshot : public UndoStack {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it is called explicitly to reset the
        // counters and the depth.
        UndoStack::SetUp();
        for (int i = 0; i < 3; ++i) {
            tObject o = model::Quad(("Q" + std::to_string(i)).c_str(), static_cast<float>(i), i);
            // One object starts selected, so a restore that loses states fails the flag
            // comparison.
            if (i == 1) o.Select();
            objects.AddObject(&o);
        }
        tVertReference* sp = splines.CreateNewSpline();
        sp->AddVertex({0, 0, 0});
        sp->AddVertex({1, 2, 3});
        params.size = sizeof(params);
        params.objectSet = &objects;
        params.splines = &splines;
        params.undoStack = &stack;
    }
    tUndoStack stack;
    tObjectSet objects;
    tSplines splines;
    tProcParams params = {};
};

TEST_F(Snapshot, BackupAndUndoRestoreTheObjectSetExactly) {
    // This copy is the reference for the undo and must be independent of the edits made to objects
    // below.
    tObjectSet before(objects);
    objects.scratch[0] = 77;
    Backup(BT_OBJECTS, "Delete", 1, &params);
    EXPECT_STREQ(stack.GetUndoName(), "Delete");
    // Change all kinds of things.
    objects.DeleteObject(0);
    // The deletion has shifted the indices: object 0 is now the former Q1, and object 1 the former
    // Q2.
    objects.objects[0].vertices.items[2].position.y = -9;
    objects.objects[0].faces.items[1].materialIndex = 12;
    objects.objects[1].SetName("Renamed");
    objects.objects[1].Hide();
    tObject extra("Extra", 1, 0);
    objects.AddObject(&extra);
    // Taken after the last edit, as the state that redo must bring back.
    tObjectSet after(objects);

    DWORD r = stack.PerformUndo(&params);
    // Tests a single bit, since the result may carry others too.
    EXPECT_NE(r & PR_REBUILD, 0u);
    model::ExpectSameSet(objects, before);
    EXPECT_EQ(objects.scratch[0], 77u);  // the tool's words are not part of the scene
    EXPECT_STREQ(stack.GetRedoName(), "Delete");

    stack.PerformRedo(&params);
    model::ExpectSameSet(objects, after);
    // A second undo works only if the redo recorded a new block for the state it replaced.
    stack.PerformUndo(&params);
    model::ExpectSameSet(objects, before);
}

TEST_F(Snapshot, SplineBackupRestoresSplinesOnly) {
    Backup(BT_SPLINES, "Move", 0, &params);
    splines.GetSpline(0)->GetLast()->position = {5, 5, 5};
    splines.CreateNewSpline()->AddVertex({7, 7, 7});
    // The backup covers splines alone, so this rename must survive the undo.
    objects.objects[0].SetName("Changed");
    stack.PerformUndo(&params);
    ASSERT_EQ(splines.Count(), 1);
    EXPECT_FLOAT_EQ(splines.GetSpline(0)->GetLast()->position.y, 2.0f);
    EXPECT_STREQ(objects.objects[0].name, "Changed");
    // Redo brings back both the moved vertex and the added spline, so the undo must have saved the
    // edited splines before replacing them.
    stack.PerformRedo(&params);
    ASSERT_EQ(splines.Count(), 2);
    EXPECT_FLOAT_EQ(splines.GetSpline(0)->GetLast()->position.y, 5.0f);
}

TEST_F(Snapshot, BackupWithoutAStackDoesNothing) {
    params.undoStack = nullptr;
    // Both calls must return quietly, one with a null stack in the parameters and one with no
    // parameters at all. The fixture's own stack stays empty, since nothing refers to it any more.
    Backup(BT_OBJECTS, "Import", 1, &params);
    Backup(BT_OBJECTS, "Import", 1, nullptr);
    EXPECT_EQ(stack.UndoCount(), 0);
}

}  // namespace
