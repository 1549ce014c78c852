// Installing tools into the handler sets in force: the PostMode / PreMode
// order, one-shot procedures, group ownership, cursors and undo slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene/scene.h"
#include "core/scene/tool_activation.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "sdk/eventlists.h"
#include "sdk/results.h"
#include "trace.h"

using qlm::CToolActivator;

namespace {

using Strings = std::vector<std::string>;

// Drives the tool activator of a test scene and checks which handlers, owners, cursors and undo
// procedures are in force afterwards. Each test fills handler sets with traced procedures, passes
// them to ActivateProc and compares CurrentState, the owner slots and the scene's parameters with
// what it passed in. The order of procedure calls is read from the trace log, while effects on the
// window and the hooks are counted in frame and hooks. These records add up over a test, so they
// are cleared wherever only the next step should count.
QLCursor Cursor(uintptr_t n) { return reinterpret_cast<QLCursor>(n); }
// The value differs from the small numbers used in the tests, so an arrow cannot be mistaken for a
// tool's own cursor.
const QLCursor kArrow = Cursor(0xA0);

class ActivationTest : public SceneTest {
protected:
    // The initializer list saves the global arrow before the body replaces it, and the destructor
    // puts it back for later tests.
    ActivationTest() : savedArrow(hArrowCursor) {
        hArrowCursor = kArrow;
        tools().SetOwnerCount(OWNER_SLOTS);
        tools().ActivateProc(nullptr);  // the sets in force show the arrow, as after start-up
        // Releasing all tools is itself recorded by the frame, so the record is emptied to let
        // each test count from zero.
        frame.Clear();
    }
    ~ActivationTest() override { hArrowCursor = savedArrow; }
    CToolActivator& tools() { return scene.Tools(); }

    // A set whose nine cursors are the arrow.
    static qlmProcsSet Set(intptr_t id) {
        // Handlers start out null, so a set claims only the groups a test fills in. With arrows
        // everywhere, a cursor changes only where a test asks for it.
        qlmProcsSet s{};
        s.ownerId = id;
        s.cursorIdle = s.cursorIdleShift = s.cursorIdleCtrl = kArrow;
        s.cursorLeft = s.cursorLeftShift = s.cursorLeftCtrl = kArrow;
        s.cursorRight = s.cursorRightShift = s.cursorRightCtrl = kArrow;
        return s;
    }
    // Only what the procedures wrote (no hooks, no frame calls).
    static Strings Calls() {
        Strings out;
        // rfind with position 0 can match only at the start of the string, so it works as a prefix
        // test.
        for (const std::string& s : trace::Log())
            if (s.rfind("hooks", 0) != 0 && s.rfind("frame", 0) != 0) out.push_back(s);
        return out;
    }

    QLCursor savedArrow;
};

TEST_F(ActivationTest, TheReplacedToolsPostModeRunsBeforeTheNewPreMode) {
    qlmProcsSet a = Set(1);
    a.onLButtonDown = TRACED("A down");
    a.preMode = TRACED("A pre");
    a.postMode = TRACED("A post");
    qlmProcsSet b = Set(2);
    b.onLButtonDown = TRACED("B down");
    b.preMode = TRACED("B pre");
    b.postMode = TRACED("B post");

    tools().ActivateProc(&a);
    tools().ActivateProc(&b);
    // Installing the same set again counts as a replacement: its own PostMode runs, then its
    // PreMode, which gives the last two entries below.
    tools().ActivateProc(&b);
    EXPECT_EQ(Calls(), (Strings{"A pre", "A post", "B pre", "B post", "B pre"}));
    EXPECT_EQ(CurrentState.toolSet.onLButtonDown, b.onLButtonDown);
    EXPECT_EQ(CurrentState.toolSet.postMode, b.postMode);
    EXPECT_EQ(tools().Owner(OWNER_LEFT), 2);
}

TEST_F(ActivationTest, AOneShotProcedureRunsAndLeavesTheToolInstalled) {
    qlmProcsSet tool = Set(1);
    tool.onLButtonDown = TRACED("tool down");
    tool.postMode = TRACED("tool post");
    // A set without any handler is treated as one-shot: its PreMode and PostMode run at once and
    // nothing of it is installed.
    qlmProcsSet once = Set(2);
    once.preMode = TRACED("once pre");
    once.postMode = TRACED("once post");
    // The two flags should show up as one update of the level buttons and one redraw, which the
    // frame counts below confirm.
    trace::Returns()["once post"] = PR_LEVEL_CHANGED | PR_REDRAW;

    tools().ActivateProc(&tool);
    frame.Clear();
    tools().ActivateProc(&once);
    EXPECT_EQ(Calls(), (Strings{"tool post", "once pre", "once post"}));
    EXPECT_EQ(CurrentState.toolSet.onLButtonDown, tool.onLButtonDown);
    EXPECT_EQ(CurrentState.toolSet.postMode, tool.postMode) << "the tool's PostMode stays for the next activation";
    // The tool has no PreMode, so null here shows that the one-shot's own was not stored.
    EXPECT_EQ(CurrentState.toolSet.preMode, nullptr);
    EXPECT_EQ(tools().Owner(OWNER_LEFT), 1);
    EXPECT_EQ(frame.Count("level buttons"), 1);
    EXPECT_EQ(frame.Count("redraw views"), 1);

    // A one-shot with only a PostMode.
    qlmProcsSet post = Set(3);
    post.postMode = TRACED("post only");
    trace::Log().clear();
    tools().ActivateProc(&post);
    // The tool's PostMode runs a second time, because the first one-shot did not use it up.
    EXPECT_EQ(Calls(), (Strings{"tool post", "post only"}));
}

TEST_F(ActivationTest, ARightOnlySetLeavesTheLeftToolInPlace) {
    qlmProcsSet left = Set(1);
    left.onLButtonDown = TRACED("left down");
    left.onKey = TRACED("left key");
    qlmProcsSet right = Set(2);
    right.onRButtonDown = TRACED("right down");

    tools().ActivateProc(&left);
    tools().ActivateProc(&right);
    EXPECT_EQ(CurrentState.toolSet.onLButtonDown, left.onLButtonDown);
    EXPECT_EQ(CurrentState.toolSet.onKey, left.onKey);
    EXPECT_EQ(CurrentState.toolSet.onRButtonDown, right.onRButtonDown);
    EXPECT_EQ(tools().Owner(OWNER_LEFT), 1);
    EXPECT_EQ(tools().Owner(OWNER_RIGHT), 2);
    // The key group came with the left tool and stays with it, since the right set has no key
    // handler.
    EXPECT_EQ(tools().Owner(OWNER_KEY), 1);

    // Taking over the left group releases every group of its owner.
    qlmProcsSet other = Set(3);
    // Button up and button down belong to the same left group, so this single handler is enough to
    // take the group from owner 1.
    other.onLButtonUp = TRACED("other up");
    tools().ActivateProc(&other);
    EXPECT_EQ(CurrentState.toolSet.onLButtonDown, nullptr);
    EXPECT_EQ(CurrentState.toolSet.onLButtonUp, other.onLButtonUp);
    EXPECT_EQ(CurrentState.toolSet.onKey, nullptr);
    // Owner 0 marks a free group. Set 3 has no key handler, so nobody takes the group over.
    EXPECT_EQ(tools().Owner(OWNER_KEY), 0);
    EXPECT_EQ(CurrentState.toolSet.onRButtonDown, right.onRButtonDown);
}

TEST_F(ActivationTest, AlternateSetsGoIntoTheAltSetWithTheirOwnOwners) {
    qlmProcsSet alt = Set(5);
    alt.alternate = 1;
    alt.onMouseMove = TRACED("alt move");
    alt.onRButtonUp = TRACED("alt rbu");
    tools().ActivateProc(&alt);
    EXPECT_EQ(CurrentState.altToolSet.onMouseMove, alt.onMouseMove);
    EXPECT_EQ(CurrentState.toolSet.onMouseMove, nullptr);
    // The alternate set has its own range of owner slots starting at OWNER_ALT, so the same group
    // can have a different owner in each set.
    EXPECT_EQ(tools().Owner(OWNER_ALT + OWNER_MOVE), 5);
    EXPECT_EQ(tools().Owner(OWNER_ALT + OWNER_RIGHT), 5);
    EXPECT_EQ(tools().Owner(OWNER_MOVE), 0);

    frame.Clear();
    // The second argument selects the alternate set; 0 would release the groups of the normal one.
    tools().ReleaseProcSlots(5, 1);
    EXPECT_EQ(CurrentState.altToolSet.onMouseMove, nullptr);
    EXPECT_EQ(CurrentState.altToolSet.onRButtonUp, nullptr);
    EXPECT_EQ(frame.Count("numeric bars off"), 0) << "only the normal set's left group disables the bars";
}

TEST_F(ActivationTest, ReleasingAllToolsClearsHandlersAndTheUndoCallbacks) {
    qlmProcsSet a = Set(1);
    a.onLButtonDown = TRACED("down");
    a.onRButtonUp = TRACED("rbu");
    a.undo = TRACED("undo");
    a.undoRelease = TRACED("undo release");
    a.createRedo = TRACED("create redo");
    a.rbdUndo = TRACED("rbd undo");
    a.rbdUndoRelease = TRACED("rbd undo release");
    a.rbdCreateRedo = TRACED("rbd create redo");
    a.postMode = TRACED("post");
    // A cursor other than the arrow is needed here, or the reset checked below could not be seen.
    a.cursorLeft = Cursor(0x11);
    a.leftModule = a.rightModule = reinterpret_cast<QLModule>(0x77);

    tools().ActivateProc(&a);
    tProcParams& p = scene.Params();
    EXPECT_EQ(p.undoProc, a.undo);
    EXPECT_EQ(p.undoReleaseProc, a.undoRelease);
    EXPECT_EQ(p.createRedoProc, a.createRedo);
    EXPECT_EQ(p.rbdUndoProc, a.rbdUndo);
    EXPECT_EQ(p.rbdUndoReleaseProc, a.rbdUndoRelease);
    EXPECT_EQ(p.rbdCreateRedoProc, a.rbdCreateRedo);

    frame.Clear();
    trace::Log().clear();
    // A null set means releasing all tools. Unlike ReleaseProcSlots, this also clears the undo
    // procedures in the scene's parameters.
    tools().ActivateProc(nullptr);
    EXPECT_EQ(p.undoProc, nullptr);
    EXPECT_EQ(p.undoReleaseProc, nullptr);
    EXPECT_EQ(p.createRedoProc, nullptr);
    EXPECT_EQ(p.rbdUndoProc, nullptr);
    EXPECT_EQ(p.rbdUndoReleaseProc, nullptr);
    EXPECT_EQ(p.rbdCreateRedoProc, nullptr);
    const qlmProcsSet& t = CurrentState.toolSet;
    EXPECT_EQ(t.onLButtonDown, nullptr);
    EXPECT_EQ(t.onRButtonUp, nullptr);
    EXPECT_EQ(t.leftModule, nullptr);
    EXPECT_EQ(t.cursorLeft, kArrow);
    EXPECT_EQ(t.postMode, a.postMode) << "PostMode stays";
    EXPECT_EQ(tools().Owner(OWNER_LEFT), 1) << "owners stay";
    EXPECT_TRUE(Calls().empty()) << "no PostMode runs";
    EXPECT_EQ(frame.Count("numeric bars off"), 1);

    // The kept PostMode runs at the next activation.
    qlmProcsSet b = Set(2);
    b.onLButtonDown = TRACED("b down");
    tools().ActivateProc(&b);
    EXPECT_EQ(Calls(), Strings{"post"});
}

TEST_F(ActivationTest, WithoutPreModeTheReplacedToolsResultIsAppliedTwice) {
    qlmProcsSet a = Set(1);
    a.onLButtonDown = TRACED("a");
    a.postMode = TRACED("a post");
    trace::Returns()["a post"] = PR_MISC_CHANGED;
    qlmProcsSet b = Set(2);
    // The missing PreMode is what matters here: the result of the replaced tool's PostMode is then
    // applied again, so one returned flag gives two hook messages.
    b.onLButtonDown = TRACED("b");
    tools().ActivateProc(&a);
    tools().ActivateProc(&b);
    EXPECT_EQ(hooks.Count(HM_MISC_CHANGED), 2);
}

TEST_F(ActivationTest, CursorsFollowTheGroupsThatShowThem) {
    qlmProcsSet left = Set(1);
    left.onLButtonDown = TRACED("l");
    left.cursorIdle = Cursor(0x10);
    left.cursorIdleShift = Cursor(0x10);  // same as its idle cursor: not copied
    left.cursorIdleCtrl = Cursor(0x12);
    left.cursorLeft = Cursor(0x10);
    left.cursorLeftShift = Cursor(0x14);
    left.cursorLeftCtrl = Cursor(0x15);
    tools().ActivateProc(&left);
    // This refers to the live set, so the checks further down see the state after each later step.
    const qlmProcsSet& t = CurrentState.toolSet;
    EXPECT_EQ(t.cursorIdle, Cursor(0x10));
    EXPECT_EQ(t.cursorIdleShift, kArrow);
    EXPECT_EQ(t.cursorIdleCtrl, Cursor(0x12));
    EXPECT_EQ(t.cursorLeftShift, Cursor(0x14));

    // A right tool fills the idle cursors the left one left as the arrow or
    // as its plain idle cursor.
    qlmProcsSet right = Set(2);
    right.onRButtonDown = TRACED("r");
    right.cursorIdle = Cursor(0x20);
    right.cursorIdleShift = Cursor(0x21);
    right.cursorIdleCtrl = Cursor(0x22);
    right.cursorRight = Cursor(0x23);
    tools().ActivateProc(&right);
    // The left tool's idle cursor is kept, although the right tool brings 0x20. Only the Shift
    // cursor was still the arrow, so only that one is filled, with 0x21.
    EXPECT_EQ(t.cursorIdle, Cursor(0x10));
    EXPECT_EQ(t.cursorIdleShift, Cursor(0x21));
    EXPECT_EQ(t.cursorIdleCtrl, Cursor(0x12));
    EXPECT_EQ(t.cursorRight, Cursor(0x23));

    // Releasing the left group puts back the arrow where its cursors showed.
    tools().ReleaseProcSlots(1, 0);
    EXPECT_EQ(t.cursorIdle, kArrow);
    EXPECT_EQ(t.cursorIdleCtrl, Cursor(0x12)) << "not the left group's Ctrl cursor";
    EXPECT_EQ(t.cursorLeft, kArrow);
    EXPECT_EQ(t.cursorLeftShift, kArrow);
    EXPECT_EQ(t.cursorRight, Cursor(0x23));
    // The count runs from the start of the test. Installing the right tool adds nothing to it.
    EXPECT_EQ(frame.Count("numeric bars off"), 2) << "once at the left install, once at the release";
}

TEST_F(ActivationTest, TheCursorComesFromTheHeldButtonsTripleAndTheModifiers) {
    // All nine cursors differ, so a wrong choice of button or modifier shows up as a wrong number.
    qlmProcsSet s{};
    s.cursorIdle = Cursor(1), s.cursorIdleShift = Cursor(2), s.cursorIdleCtrl = Cursor(3);
    s.cursorLeft = Cursor(4), s.cursorLeftShift = Cursor(5), s.cursorLeftCtrl = Cursor(6);
    s.cursorRight = Cursor(7), s.cursorRightShift = Cursor(8), s.cursorRightCtrl = Cursor(9);
    struct Row {
        bool left, right, shift, ctrl;
        uintptr_t cursor;
    };
    // Two rows settle the conflicts: with Shift and Ctrl together Shift wins (2), and with both
    // buttons held the left one wins, here with Ctrl (6).
    const Row rows[] = {
        {false, false, false, false, 1}, {false, false, true, false, 2}, {false, false, false, true, 3},
        {false, false, true, true, 2},   {true, false, false, false, 4}, {true, true, false, true, 6},
        {false, true, false, false, 7},  {false, true, true, false, 8},  {false, true, false, true, 9},
    };
    for (const Row& r : rows) EXPECT_EQ(ChooseCursor(s, r.left, r.right, r.shift, r.ctrl), Cursor(r.cursor));
}

TEST_F(ActivationTest, AReleaseKeepsTheBlocksUndoSlotsAndReleasingAllKeepsTheModeSlots) {
    qlmProcsSet a = Set(1);
    a.onLButtonDown = TRACED("down");
    a.onRButtonDown = TRACED("rbd");
    a.undo = TRACED("undo");
    a.rbdUndo = TRACED("rbd undo");
    a.preMode = TRACED("pre");
    tools().ActivateProc(&a);
    // Releasing the slots empties the undo handler in the tool set but leaves the copies in the
    // scene's parameters, so the last action can still be undone.
    tools().ReleaseProcSlots(1, 0);
    tProcParams& p = scene.Params();
    EXPECT_EQ(CurrentState.toolSet.undo, nullptr);
    EXPECT_EQ(p.undoProc, a.undo);
    EXPECT_EQ(p.rbdUndoProc, a.rbdUndo);

    const tProcedure help = TRACED("help");
    // These fields are written directly into the live set, because the test is about what a full
    // release leaves alone and not about how they got there.
    CurrentState.toolSet.onHelp = help;
    CurrentState.toolSet.ownerId = 7;
    tools().ActivateProc(nullptr);
    // The PreMode has now outlasted both the slot release and the release of all tools.
    EXPECT_EQ(CurrentState.toolSet.preMode, a.preMode);
    EXPECT_EQ(CurrentState.toolSet.onHelp, help);
    EXPECT_EQ(CurrentState.toolSet.ownerId, 7);
}

}  // namespace
