// From result words to the follow-up actions: raised events, status text,
// level and edit-mode notices, ending the tool, the scene update and the
// views' redraws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scene/result_actions.h"
#include "core/scene/scene.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "sdk/eventlists.h"
#include "sdk/results.h"
#include "trace.h"

namespace {

using Strings = std::vector<std::string>;

// Each resident is named after its event list and the half it runs in, so one trace shows which
// list ran, in which half and in what order.
class ResultsTest : public SceneTest {
protected:
    // Lists 13 to 18 and 20 only report a change that has happened, so they get a Post and no Pre.
    // Lists 12 and 11 get both halves, because a scene update runs its own work between them.
    ResultsTest() {
        AddResident(HM_SELECTION_CHANGED, "13", nullptr, TRACED("13 post"));
        AddResident(HM_MARKAGE_CHANGED, "14", nullptr, TRACED("14 post"));
        AddResident(HM_VISIBILITY_CHANGED, "15", nullptr, TRACED("15 post"));
        AddResident(HM_MISC_CHANGED, "16", nullptr, TRACED("16 post"));
        AddResident(HM_LEVEL_CHANGED, "17", nullptr, TRACED("17 post"));
        AddResident(HM_EDITMODE_CHANGED, "18", nullptr, TRACED("18 post"));
        AddResident(HM_DEVICE_CHANGED, "20", nullptr, TRACED("20 post"));
        AddResident(HM_SCENE_CHANGED, "12", TRACED("12 pre"), TRACED("12 post"));
        AddResident(HM_SCENE_REBUILD, "11", TRACED("11 pre"), TRACED("11 post"));
    }
};

// One result word and the three separate readings of it. The columns need not agree: a bit can
// have no follow-up and still ask for a redraw, or redraw after a timer but not after a view's
// dispatch.
struct ResultRow {
    DWORD word;
    Strings follow;  // what ApplyResultFlags runs, in order
    tRedraw view;    // after a view's dispatch
    tRedraw timer;   // after a timer
};

TEST_F(ResultsTest, EachResultBitHasItsFollowUps) {
    // The PR_STATUS_TEXT row expects exactly this text back through pane 0, the one pane that
    // TracedFrame writes to the trace.
    CurrentState.SetMessage("Pick a vertex");
    // PR_VIEW_ONLY and PR_REDRAW_3D on their own count for a timer but not for a view's dispatch.
    // Level, selection, markage and visibility changes redraw all views without PR_REDRAW. The
    // last row shows that the order of steps is fixed by ApplyResultFlags: device, level and misc
    // follow-ups run in that order, and the tool ends last, although PR_END_TOOL is written first.
    const ResultRow rows[] = {
        {0, {}, tRedraw::None, tRedraw::None},
        {PR_REBUILD, {}, tRedraw::AllViews, tRedraw::AllViews},
        {PR_UPDATE_BLOCKS, {}, tRedraw::None, tRedraw::None},
        {PR_OVERLAY, {}, tRedraw::None, tRedraw::None},
        {PR_REDRAW, {}, tRedraw::AllViews, tRedraw::AllViews},
        {PR_REDRAW | PR_VIEW_ONLY, {}, tRedraw::ThisView, tRedraw::ThisView},
        {PR_VIEW_ONLY, {}, tRedraw::None, tRedraw::ThisView},
        {PR_REDRAW_3D, {}, tRedraw::None, tRedraw::Views3D},
        {PR_DEVICE_CHANGED, {"hooks 0x8000000", "20 post"}, tRedraw::None, tRedraw::None},
        {PR_LEVEL_CHANGED,
         {"frame: level buttons", "hooks 0x1000000", "17 post"},
         tRedraw::AllViews,
         tRedraw::AllViews},
        {PR_EDITMODE_CHANGED, {"frame: edit-mode buttons", "hooks 0x2000000", "18 post"}, tRedraw::None, tRedraw::None},
        {PR_SELECTION_CHANGED, {"hooks 0x8000", "13 post"}, tRedraw::AllViews, tRedraw::AllViews},
        {PR_MARKAGE_CHANGED, {"hooks 0x10000", "14 post"}, tRedraw::AllViews, tRedraw::AllViews},
        {PR_VISIBILITY_CHANGED, {"hooks 0x20000", "15 post"}, tRedraw::AllViews, tRedraw::AllViews},
        {PR_MISC_CHANGED, {"hooks 0x40000", "16 post"}, tRedraw::None, tRedraw::None},
        {PR_STATUS_TEXT, {"frame: status Pick a vertex"}, tRedraw::None, tRedraw::None},
        {PR_END_TOOL, {"frame: end tool"}, tRedraw::None, tRedraw::None},
        {PR_END_TOOL | PR_DEVICE_CHANGED | PR_MISC_CHANGED | PR_LEVEL_CHANGED,
         {"hooks 0x8000000", "20 post", "frame: level buttons", "hooks 0x1000000", "17 post", "hooks 0x40000",
          "16 post", "frame: end tool"},
         tRedraw::AllViews,
         tRedraw::AllViews},
    };
    for (const ResultRow& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << "word 0x" << row.word);
        // The trace is one static log shared by everything in the program, so it is emptied per
        // row; otherwise the follow-ups of earlier rows would be compared too.
        trace::Log().clear();
        // No traced procedure has a return value set here, so nothing can add bits and the word
        // must come back unchanged.
        EXPECT_EQ(scene.ApplyResultFlags(row.word), row.word);
        EXPECT_EQ(trace::Log(), row.follow);
        EXPECT_EQ(ViewRedraw(row.word), row.view);
        EXPECT_EQ(TimerRedraw(row.word), row.timer);
    }
}

TEST_F(ResultsTest, BitsAddedByAFollowUpAreSeenByTheLaterSteps) {
    // List 20 runs before the selection step and the end of the tool, so the two bits it returns
    // still reach both. The word starts as PR_DEVICE_CHANGED, gains two bits after "20 post", and
    // then "13 post" and the tool's end follow from bits the caller did not pass.
    trace::Returns()["20 post"] = PR_SELECTION_CHANGED | PR_END_TOOL;
    const DWORD r = scene.ApplyResultFlags(PR_DEVICE_CHANGED);
    // The caller gets the accumulated word, not the one it passed in, so later decisions can take
    // the added bits into account.
    EXPECT_EQ(r, PR_DEVICE_CHANGED | PR_SELECTION_CHANGED | PR_END_TOOL);
    EXPECT_EQ(trace::Log(), (Strings{"hooks 0x8000000", "20 post", "hooks 0x8000", "13 post", "frame: end tool"}));
}

TEST_F(ResultsTest, KeysAndOverlaysAndCursor) {
    EXPECT_FALSE(KeyConsumed(0));
    // An overlay bit asks for no redraw in ViewRedraw or TimerRedraw, yet it is enough to count
    // the key as used.
    EXPECT_TRUE(KeyConsumed(PR_OVERLAY));
    EXPECT_TRUE(RestoresOverlay(PR_OVERLAY));
    EXPECT_TRUE(RestoresOverlay(PR_NO_HOVER));
    EXPECT_FALSE(RestoresOverlay(PR_REDRAW));
    // The cursor bit is found among other bits; a redraw alone does not refresh the cursor.
    EXPECT_TRUE(RefreshesCursor(PR_CURSOR | PR_REDRAW));
    EXPECT_FALSE(RefreshesCursor(PR_REDRAW));
}

// Block procedures that trace the work an object is asked for.
DWORD CreateBlocks(tObject* o) {
    trace::Hit("create blocks");
    // The square itself reaches only 0.5 from its centre and lies flat at z = 0, so scene bounds
    // of (-1, -2, -3) to (1, 2, 3) show that they were taken from the blocks and not from the
    // vertices.
    o->blockMin = {-1, -2, -3};
    o->blockMax = {1, 2, 3};
    return 0;
}
DWORD CreateWire(tObject*) { return trace::Hit("create wire"); }

TEST_F(ResultsTest, UpdateSceneRebuildsOnlyWhenAskedAndRunsTheListsInOrder) {
    // The procedures are set before the square is added, because the rows then work on the object
    // held in the list and not on this local one.
    tObject square = MakeSquare("box");
    square.visual.createBlocks = CreateBlocks;
    square.visual.createWire = CreateWire;
    scene.Objects()->AddObject(&square);
    tObject& o = scene.Objects()->objects[0];

    struct Row {
        const char* what;
        DWORD word;
        tRequire require;
        Strings expected;
    };
    // List 11's Pre runs in each row, but its hooks and the block creation need a rebuild, asked
    // for by the word or by an object. List 11's Post runs only when the word itself carries
    // PR_REBUILD; an object's own requirement does not bring it. A refresh recreates the wire and
    // leaves the blocks as they are.
    const Row rows[] = {
        {"nothing to do", 0, RQ_NONE, {"hooks 0x100", "12 pre", "11 pre", "12 post"}},
        {"rebuild asked",
         PR_REBUILD,
         RQ_NONE,
         {"hooks 0x100", "12 pre", "hooks 0x200", "11 pre", "create blocks", "create wire", "12 post", "11 post"}},
        {"an object requires a rebuild",
         0,
         RQ_REBUILD,
         {"hooks 0x100", "12 pre", "hooks 0x200", "11 pre", "create blocks", "create wire", "12 post"}},
        {"refresh", PR_REFRESH_BLOCKS, RQ_NONE, {"hooks 0x100", "12 pre", "11 pre", "create wire", "12 post"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Set again for each row, since an update is expected to leave the requirement cleared.
        o.requireFlags = row.require;
        trace::Log().clear();
        scene.UpdateScene(row.word);
        EXPECT_EQ(trace::Log(), row.expected);
        EXPECT_EQ(o.requireFlags, RQ_NONE);
    }
    // The last row only refreshed, so these bounds come from blocks built in an earlier row and
    // must have survived that update.
    EXPECT_EQ(scene.boundsMin, (tPOINT{-1, -2, -3}));
    EXPECT_EQ(scene.boundsMax, (tPOINT{1, 2, 3}));
}

TEST_F(ResultsTest, UpdateSceneStops) {
    struct Row {
        const char* what;
        const char* stopper;  // a traced procedure, or "" for the hooks
        // A nonzero bit makes the hooks the stopper; zero means that the procedure named in
        // stopper returns PR_STOP.
        DWORD hookBit;
        Strings expected;
    };
    // Each row stops one step later than the row before, so its trace is one entry longer. Nothing
    // may follow the stopper: no block creation and no Post of either list. All rows run with
    // PR_REBUILD, as the rebuild hooks are not called without it.
    const Row rows[] = {
        {"change hooks", "", HM_SCENE_CHANGED, {"hooks 0x100"}},
        {"list 12 Pre", "12 pre", 0, {"hooks 0x100", "12 pre"}},
        {"rebuild hooks", "", HM_SCENE_REBUILD, {"hooks 0x100", "12 pre", "hooks 0x200"}},
        {"list 11 Pre", "11 pre", 0, {"hooks 0x100", "12 pre", "hooks 0x200", "11 pre"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A stop left over from the row before would end the update too early: with the first
        // row's setting still in place, every later trace would be just "hooks 0x100".
        trace::Returns().clear();
        hooks.results.clear();
        if (row.hookBit)
            hooks.results[row.hookBit] = PR_STOP;
        else
            trace::Returns()[row.stopper] = PR_STOP;
        trace::Log().clear();
        scene.UpdateScene(PR_REBUILD);
        EXPECT_EQ(trace::Log(), row.expected);
    }
    // With the last stop removed, only the busy state can explain an empty trace. Not even the
    // change hooks, the first step of an update, may be called.
    hooks.results.clear();
    trace::Returns().clear();
    scene.SetBusy(1);
    trace::Log().clear();
    scene.UpdateScene(PR_REBUILD);
    EXPECT_TRUE(trace::Log().empty()) << "nothing while busy";
}

TEST_F(ResultsTest, NotifyChangedMarksTheDocumentAndRewritesTheEditMenu) {
    std::strcpy(Global.unitName, "m");
    scene.NotifyChanged();
    EXPECT_TRUE(frame.modified);
    // Only hooks and Pre halves run here. The Posts belong to UpdateScene, which NotifyChanged
    // does not run.
    EXPECT_EQ(trace::Log(), (Strings{"hooks 0x100", "12 pre", "hooks 0x200", "11 pre"}));
    EXPECT_EQ(frame.panes[4], "m");
    // With nothing to undo, the name part is empty but the space after the label stays, which
    // gives "&Undo ", then the tab and the key.
    EXPECT_EQ(frame.undoItem.text, "&Undo \tCtrl-Z");
    EXPECT_FALSE(frame.undoItem.enabled);
    EXPECT_EQ(frame.redoItem.text, "&Redo \tCtrl-Y|X");
    EXPECT_FALSE(frame.redoItem.enabled);

    Backup(BT_TRANSFORM, "Move", 0, &scene.Params());
    // The label is taken from the frame again at the next notification, so a changed one shows at
    // once, joined with the name of the newest block.
    frame.undoLabel = "&Annuler";
    scene.NotifyChanged();
    EXPECT_EQ(frame.undoItem.text, "&Annuler Move\tCtrl-Z");
    EXPECT_TRUE(frame.undoItem.enabled);
    // Undoing moves "Move" from the Undo side to the Redo side, so the next notification swaps
    // which of the two items is enabled.
    scene.UndoStack()->PerformUndo(&scene.Params());
    scene.NotifyChanged();
    EXPECT_FALSE(frame.undoItem.enabled);
    EXPECT_EQ(frame.redoItem.text, "&Redo Move\tCtrl-Y|X");
    EXPECT_TRUE(frame.redoItem.enabled);

    // A stop from the change hooks skips list 12's Pre only.
    hooks.results[HM_SCENE_CHANGED] = PR_STOP;
    // This differs from UpdateScene, where the same stop ends everything: here the rebuild hooks
    // and list 11's Pre still run.
    trace::Log().clear();
    scene.NotifyChanged();
    EXPECT_EQ(trace::Log(), (Strings{"hooks 0x100", "hooks 0x200", "11 pre"}));
    // Global outlives the test, so the name is emptied again for whatever runs next.
    Global.unitName[0] = 0;
}

TEST_F(ResultsTest, ShowUndoStateRewritesTheEditMenuAloneWithoutMarkingTheDocument) {
    Backup(BT_TRANSFORM, "Move", 0, &scene.Params());
    scene.UndoStack()->PerformUndo(&scene.Params());
    // Without this second backup "Move" would still be waiting for redo, and the Redo item would
    // be enabled with that name.
    Backup(BT_TRANSFORM, "Materials", 0, &scene.Params());  // clears the Redo list
    scene.ShowUndoState();
    EXPECT_FALSE(frame.modified);
    // An empty trace means that neither hooks nor lists were told; that is what sets this call
    // apart from NotifyChanged.
    EXPECT_TRUE(trace::Log().empty());
    EXPECT_EQ(frame.undoItem.text, "&Undo Materials\tCtrl-Z");
    EXPECT_TRUE(frame.undoItem.enabled);
    EXPECT_EQ(frame.redoItem.text, "&Redo \tCtrl-Y|X");
    EXPECT_FALSE(frame.redoItem.enabled);
}

}  // namespace

namespace {

TEST_F(ResultsTest, CommitAppliesTheWordAndUpdatesAndRedrawsOnlyWhenItAsks) {
    struct Row {
        const char* what;
        DWORD word;
        Strings expected;
        bool redraw;
    };
    // Follow-ups come first and the update after them, as the selection row shows. The update
    // appears only for words that lead to a redraw, and without PR_REBUILD it leaves out the
    // rebuild hooks, list 11's Post and any block creation.
    const Row rows[] = {
        {"nothing", 0, {}, false},
        {"a follow-up without update", PR_MISC_CHANGED, {"hooks 0x40000", "16 post"}, false},
        {"redraw", PR_REDRAW, {"hooks 0x100", "12 pre", "11 pre", "12 post"}, true},
        {"selection",
         PR_SELECTION_CHANGED,
         {"hooks 0x8000", "13 post", "hooks 0x100", "12 pre", "11 pre", "12 post"},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        trace::Log().clear();
        frame.events.clear();
        EXPECT_EQ(scene.Commit(row.word), row.word);
        EXPECT_EQ(trace::Log(), row.expected);
        // Exactly one redraw counts, so a second one would fail the rows that expect it.
        const bool redrawn = std::count(frame.events.begin(), frame.events.end(), "redraw views") == 1;
        EXPECT_EQ(redrawn, row.redraw);
    }
    // A bit a follow-up adds is what decides.
    trace::Returns()["16 post"] = PR_REDRAW;
    trace::Log().clear();
    frame.events.clear();
    EXPECT_EQ(scene.Commit(PR_MISC_CHANGED), PR_MISC_CHANGED | PR_REDRAW);
    // The same word stopped after "16 post" in the table above. Now that procedure adds PR_REDRAW,
    // so Commit goes on to update and redraw: it decides on the word the follow-ups return.
    EXPECT_EQ(trace::Log(), (Strings{"hooks 0x40000", "16 post", "hooks 0x100", "12 pre", "11 pre", "12 post"}));
    EXPECT_EQ(std::count(frame.events.begin(), frame.events.end(), "redraw views"), 1);
}

}  // namespace
