// The tool test harness itself: the view driver converts and routes as a
// view does, the fake host answers as scripted, the scene image sees every
// change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravel/state.h"
#include "dravel/view.h"
#include "platform/keys.h"
#include "platform/scripted.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/fake_host.h"
#include "support/scene_bytes.h"
#include "support/view_driver.h"
#include "trace.h"

namespace {

using Strings = std::vector<std::string>;

// What a handler saw of its event.
struct Seen {
    tPOINT cursor{};
    POINT mouse{};
    // Capture stores -1 when the event carries no flags cell, which keeps that case apart from
    // flags of 0.
    int flags = 0;
    int alt = 0;
    // Taken from CurrentState and not from the descriptor, so it shows what the driver or the
    // scene published for the view in use.
    DWORD viewFlags = 0;
};
// Tool handlers are plain functions with no context argument, so Capture has to leave its records
// in a global.
std::vector<Seen> gSeen;

// Copies the values out, because the block holds pointers to data that the next event changes. It
// returns 0 so that no result is applied, and it writes nothing to the trace.
DWORD Capture(tProcParams* p) {
    Seen s;
    s.cursor = *p->cursorPoint;
    s.mouse = *p->mousePoint;
    s.flags = p->keyFlags ? *p->keyFlags : -1;
    s.alt = IsAlternateMode();
    s.viewFlags = CurrentState.viewFlags;
    gSeen.push_back(s);
    return 0;
}

class HarnessTest : public SceneTest {
protected:
    // The records outlive a test, so each one starts by dropping those of the test before.
    HarnessTest() { gSeen.clear(); }
    // The procedures' entries of the trace (no hooks).
    static Strings Calls() {
        Strings out;
        for (const std::string& s : trace::Log())
            if (s.rfind("hooks", 0) != 0) out.push_back(s);
        return out;
    }
};

TEST_F(HarnessTest, ThePressPointIsConvertedAsTheViewConvertsItInEveryViewType) {
    CurrentState.toolSet.onLButtonDown = Capture;
    const qlmViewDescriptor views[] = {qltest::FrontView(), qltest::TopView(), qltest::LeftView(), qltest::UserView(),
                                       qltest::UVView()};
    // A new driver for each view, with the same pixel each time, so only the view's own conversion
    // can make the points differ.
    for (const qlmViewDescriptor& v : views) {
        SCOPED_TRACE(v.caption);
        gSeen.clear();
        qltest::ViewDriver driver(scene, v);
        driver.Press(qltest::Left, 123, 77, {.shift = true});
        driver.Release(qltest::Left, 123, 77);
        // The release that followed has no handler, so the one record is the press. The ASSERT
        // protects the indexing below.
        ASSERT_EQ(gSeen.size(), 1u);
        const tPOINT expected = ConvertFromScreen(123, 77, &v);
        EXPECT_EQ(gSeen[0].cursor, expected);
        EXPECT_EQ(gSeen[0].mouse.x, 123);
        EXPECT_EQ(gSeen[0].flags, MK_LBUTTON | MK_SHIFT);
        EXPECT_EQ(gSeen[0].viewFlags, v.flags);
        // The way back: the converted point must map to the very pixel it came from, which rules
        // out an offset or rounding loss between the two directions.
        EXPECT_EQ(driver.PixelOf(expected).x, 123);
        EXPECT_EQ(driver.PixelOf(expected).y, 77);
    }
    qltest::ViewDriver in3D(scene, qltest::View3D());
    gSeen.clear();
    in3D.Press(qltest::Left, 123, 77);
    EXPECT_TRUE(gSeen.empty()) << "the 3D view's presses move the camera";
    // The count is of events and not of presses: this one press gives two.
    EXPECT_EQ(in3D.CameraEvents(), 2);
}

TEST_F(HarnessTest, APressHoversFirstAndADragCarriesTheHeldButtons) {
    CurrentState.toolSet.onMouseMove = TRACED("move");
    CurrentState.toolSet.onLButtonDown = TRACED("down");
    CurrentState.toolSet.onMouseMoveLBD = Capture;
    CurrentState.toolSet.onLButtonUp = TRACED("up");
    qltest::ViewDriver driver(scene, qltest::FrontView());
    driver.Drag(qltest::Left, 100, 100, 140, 100, 2, {.ctrl = true});
    // Between "down" and "up" came the two drag moves, but Capture does not write to the trace, so
    // they are found in gSeen instead. "move" is the hover that the driver sends before the press.
    EXPECT_EQ(Calls(), (Strings{"move", "down", "up"}));
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[0].flags, MK_LBUTTON | MK_CONTROL);
    // The last of the two steps must land exactly on the end pixel of the drag.
    EXPECT_EQ(gSeen[1].cursor, driver.PointAt(140, 100));
    // The press point still belongs to the start of the drag; neither the moves nor the release
    // replace it.
    EXPECT_EQ(scene.pressPoint, driver.PointAt(100, 100));
    EXPECT_FALSE(driver.Held(qltest::Left));
}

TEST_F(HarnessTest, TheCornerOpensThePopUpAndAltRoutesTheUserViewToTheCamera) {
    CurrentState.toolSet.onLButtonDown = TRACED("down");
    CurrentState.toolSet.onLButtonUp = TRACED("up");
    qltest::ViewDriver front(scene, qltest::FrontView());
    front.Press(qltest::Left, 5, 5);
    front.Release(qltest::Left, 5, 5);
    EXPECT_EQ(front.PopupCount(), 1);
    // Both handlers are set, so an empty list shows that the release is kept from the scene as
    // well as the press that opened the pop-up.
    EXPECT_TRUE(Calls().empty());

    qltest::ViewDriver user(scene, qltest::UserView());
    trace::Log().clear();
    // The test sets a right-press handler in the Alt set only, so a record made by it also proves
    // which set was used.
    CurrentState.altToolSet.onRButtonDown = Capture;
    CurrentState.altToolSet.onLButtonUp = TRACED("alt up");
    user.Press(qltest::Left, 100, 100, {.alt = true});
    user.Release(qltest::Left, 100, 100, {.alt = true});
    user.Press(qltest::Right, 100, 100, {.alt = true});
    EXPECT_EQ(Calls(), Strings{"alt up"}) << "the left press went to the camera, the release to the scene";
    ASSERT_EQ(gSeen.size(), 1u) << "the Alt set has a right-press handler";
    EXPECT_EQ(gSeen[0].alt, 1);
}

TEST_F(HarnessTest, KeysUseTheMousePointAndTheViewsOwnKeys) {
    CurrentState.toolSet.onKey = Capture;
    CurrentState.toolSet.onLButtonDown = TRACED("down");
    qltest::ViewDriver driver(scene, qltest::FrontView());
    // A key has no position of its own; it takes the point of the last hover, here pixel (40, 60).
    driver.Hover(40, 60);
    driver.Key('M');
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].flags, 'M');
    EXPECT_EQ(gSeen[0].cursor, driver.PointAt(40, 60));
    EXPECT_EQ(scene.previousPoint, driver.PointAt(40, 60));

    trace::Returns()["down"] = PR_REDRAW;
    // Enter must reach onLButtonDown. The key handler is still set, so a second record in gSeen
    // would show that Enter had also gone in as a key.
    driver.Key(VK_RETURN);
    EXPECT_EQ(gSeen.size(), 1u) << "Enter went in as a left press";
    EXPECT_EQ(Calls(), Strings{"down"});

    CurrentState.SetLevel(LV_FACES);
    driver.Key(VK_BACK);
    // Backspace is handled by the view and not by the tool: from the face level it leads back to
    // the object level.
    EXPECT_EQ(CurrentState.GetLevel(), LV_OBJECTS);

    // The button is pressed and not released, so the driver still holds it when the next key is
    // sent.
    driver.Press(qltest::Right, 40, 60);
    EXPECT_EQ(driver.Key('M'), 0u);
    EXPECT_EQ(gSeen.size(), 1u) << "no keys while a button is held";
}

TEST_F(HarnessTest, TheDriverMirrorsModifierKeysToTheScriptedBackend) {
    platform::ScriptedBackend backend;
    // Declared after the backend and therefore destroyed before it, so the scope never refers to a
    // backend that is gone.
    platform::BackendScope scope(&backend);
    qltest::ViewDriver driver(scene, qltest::FrontView());
    driver.MirrorKeysTo(&backend);
    driver.Hover(10, 10, {.shift = true});
    EXPECT_TRUE(platform::isKeyDown(VK_SHIFT));
    // The same hover without Shift must lift the key again: the driver mirrors the released state
    // as well as the pressed one.
    driver.Hover(10, 10);
    EXPECT_FALSE(platform::isKeyDown(VK_SHIFT));
}

TEST(FakeHostTest, AnswersAsScriptedAndRecordsEveryCall) {
    qltest::FakeHost host;
    host.Answer(SR_INPUT_INT, 7);
    host.Answer(SR_INPUT_INT, 8);
    // Used only once the queued answers are gone. The first two calls take 7 and 8 in order, and
    // the third computes 3 + 100 = 103. SR_UPDATE has neither a queue nor a function and gets the
    // default 5.
    host.Respond(SR_INPUT_INT, [](const qltest::RequestCall& c) { return c.a2 + 100; });
    host.SetDefaultAnswer(5);
    tSystemRequest request = host.Function();
    EXPECT_EQ(request(SR_INPUT_INT, 1, 0, 0, 0), 7u);
    EXPECT_EQ(request(SR_INPUT_INT, 2, 0, 0, 0), 8u);
    EXPECT_EQ(request(SR_INPUT_INT, 3, 0, 0, 0), 103u);
    EXPECT_EQ(request(SR_UPDATE, 4, 5, 6, 7), 5u);
    EXPECT_EQ(host.Count(SR_INPUT_INT), 3);
    ASSERT_EQ(host.CallsTo(SR_UPDATE).size(), 1u);
    // The request code counts as the first argument, so a5 is the last of the five, here 7.
    EXPECT_EQ(host.CallsTo(SR_UPDATE)[0].a5, 7u);
    host.Answer(SR_NAME_OBJECT, 1);
    // Both SR_INPUT_INT answers were taken, so only the one just queued for SR_NAME_OBJECT
    // remains.
    EXPECT_EQ(host.UnusedAnswers(), 1u);
}

TEST(SceneBytesTest, EveryEditShowsAndTheFirstDifferenceIsNamed) {
    tObjectSet objects;
    tObject square = MakeSquare("box");
    objects.AddObject(&square);
    tSplines splines;
    tVertReference* s = splines.CreateNewSpline();
    tSplineVertex* shared = s->AddVertex({1, 0, 0});
    const qltest::SceneSnapshot base = qltest::Snapshot(&objects, &splines, nullptr, nullptr);
    // Two snapshots of an unchanged scene must be equal; without this the differences below would
    // mean nothing.
    EXPECT_TRUE(qltest::SameScene(base, qltest::Snapshot(&objects, &splines, nullptr, nullptr)));

    // As floats, -0.0 and 0.0 compare equal and differ only in the sign bit. Finding this edit
    // shows that the snapshot compares bits and not float values.
    objects.objects[0].faces.items[1].v[2] = -0.0f;
    const auto result = qltest::SameScene(base, qltest::Snapshot(&objects, &splines, nullptr, nullptr));
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("object 0 face 1 uv"), std::string::npos) << result.message();
    objects.objects[0].faces.items[1].v[2] = 0.0f;

    // Two splines through one vertex differ from two with equal points.
    tSplines sharedSet, copiedSet;
    sharedSet.CreateNewSpline()->AddVertex(shared->position);
    copiedSet.CreateNewSpline()->AddVertex(shared->position);
    // This passes the first spline's vertex itself, while the copied set below gets only its
    // position. The coordinates match in both sets, so only the sharing can tell them apart.
    sharedSet.CreateNewSpline()->AddVertex(sharedSet.GetSpline(0)->GetFirst());
    copiedSet.CreateNewSpline()->AddVertex(shared->position);
    EXPECT_FALSE(qltest::Snapshot(nullptr, &sharedSet, nullptr, nullptr) ==
                 qltest::Snapshot(nullptr, &copiedSet, nullptr, nullptr));
}

}  // namespace
