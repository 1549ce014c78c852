// Every transform tool records its snapshot before it changes anything, and
// undo gives back the scene's bytes exactly: objects, vertices and splines,
// with the extended mode on and off.  Mirror's own cases are here as well.
#include <string>

#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/state.h"
#include "reshaper_fixture.h"
#include "sdk/results.h"

namespace {

using qltest::Left;
using rstest::Near;

// The cases play mouse gestures on a small scene and compare snapshots of it. UndoTest runs each
// listed tool through one pass: set the state, build the scene, hover, take a snapshot, make the
// gesture, undo, and compare with the snapshot. MirrorTest activates one tool and checks the
// mirrored coordinates by number, and also that a refused level leaves no undo step.
class UndoTest : public rstest::ReshaperTest {
protected:
    // A triangle around pixel (200, 150), a second object, and a spline.
    void BuildScene(qltest::ViewDriver& view) {
        const int a =
            Add(rstest::MakeMesh("a", {view.PointAt(180, 130), view.PointAt(220, 130), view.PointAt(200, 170)}));
        // The normal has length 1 (0.36 + 0.64) and leans in x, so a flip in x changes it and undo
        // has more than positions to restore.
        Obj(a).vertices.items[0].normal = {0.6f, 0, 0.8f};
        Add(rstest::MakeMesh("b", {view.PointAt(300, 50), view.PointAt(340, 50), view.PointAt(320, 90)}));
        tVertReference* s = AddSpline({view.PointAt(60, 250), view.PointAt(100, 220), view.PointAt(140, 250)});
        s->Select();
        Obj(a).Mark();
    }
};

// One gesture: the tool, the level it works at, and the pixel where the button goes down. A null
// undoName means the step is expected to carry the tool's own name.
struct tUndoCase {
    const char* tool;
    int level;
    POINT press;
    const char* undoName = nullptr;  // where the step is not named after the tool's prefix
};

TEST_F(UndoTest, EveryToolAtEveryLevelUndoesExactly) {
    // The presses match BuildScene: (200, 145) lies inside triangle a, (220, 130) is its second
    // vertex, and (100, 220) is the middle point of the spline.
    const tUndoCase cases[] = {
        {"Move", LV_OBJECTS, {200, 145}},           {"Move", LV_VERTICES, {220, 130}},
        {"Move", LV_SPLINE_VERTICES, {100, 220}},   {"Move", LV_SPLINES, {100, 220}},
        {"Rotate", LV_OBJECTS, {200, 145}},         {"Rotate", LV_VERTICES, {220, 130}},
        {"Rotate", LV_SPLINE_VERTICES, {100, 220}}, {"Rotate", LV_SPLINES, {100, 220}},
        {"Scale", LV_OBJECTS, {200, 145}},          {"Scale", LV_VERTICES, {220, 130}},
        {"Scale", LV_SPLINE_VERTICES, {100, 220}},  {"Scale", LV_SPLINES, {100, 220}},
        {"Mirror", LV_OBJECTS, {200, 145}},         {"Mirror", LV_VERTICES, {220, 130}},
        {"Mirror", LV_SPLINE_VERTICES, {100, 220}}, {"Mirror", LV_SPLINES, {100, 220}},
    };
    // 16 rows, each with the extended mode off and on and in two edit modes, make 64 passes over
    // the same scene object.
    for (const tUndoCase& c : cases) {
        for (bool extended : {false, true}) {
            for (int editMode : {EM_VIEW_PLANE, EM_LOCAL_Y}) {
                SCOPED_TRACE(testing::Message()
                             << c.tool << " level " << c.level << " extended " << extended << " mode " << editMode);
                // The tool of the previous pass is still active, so it is released before the
                // scene under it is reset.
                scene.Tools().ActivateProc(nullptr);
                scene.Reset();
                Activate(c.tool);
                SetLevel(c.level);
                CurrentState.SetEditMode(editMode);
                // The extended bit is cleared first and added back only when wanted, so it can't
                // carry over from the previous pass, and the other mode bits stay as they are.
                const DWORD mode = CurrentState.GetMode() & ~MODE_EXTENDED;
                CurrentState.SetMode(extended ? mode | MODE_EXTENDED : mode);
                // The axis is off the origin, so a tool that turned, scaled or mirrored about the
                // origin by mistake would move the points elsewhere.
                Axis = {0.1f, -0.2f, 0};
                qltest::ViewDriver view(scene, qltest::FrontView());
                BuildScene(view);
                view.Hover(c.press.x, c.press.y);
                // Taken after the hover, so any marks the hover sets belong to the state that undo
                // has to give back.
                const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);

                // A tool without a drag handler works on the click.
                if (!procs.onMouseMoveLBD)
                    view.Click(Left, c.press.x, c.press.y);
                else
                    view.Drag(Left, c.press.x, c.press.y, c.press.x + 25, c.press.y - 35, 5);

                // The whole gesture must leave one step, not one for each mouse move. The checks
                // below need that step, so the pass stops without it.
                ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
                EXPECT_STREQ(scene.UndoStack()->GetUndoName(), c.undoName ? c.undoName : c.tool);
                // Without this check a tool that did nothing would pass the comparison after undo.
                EXPECT_FALSE(qltest::SameScene(before, qltest::SnapshotScene(scene))) << "nothing changed";
                scene.UndoStack()->PerformUndo(&scene.Params());
                EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
            }
        }
    }
}

class MirrorTest : public rstest::ReshaperTest {
protected:
    void SetUp() override { Activate("Mirror"); }
};

TEST_F(MirrorTest, ViewPlaneInTheFrontViewReflectsXAndYThroughAxis) {
    SetLevel(LV_VERTICES);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    Axis = {0.5f, 0.5f, 0};
    const int i = Add(rstest::MakePoints("p", {{1, 1, 1}, {2, 0, 0}}));
    Obj(i).Mark();
    Obj(i).vertices.items[0].normal = {0.6f, 0, 0.8f};
    qltest::ViewDriver view(scene, qltest::FrontView());
    EXPECT_EQ(view.Click(Left, 250, 50), PR_REDRAW);
    // Each coordinate goes to twice the axis minus itself: 2 * 0.5 - 1 = 0 for x and y, while z
    // stays 1.
    EXPECT_TRUE(Near({0, 0, 1}, Obj(i).vertices.items[0].position));
    // A normal is a direction, so its x only changes sign and is not shifted by Axis.
    EXPECT_TRUE(Near({-0.6f, 0, 0.8f}, Obj(i).vertices.items[0].normal));
    EXPECT_TRUE(Near({2, 0, 0}, Obj(i).vertices.items[1].position));  // not marked
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Mirror");
}

TEST_F(MirrorTest, LocalModeFlipsAlongTheObjectsOwnAxis) {
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_LOCAL_X);
    // The object's X axis is the scene's Y axis; its origin is at (0, 0.5, 0).
    tObject o = rstest::MakeMesh("t", {{-0.2f, 0.3f, 0}, {0.2f, 0.3f, 0}, {0, 0.9f, 0}});
    // A quarter turn about z carries the object's X axis onto the scene's Y axis, so the mirror
    // has to change y and leave x alone.
    SetRotationMatrix(o.matrix, {0, 0, 1}, static_cast<float>(M_PI / 2));
    SetMatrixPosition(o.matrix, {0, 0.5f, 0});
    const int i = Add(o);
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Click(Left, 150, 100);
    // The mirror plane passes through the object's origin at y = 0.5: 0.3 becomes 0.7, and 0.9
    // becomes 0.1 for the top vertex. The origin lies on the plane and stays.
    EXPECT_TRUE(Near({-0.2f, 0.7f, 0}, Obj(i).vertices.items[0].position));
    EXPECT_TRUE(Near({0, 0.1f, 0}, Obj(i).vertices.items[2].position));
    EXPECT_TRUE(Near({0, 0.5f, 0}, GetMatrixPosition(Obj(i).matrix)));
}

TEST_F(MirrorTest, FaceLevelIsRefusedWithoutSnapshot) {
    SetLevel(LV_FACES);
    const int i = Add(rstest::MakeMesh("m", {{-0.2f, -0.2f, 0}, {0.2f, -0.2f, 0}, {0, 0.2f, 0}}));
    Obj(i).Mark();
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Hover(150, 150);
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(view.Click(Left, 150, 150), 0u);
    // The refusal has to come before the snapshot is recorded; otherwise the user would get an
    // undo step that changes nothing.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

}  // namespace
