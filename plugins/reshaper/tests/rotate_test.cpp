// Rotate through the built plug-in: pixels to radians, the degree snap and its
// status text, the typed angle, Ctrl during a drag, and the object's frame.
#include <cmath>
#include <cstring>
#include <string>

#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "platform/keys.h"
#include "reshaper_fixture.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/tool_fixtures.h"

namespace {

using qltest::Left;
using rstest::Near;

constexpr double kPi = 3.14159265358979323846;

class RotateTest : public rstest::ReshaperTest {
protected:
    void SetUp() override {
        Activate("Rotate");
        SetLevel(LV_VERTICES);
        CurrentState.SetEditMode(EM_VIEW_PLANE);
    }
    // One object with a vertex at (1, 0, 0), pixel (250, 150), and one at (0, 1, 0).
    int AddUnitPoints() {
        const int i = Add(rstest::MakePoints("unit", {{1, 0, 0}, {0, 1, 0}}));
        Obj(i).Mark();
        return i;
    }
    double AngleOf(int object, int vertex) {
        const tPOINT p = Obj(object).vertices.items[vertex].position;
        return std::atan2(p.y, p.x);
    }
    // Answers the angle dialog with `degrees` (or Cancel when negative) and
    // records what it was asked.
    void TypeAngle(int degrees) {
        host.Respond(SR_INPUT_INT, [this, degrees](const qltest::RequestCall& c) -> uintptr_t {
            asked = reinterpret_cast<const char*>(c.a3);
            int* value = reinterpret_cast<int*>(c.a4);
            preset = *value;
            levelWhileAsked = CurrentState.GetLevel();
            if (degrees < 0) return IDCANCEL;
            *value = degrees;
            return IDOK;
        });
    }
    std::string asked;
    int preset = 0;
    int levelWhileAsked = -1;
};

TEST_F(RotateTest, PreModeLabelsTheSnapBar) {
    const auto calls = host.CallsTo(SR_SET_BAR);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(calls[0].a3), " deg. Snap");
    EXPECT_EQ(calls[0].a5, 0u);
}

TEST_F(RotateTest, HundredPixelsAreOneRadian) {
    const int i = AddUnitPoints();
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Drag(Left, 250, 150, 250, 50, 7);
    EXPECT_NEAR(AngleOf(i, 0), 1.0, 1e-5);
    EXPECT_NEAR(AngleOf(i, 1), kPi / 2, 1e-6);  // not marked: stays
    // Downward travel turns the other way (pressed where the vertex is now).
    const POINT at = view.PixelOf(Obj(i).vertices.items[0].position);
    view.Drag(Left, at.x, at.y, at.x, at.y + 200, 5);
    EXPECT_NEAR(AngleOf(i, 0), -1.0, 1e-4);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Rotate");
}

// Every plane view turns about its own depth axis, whatever camera block it
// carries: upward travel turns a point on the view's across axis toward the
// screen's up, and the point keeps its depth.
TEST_F(RotateTest, EachPlaneViewTurnsAboutItsOwnDepthAxis) {
    for (const int mode : {VM_FRONT, VM_BACK, VM_TOP, VM_BOTTOM, VM_LEFT, VM_RIGHT}) {
        SCOPED_TRACE(testing::Message() << "view " << mode);
        scene.Reset();
        const tPOINT across = ViewAcross(mode), up = ViewDown(mode) * -1.0f;
        const int i = Add(rstest::MakePoints("unit", {across}));
        Obj(i).Mark();
        qltest::ViewDriver view(scene, qltest::MakeView(mode));
        const POINT at = view.PixelOf(across);
        view.Drag(Left, at.x, at.y, at.x, at.y - 100, 5);
        const tPOINT expected = across * std::cos(1.0f) + up * std::sin(1.0f);
        EXPECT_TRUE(Near(expected, Obj(i).vertices.items[0].position))
            << "got " << Obj(i).vertices.items[0].position.x << ", " << Obj(i).vertices.items[0].position.y << ", "
            << Obj(i).vertices.items[0].position.z;
    }
}

TEST_F(RotateTest, SnapTurnsInWholeStepsAndReportsThem) {
    const int i = AddUnitPoints();
    qltest::ViewDriver view(scene, qltest::FrontView());
    host.Respond(SR_GET_BAR_VALUE, [](const qltest::RequestCall&) -> uintptr_t { return 15; });
    view.Press(Left, 250, 150);
    int reported = 0, silent = 0;
    for (int y = 148; y >= 60; y -= 2) {
        const DWORD r = view.MoveTo(250, y);
        const double degrees = AngleOf(i, 0) * 180 / kPi;
        const double steps = std::round(degrees / 15);
        EXPECT_NEAR(degrees, steps * 15, 1e-3) << y;
        if (r == 0) {
            ++silent;  // short of the next step: nothing turned
            continue;
        }
        EXPECT_EQ(r & (PR_REDRAW | PR_STATUS_TEXT), PR_REDRAW | PR_STATUS_TEXT);
        EXPECT_EQ(std::string(CurrentState.GetMessageA()),
                  "Rotated: " + std::to_string(static_cast<long>(steps) * 15) + " degrees");
        ++reported;
    }
    view.Release(Left, 250, 60);
    EXPECT_GT(silent, 0);
    EXPECT_GE(reported, 3);
    EXPECT_GE(AngleOf(i, 0) * 180 / kPi, 45 - 1e-3);
}

TEST_F(RotateTest, CtrlTypedAngleTurnsExactlyOnceEvenWithASnap) {
    for (int snap : {0, 7}) {
        SCOPED_TRACE(snap);
        scene.Reset();
        const int i = AddUnitPoints();
        qltest::ViewDriver view(scene, qltest::FrontView());
        host.Clear();
        host.Respond(SR_GET_BAR_VALUE, [snap](const qltest::RequestCall&) -> uintptr_t { return snap; });
        TypeAngle(90);
        view.Press(Left, 250, 150, {.ctrl = true});
        EXPECT_EQ(asked, "Amount in degrees of rotation:");
        EXPECT_EQ(preset, 90);
        EXPECT_EQ(levelWhileAsked, LV_NONE);
        EXPECT_EQ(CurrentState.GetLevel(), LV_VERTICES);
        EXPECT_TRUE(Near({0, 1, 0}, Obj(i).vertices.items[0].position, 1e-6f));
        // Holding Ctrl on, the drag that follows turns nothing more.
        for (int y = 140; y >= 100; y -= 10) view.MoveTo(250, y, {.ctrl = true});
        view.Release(Left, 250, 100, {.ctrl = true});
        EXPECT_TRUE(Near({0, 1, 0}, Obj(i).vertices.items[0].position, 1e-6f));
        EXPECT_EQ(host.Count(SR_INPUT_INT), 1);
    }
}

TEST_F(RotateTest, CancelledAngleLeavesSceneAndLevel) {
    const int i = AddUnitPoints();
    qltest::ViewDriver view(scene, qltest::FrontView());
    TypeAngle(-1);
    view.Hover(250, 150);
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(view.Press(Left, 250, 150, {.ctrl = true}), 0u);
    EXPECT_EQ(CurrentState.GetLevel(), LV_VERTICES);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);  // recorded before the question
    (void)i;
}

TEST_F(RotateTest, CtrlDuringADragDoesNotSpin) {
    const int i = AddUnitPoints();
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Press(Left, 250, 150);
    view.MoveTo(250, 140);
    for (int y = 130; y >= 110; y -= 10) view.MoveTo(250, y, {.ctrl = true});
    view.Release(Left, 250, 110, {.ctrl = true});
    EXPECT_NEAR(AngleOf(i, 0), 0.4, 1e-5);
}

TEST_F(RotateTest, TypedAngleInExtendedModeActsAsTyped) {
    CurrentState.SetMode(CurrentState.GetMode() | MODE_EXTENDED);
    // The picked vertex and one 20 pixels away, inside the soft radius.
    const int i = Add(rstest::MakePoints("soft", {{1, 0, 0}, {1, 0.2f, 0}}));
    Obj(i).Mark();
    qltest::ViewDriver view(scene, qltest::FrontView());
    TypeAngle(90);
    view.Press(Left, 250, 150, {.ctrl = true});
    view.Release(Left, 250, 150, {.ctrl = true});
    EXPECT_TRUE(Near({0, 1, 0}, Obj(i).vertices.items[0].position, 1e-6f));
    EXPECT_TRUE(Near({1, 0.2f, 0}, Obj(i).vertices.items[1].position, 1e-6f));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
}

TEST_F(RotateTest, ObjectFrameTurnsInScreenModesOnly) {
    SetLevel(LV_OBJECTS);
    qltest::ViewDriver view(scene, qltest::FrontView());
    for (int mode : {EM_VERTICAL, EM_LOCAL_Z}) {
        SCOPED_TRACE(mode);
        scene.Reset();
        CurrentState.SetEditMode(mode);
        const int i = Add(rstest::MakeMesh("m", {{-0.2f, -0.2f, 0}, {0.2f, -0.2f, 0}, {0, 0.2f, 0}}));
        view.Drag(Left, 150, 150, 150, 100, 2);
        const tPOINT y = GetMatrixYVector(Obj(i).matrix);
        if (mode == EM_VERTICAL)
            EXPECT_GT(std::fabs(y.z), 0.1f);
        else
            EXPECT_TRUE(Near({0, 1, 0}, y));
        EXPECT_NE(Obj(i).vertices.items[2].position, (tPOINT{0, 0.2f, 0}));  // the mesh turned either way
    }
}

// In selected mode at object level the frame turns only with the vertices:
// an object under the cursor that is not selected keeps its frame and mesh.
TEST_F(RotateTest, InSelectedModeAnUnselectedObjectUnderTheCursorKeepsItsFrame) {
    SetLevel(LV_OBJECTS);
    qltest::SetSelectedMode(true);
    qltest::ViewDriver view(scene, qltest::FrontView());
    tObject o = rstest::MakeMesh("m", {view.PointAt(190, 150), view.PointAt(210, 150), view.PointAt(200, 140)});
    SetMatrixPosition(o.matrix, {0.7f, 0, 0});
    const int i = Add(o);
    const tPOINT corner = Obj(i).vertices.items[0].position;
    view.Press(Left, 200, 147);
    EXPECT_TRUE(Obj(i).Marked());
    view.MoveTo(200, 100);
    view.Release(Left, 200, 100);
    EXPECT_TRUE(Near({0.7f, 0, 0}, GetMatrixPosition(Obj(i).matrix)));
    EXPECT_TRUE(Near({1, 0, 0}, GetMatrixXVector(Obj(i).matrix)));
    EXPECT_TRUE(Near(corner, Obj(i).vertices.items[0].position));
    qltest::SetSelectedMode(false);
}

}  // namespace
