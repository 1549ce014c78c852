// Call order of the editing-view events: Pre list, float-bar hooks, the
// active tool's handler, Post list; where PR_STOP holds; level gating.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene/scene.h"
#include "core/scene/scene_hooks.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "platform/keys.h"
#include "sdk/eventlists.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/fake_host.h"
#include "support/view_driver.h"
#include "trace.h"

namespace {

using Strings = std::vector<std::string>;

// The three move values all take the default branch of Send and reach OnMouseMove. The button bits
// passed as flags choose the drag path there, so MoveL sent without MK_LBUTTON would not test a
// left drag.
enum class Ev { LDown, LUp, RDown, RUp, Key, Move, MoveL, MoveR };

struct EventCase {
    const char* name;
    Ev event;
    int list;
    // Serves three purposes: the resident is registered under it, the hooks' scripted result is
    // keyed by it, and the hooks' trace entry prints it in hex.
    DWORD mask;
    // A pointer to member lets the one loop set whichever handler the row names in
    // CurrentState.toolSet.
    tProcedure qlmProcsSet::*slot;
    bool stopSkipsTool;
    // What the event's key-flags cell holds: button bits for the mouse events, the key code for
    // the key row.
    int flags;
};

// Every event with its list, hook bit and handler; whether a stop from the
// Pre list or the hooks keeps the tool's handler from running.
const EventCase kEvents[] = {
    {"left press", Ev::LDown, EL_LBUTTONDOWN, HM_LBUTTONDOWN, &qlmProcsSet::onLButtonDown, true, MK_LBUTTON},
    {"left release", Ev::LUp, EL_LBUTTONUP, HM_LBUTTONUP, &qlmProcsSet::onLButtonUp, true, 0},
    {"right press", Ev::RDown, EL_RBUTTONDOWN, HM_RBUTTONDOWN, &qlmProcsSet::onRButtonDown, false, MK_RBUTTON},
    {"right release", Ev::RUp, EL_RBUTTONUP, HM_RBUTTONUP, &qlmProcsSet::onRButtonUp, false, 0},
    {"key", Ev::Key, EL_KEYDOWN, HM_KEYDOWN, &qlmProcsSet::onKey, false, VK_DELETE},
    {"move", Ev::Move, EL_MOUSEMOVE, HM_MOUSEMOVE, &qlmProcsSet::onMouseMove, true, 0},
    {"left drag", Ev::MoveL, EL_MOUSEMOVE_LBD, HM_MOUSEMOVE_LBD, &qlmProcsSet::onMouseMoveLBD, true, MK_LBUTTON},
    {"right drag", Ev::MoveR, EL_MOUSEMOVE_RBD, HM_MOUSEMOVE_RBD, &qlmProcsSet::onMouseMoveRBD, true, MK_RBUTTON},
};

class DispatchTest : public SceneTest {
protected:
    // One event straight into the controller, as a view passes it.
    DWORD Send(Ev e, int flags = 0) {
        // The flags go in by address. They are kept in a member, not in the parameter, so that a
        // test can compare the block's keyFlags with &cell after the call. A Send nested in a
        // handler overwrites the same cell.
        cell = flags;
        switch (e) {
            case Ev::LDown: return scene.OnLButtonDown(nullptr, &cell, &press, &mouse, &view);
            case Ev::LUp: return scene.OnLButtonUp(nullptr, &cell, &press, &mouse, &view);
            case Ev::RDown: return scene.OnRButtonDown(nullptr, &cell, &press, &mouse, &view);
            case Ev::RUp: return scene.OnRButtonUp(nullptr, &cell, &press, &mouse, &view);
            case Ev::Key: return scene.OnKeyDown(nullptr, &cell, &press, &mouse, &view);
            default: return scene.OnMouseMove(nullptr, &cell, &press, &mouse, &view);
        }
    }
    // The procedures' entries of the trace (no hooks).
    static Strings Calls() {
        Strings out;
        // With start position 0, rfind can match only at the front of the string, so this is a
        // prefix test and a procedure with "hooks" later in its label would be kept.
        for (const std::string& s : trace::Log())
            if (s.rfind("hooks", 0) != 0) out.push_back(s);
        return out;
    }
    // The trace up to and including `last`.
    Strings Through(const std::string& last) const {
        // Cuts off what a dispatch logs after its Post list, such as hooks called when a result is
        // applied. If `last` never occurs the whole trace comes back, so a failed comparison shows
        // everything that ran.
        Strings out;
        for (const std::string& s : trace::Log()) {
            out.push_back(s);
            if (s == last) break;
        }
        return out;
    }

    qlmViewDescriptor view = qltest::FrontView();
    POINT press = {0, 0};
    // The hover tests rely on this pixel lying over the square that MakeSquare builds at its
    // default place.
    POINT mouse = {150, 150};
    int cell = 0;
};

TEST_F(DispatchTest, EachEventRunsPreHooksToolPostAndStopSkipsOnlyTheLeftAndMoveHandlers) {
    for (const EventCase& c : kEvents) {
        SCOPED_TRACE(c.name);
        // Residents of the previous row would otherwise stay registered, all with the same "pre"
        // and "post" labels, and the trace could not tell them apart.
        scene.Lists()->Clear();
        CurrentState.toolSet = {};
        AddResident(c.mask, "r", TRACED("pre"), TRACED("post"));
        CurrentState.toolSet.*c.slot = TRACED("tool");
        char hookText[32];
        // Builds the entry that the hooks are expected to write, for example "hooks 0x4" for the
        // left drag's mask.
        std::snprintf(hookText, sizeof hookText, "hooks %#x", c.mask);

        trace::Clear();
        Send(c.event, c.flags);
        EXPECT_EQ(Through("post"), (Strings{"pre", hookText, "tool", "post"}));

        // A stop from the Pre list, then from the hooks.
        for (int from = 0; from < 2; ++from) {
            trace::Clear();
            hooks.results.clear();
            if (from == 0)
                trace::Returns()["pre"] = PR_STOP;
            else
                hooks.results[c.mask] = PR_STOP;
            Send(c.event, c.flags);
            // A stop does not end the dispatch: the hooks still run after a stop from Pre, and
            // Post runs after either stop. Only the tool's entry differs, and the right press,
            // right release and key keep it.
            const Strings expected =
                c.stopSkipsTool ? Strings{"pre", hookText, "post"} : Strings{"pre", hookText, "tool", "post"};
            EXPECT_EQ(Through("post"), expected) << (from == 0 ? "stop from Pre" : "stop from hooks");
        }
        hooks.results.clear();
    }
}

TEST_F(DispatchTest, BothButtonsHeldRunBothDragPathsAndKeepTheRightResult) {
    AddResident(HM_MOUSEMOVE_LBD, "l", TRACED("l pre"), TRACED("l post"));
    AddResident(HM_MOUSEMOVE_RBD, "r", TRACED("r pre"), TRACED("r post"));
    CurrentState.toolSet.onMouseMoveLBD = TRACED("l tool");
    CurrentState.toolSet.onMouseMoveRBD = TRACED("r tool");
    trace::Returns()["l tool"] = PR_MISC_CHANGED;
    trace::Returns()["r tool"] = PR_OVERLAY;

    // Both button bits in one move make the controller run the whole left sequence and then the
    // whole right one, each with its own hook mask.
    const DWORD r = Send(Ev::Move, MK_LBUTTON | MK_RBUTTON);
    EXPECT_EQ(Through("r post"),
              (Strings{"l pre", "hooks 0x4", "l tool", "l post", "r pre", "hooks 0x8", "r tool", "r post"}));
    EXPECT_EQ(r, PR_OVERLAY);
    // PR_MISC_CHANGED from the left tool is neither returned nor applied: its hook would have been
    // counted here if the left result had been acted on before the right path started.
    EXPECT_EQ(hooks.Count(HM_MISC_CHANGED), 0) << "the left path's result is dropped";
}

TEST_F(DispatchTest, LeftPressNeedsALevelAndTheToolsLevelUnlessAlt) {
    CurrentState.toolSet.onLButtonDown = TRACED("tool");
    CurrentState.altToolSet.onLButtonDown = TRACED("alt tool");

    CurrentState.SetLevel(LV_NONE);
    // Level and tool level are equal here, so the refusal comes from having no level at all and
    // not from a mismatch between the two.
    CurrentState.toolLevel = LV_NONE;
    EXPECT_EQ(Send(Ev::LDown, MK_LBUTTON), 0u);
    CurrentState.SetAlternateMode(1);
    EXPECT_EQ(Send(Ev::LDown, MK_LBUTTON), 0u) << "no level: nothing, not even with Alt";
    CurrentState.SetAlternateMode(0);

    CurrentState.SetLevel(LV_OBJECTS);
    CurrentState.toolLevel = LV_VERTICES;
    Send(Ev::LDown, MK_LBUTTON);
    // The log has not been cleared since the test began, so this also covers the two presses made
    // with no level. Not even a hook may have been called.
    EXPECT_TRUE(trace::Log().empty());
    CurrentState.SetAlternateMode(1);
    Send(Ev::LDown, MK_LBUTTON);
    // With Alt the level mismatch no longer matters, and the handler is taken from altToolSet, not
    // from toolSet.
    EXPECT_EQ(Calls(), Strings{"alt tool"});
}

TEST_F(DispatchTest, RightReleaseAndKeysHaveNoLevelTest) {
    CurrentState.toolSet.onRButtonUp = TRACED("rbu");
    CurrentState.toolSet.onKey = TRACED("key");
    // With no level a left press does nothing, as the test above shows; these two events still
    // reach their handlers.
    CurrentState.SetLevel(LV_NONE);
    Send(Ev::RUp);
    Send(Ev::Key, 'A');
    EXPECT_EQ(Calls(), (Strings{"rbu", "key"}));
}

TEST_F(DispatchTest, PressPointFollowsThePressAfterThePostListAndPreviousPointTheKey) {
    scene.cursorPoint = {1, 2, 3};
    CurrentState.toolSet.onLButtonDown = TRACED("tool");
    tPOINT seenByTool{};
    // The action runs inside the handler and copies the point, because the block only holds a
    // pointer to a value that changes before Send returns. The tool sees the old (0,0,0); after
    // the call the scene holds (1,2,3).
    trace::Actions()["tool"] = [&] { seenByTool = *scene.Params().pressPoint; };
    Send(Ev::LDown, MK_LBUTTON);
    EXPECT_EQ(seenByTool, (tPOINT{0, 0, 0}));
    EXPECT_EQ(scene.pressPoint, (tPOINT{1, 2, 3}));

    // The right press sets it before its Post list.
    scene.cursorPoint = {4, 5, 6};
    AddResident(HM_RBUTTONDOWN, "r", nullptr, TRACED("post"));
    tPOINT seenByPost{};
    // Reads the scene's point while the Post list runs. For the right press it must already be
    // (4,5,6), unlike the left press, whose handler still saw the old point.
    trace::Actions()["post"] = [&] { seenByPost = scene.pressPoint; };
    Send(Ev::RDown, MK_RBUTTON);
    EXPECT_EQ(seenByPost, (tPOINT{4, 5, 6}));

    scene.cursorPoint = {7, 8, 9};
    Send(Ev::Key, 'A');
    EXPECT_EQ(scene.previousPoint, (tPOINT{7, 8, 9}));
}

TEST_F(DispatchTest, TheParameterBlockPointsAtTheEventAndTheScene) {
    CurrentState.toolSet.onLButtonDown = TRACED("tool");
    tProcParams seen{};
    // Copies the whole block during the call, so the checks below look at what the handler was
    // given and not at what the dispatch left behind.
    trace::Actions()["tool"] = [&] { seen = scene.Params(); };
    // A made-up leftover that is only there to be compared. The handler must find nullptr, which
    // shows that the dispatch resets the field before it calls the tool.
    scene.Params().file = reinterpret_cast<CFile*>(0x1234);
    Send(Ev::LDown, MK_LBUTTON);
    EXPECT_EQ(seen.keyFlags, &cell);
    EXPECT_EQ(seen.mousePoint, &mouse);
    EXPECT_EQ(seen.view, &view);
    EXPECT_EQ(seen.objectSet, scene.Objects());
    EXPECT_EQ(seen.splines, scene.Splines());
    EXPECT_EQ(seen.undoStack, scene.UndoStack());
    EXPECT_EQ(seen.procLists, scene.Lists());
    EXPECT_EQ(seen.cursorPoint, &scene.cursorPoint);
    EXPECT_EQ(seen.dragValue1, &scene.dragValue1);
    EXPECT_EQ(seen.file, nullptr);
}

TEST_F(DispatchTest, BusyRefusesReentrantDispatch) {
    CurrentState.toolSet.onLButtonDown = TRACED("tool");
    CurrentState.toolSet.onKey = TRACED("key");
    // Starts at a value the sends cannot be expected to give, so the 0 checked below proves that
    // the action ran and assigned it.
    DWORD inner = 99;
    trace::Actions()["tool"] = [&] {
        EXPECT_TRUE(scene.IsBusy());
        // The four results are joined with OR, so a single one that is not refused makes the sum
        // non-zero. If the nested left press were accepted, it would call "tool" again and this
        // action would recurse without end.
        inner = Send(Ev::LDown, MK_LBUTTON) | Send(Ev::Key, 'A') | Send(Ev::RUp) | Send(Ev::Move);
    };
    Send(Ev::LDown, MK_LBUTTON);
    EXPECT_EQ(inner, 0u);
    EXPECT_EQ(Calls(), Strings{"tool"});
    // The outer dispatch must release the flag when it ends, or each later event would be refused
    // as the nested ones were.
    EXPECT_FALSE(scene.IsBusy());

    scene.SetBusy(1);
    trace::Clear();
    EXPECT_EQ(Send(Ev::Key, 'A'), 0u);
    EXPECT_TRUE(trace::Log().empty());
}

TEST_F(DispatchTest, TimersAreSkippedWhileBusy) {
    trace::Returns()["timer"] = PR_MISC_CHANGED;
    scene.SetBusy(1);
    EXPECT_EQ(scene.RunTimer(TRACED("timer")), 0u);
    EXPECT_TRUE(trace::Log().empty());

    scene.SetBusy(0);
    EXPECT_EQ(scene.RunTimer(TRACED("timer")), PR_MISC_CHANGED);
    // Only the first entry is compared, because applying PR_MISC_CHANGED makes the hooks add
    // entries after the timer's own.
    EXPECT_EQ(trace::Log().front(), "timer");
    EXPECT_EQ(hooks.Count(HM_MISC_CHANGED), 1) << "the result is applied";
}

TEST_F(DispatchTest, ARequestClearsBusyInTheMiddleOfADispatch) {
    qltest::FakeHost host;
    host.Attach(scene);
    CurrentState.toolSet.onLButtonDown = TRACED("tool");
    // The request is made through the parameter block from inside the handler, the way a tool
    // would make it.
    trace::Actions()["tool"] = [&] { scene.Params().systemRequest(SR_UPDATE, 0, 0, 0, 0); };
    Send(Ev::LDown, MK_LBUTTON);
    // An ASSERT, since the next line indexes the first recorded call and there would be none to
    // index if the request had not arrived.
    ASSERT_EQ(host.Count(SR_UPDATE), 1);
    // The host noted the busy flag as it stood when the request came in, which was during the left
    // press.
    EXPECT_EQ(host.Calls()[0].sceneWasBusy, 1);
}

TEST_F(DispatchTest, NoHoverFromTheMoveListSkipsTheHoverTestAndItsPost) {
    tObject square = MakeSquare("box");
    scene.Objects()->AddObject(&square);
    AddResident(HM_MOUSEMOVE, "r", TRACED("pre"), TRACED("post"));
    // This result from the Pre procedure must leave the square unmarked although the mouse is over
    // it, and the resident's Post must stay out of the trace.
    trace::Returns()["pre"] = PR_NO_HOVER;
    Send(Ev::Move);
    EXPECT_FALSE(scene.Objects()->objects[0].Marked());
    EXPECT_EQ(Calls(), Strings{"pre"});

    trace::Returns()["pre"] = 0;
    trace::Log().clear();
    const DWORD r = Send(Ev::Move);
    EXPECT_TRUE(scene.Objects()->objects[0].Marked());
    // Only the two bits 0x80000 and 0x200 are compared; other bits in the result do not matter
    // here.
    EXPECT_EQ(r & 0x80200, 0x80200u);
    EXPECT_EQ(Calls().back(), "post");
}

TEST_F(DispatchTest, MovesAtAnotherLevelOnlyHover) {
    tObject square = MakeSquare("box");
    scene.Objects()->AddObject(&square);
    CurrentState.toolLevel = LV_VERTICES;
    CurrentState.toolSet.onMouseMove = TRACED("tool");
    // One resident under two masks puts the same pair of procedures into both lists. The trace
    // therefore shows which list was run and which half of it.
    AddResident(HM_MARKAGE_CHANGED | HM_MOUSEMOVE, "r", TRACED("pre"), TRACED("post"));
    const DWORD r = Send(Ev::Move);
    EXPECT_EQ(r, 0x20Cu);
    EXPECT_TRUE(scene.Objects()->objects[0].Marked());
    // Through would also return anything logged before "post". The single entry means that no Pre
    // procedure, hook or tool handler came first.
    EXPECT_EQ(Through("post"), Strings{"post"}) << "only list 14's Post";

    trace::Log().clear();
    // The square was marked by the first move, so repeating it at the same pixel changes nothing
    // and returns 0.
    EXPECT_EQ(Send(Ev::Move), 0u) << "nothing new under the mouse";
    CurrentState.SetAlternateMode(1);
    // The mouse has to leave the old pixel: a repeated move there returns 0 anyway and would prove
    // nothing about Alt.
    mouse = {390, 290};
    EXPECT_EQ(Send(Ev::Move), 0u) << "no hover with Alt";
    EXPECT_TRUE(scene.Objects()->objects[0].Marked());
}

TEST_F(DispatchTest, ReleaseAtAnotherLevelSwitchesToTheToolsLevelWithoutCallingAnything) {
    tObject a = MakeSquare("a");
    tObject b = MakeSquare("b", 3, 0);
    a.Mark();
    // Gives the unselected object marked vertices, which the switch must clear. Object "a" is the
    // one marked as a whole and provides the reason to switch.
    b.vertices.MarkAll();
    scene.Objects()->AddObject(&a);
    scene.Objects()->AddObject(&b);
    CurrentState.toolLevel = LV_VERTICES;
    CurrentState.toolSet.onLButtonUp = TRACED("tool");
    AddResident(HM_LBUTTONUP, "r", TRACED("pre"), TRACED("post"));

    EXPECT_EQ(Send(Ev::LUp), 3u);
    EXPECT_EQ(CurrentState.GetLevel(), LV_VERTICES);
    // Hook entries are allowed, but "pre", "tool" or "post" would fail: the release is used up by
    // the level switch.
    for (const std::string& s : trace::Log()) EXPECT_TRUE(s.rfind("hooks", 0) == 0) << s;
    EXPECT_EQ(scene.Objects()->objects[1].vertices.CountHasFlag(1, 0, 0, 0), 0) << "the other object is unmarked";

    // Nothing marked: no switch.
    CurrentState.SetLevel(LV_OBJECTS);
    scene.Objects()->UnMarkAll();
    EXPECT_EQ(Send(Ev::LUp), 0u);
    EXPECT_EQ(Send(Ev::RDown, MK_RBUTTON), 0u);
    EXPECT_EQ(CurrentState.GetLevel(), LV_OBJECTS);

    // The same switch from a right press: one marked object is enough, the result is again 3 and
    // the level becomes the tool's.
    scene.Objects()->objects[0].Mark();
    EXPECT_EQ(Send(Ev::RDown, MK_RBUTTON), 3u);
    EXPECT_EQ(CurrentState.GetLevel(), LV_VERTICES);
}

// A right press at another level switches to the tool's level; the release
// that follows goes to the tool and must see this press as the press point
// (a rectangle from here, not from an older press), switched or not.
TEST_F(DispatchTest, ARightPressThatSwitchesTheLevelIsThePressTheReleaseSees) {
    tObject a = MakeSquare("a");
    scene.Objects()->AddObject(&a);
    CurrentState.toolLevel = LV_FACES;
    tPOINT seenByRelease{};
    CurrentState.toolSet.onRButtonUp = TRACED("release");
    trace::Actions()["release"] = [&] { seenByRelease = *scene.Params().pressPoint; };
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "switched" : "not switched");
        CurrentState.SetLevel(LV_OBJECTS);
        scene.Objects()->UnMarkAll();
        if (marked) scene.Objects()->objects[0].Mark();
        scene.cursorPoint = {1, 2, 3};  // an older press, at the tool's level
        // Plants an older press at (1,2,3). If the right press failed to store its own point, the
        // release would see this one.
        scene.pressPoint = scene.cursorPoint;
        scene.cursorPoint = {40, 50, 60};  // this press
        EXPECT_EQ(Send(Ev::RDown, MK_RBUTTON), marked ? 3u : 0u);
        EXPECT_EQ(CurrentState.GetLevel(), marked ? LV_FACES : LV_OBJECTS);
        EXPECT_EQ(scene.pressPoint, (tPOINT{40, 50, 60}));
        // Moves the cursor on before the release, so a handler that sees (40,50,60) got the stored
        // press point and not the current cursor.
        scene.cursorPoint = {41, 51, 61};
        // The release reaches the tool in the unswitched case too, where the levels still differ,
        // because right releases have no level test.
        Send(Ev::RUp);
        EXPECT_EQ(seenByRelease, (tPOINT{40, 50, 60}));
    }
}

TEST_F(DispatchTest, ExtendedModeArrowsChangeTheRadiiOnly) {
    CurrentState.SetMode(MODE_EXTENDED);
    CurrentState.toolSet.onKey = TRACED("key");
    struct Case {
        int key, inner, outer, limit, innerAfter, outerAfter;
    };
    // Each limit is tried at the edge and one step inside it. Left stops at 0. Right and Down keep
    // the outer radius at least 2 above the inner: with inner 5, outer 8 may become 7, but 7
    // stays. Up stops 2 below the limit: with 300, 297 becomes 298 and 298 stays.
    const Case cases[] = {
        {VK_LEFT, 0, 10, 300, 0, 10}, {VK_LEFT, 5, 10, 300, 4, 10}, {VK_RIGHT, 5, 7, 300, 5, 7},
        {VK_RIGHT, 5, 8, 300, 6, 8},  {VK_DOWN, 5, 7, 300, 5, 7},   {VK_DOWN, 5, 8, 300, 5, 7},
        {VK_UP, 5, 298, 300, 5, 298}, {VK_UP, 5, 297, 300, 5, 298},
    };
    for (const Case& c : cases) {
        CurrentState.innerRadius = c.inner;
        CurrentState.outerRadius = c.outer;
        CurrentState.radiusLimit = c.limit;
        // The result is 4 even where the radius is already at its limit and does not change.
        EXPECT_EQ(Send(Ev::Key, c.key), 4u);
        EXPECT_EQ(CurrentState.innerRadius, c.innerAfter);
        EXPECT_EQ(CurrentState.outerRadius, c.outerAfter);
    }
    // The arrows are used up before any hook or tool handler. Other keys, as the next one shows,
    // go on to the tool in this mode.
    EXPECT_TRUE(trace::Log().empty());
    Send(Ev::Key, 'A');
    EXPECT_EQ(Calls(), Strings{"key"});
}

TEST_F(DispatchTest, StatusPanesShowThePointBeforeTheMove) {
    // The unit factor is a global shared with other tests and is put back at the end.
    const float savedUnit = Global.unitFactor;
    Global.unitFactor = 2.0f;
    scene.previousPoint = {3.0f, -4.0f, 0.5f};
    scene.cursorPoint = {9, 9, 9};
    Send(Ev::Move);
    // The panes show the previous point divided by the unit factor, with four decimals: 3 / 2
    // gives 1.5000. The cursor's 9 does not appear until a later move.
    EXPECT_EQ(frame.panes[1], "X: 1.5000");
    EXPECT_EQ(frame.panes[2], "Y: -2.0000");
    EXPECT_EQ(frame.panes[3], "Z: 0.2500");
    EXPECT_EQ(scene.previousPoint, (tPOINT{9, 9, 9}));

    scene.previousPoint = {2e20f, 0, 0};
    Send(Ev::Move);
    // 2e20 / 2 has 21 digits before the point. With "X: ", the point and four decimals that would
    // make 29 characters, so the text is cut to 27.
    EXPECT_EQ(frame.panes[1].size(), 27u);
    Global.unitFactor = savedUnit;
}

TEST_F(DispatchTest, TheUVMapperViewIsSeeThroughForMoves) {
    view = qltest::UVView();
    // Clears the flag first, so finding it afterwards proves that the move set it, and did so in
    // the caller's own descriptor.
    view.flags &= ~VF_SEE_THROUGH;
    Send(Ev::Move);
    EXPECT_TRUE(view.flags & VF_SEE_THROUGH);
}

TEST_F(DispatchTest, ANonZeroResultNotifiesTheChange) {
    CurrentState.toolSet.onKey = TRACED("key");
    Send(Ev::Key, 'A');
    // A result of 0 must not touch the edit menu, so the single count further down belongs to the
    // second key alone.
    EXPECT_EQ(frame.Count("edit menu"), 0);
    trace::Returns()["key"] = PR_OVERLAY;
    Send(Ev::Key, 'A');
    EXPECT_EQ(frame.Count("edit menu"), 1);
    EXPECT_TRUE(frame.modified);
}

}  // namespace
