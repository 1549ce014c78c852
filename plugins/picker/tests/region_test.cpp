// Quadr and Circle as an editing view drives them with the right button:
// object level (all vertices, or one with Shift; Ctrl deselects), element
// levels with hidden, disabled and back-facing elements, the opened depth
// axis, the User view's pixel test, the UV mapper object, the rubber band,
// and undo.
#include <QImage>

#include "dravel/state.h"
#include "dravel/undo.h"
#include "fennick/dc.h"
#include "picker_fixture.h"
#include "sdk/levels.h"
#include "support/scene_bytes.h"
#include "support/tool_fixtures.h"

namespace {

using pktest::States;
using qltest::Right;

const qltest::Keys kShift{.shift = true};
const qltest::Keys kCtrl{.ctrl = true};

class RegionTest : public pktest::PickerTest {
protected:
    // In the Front view (100 pixels a unit, (0, 0) at pixel (150, 150)):
    // "a" a front-facing triangle at pixels (160..200, 110..150), "b" one at
    // (260..300, 110..150), "back" a back-facing one at (160..200, 210..250).
    void BuildScene() {
        Add(qltest::MakeMeshObject("a", {{0.1f, 0, 0}, {0.5f, 0, 0}, {0.1f, 0.4f, 0}}));
        Add(qltest::MakeMeshObject("b", {{1.1f, 0, 0}, {1.5f, 0, 0}, {1.1f, 0.4f, 0}}));
        Add(qltest::MakeMeshObject("back", {{0.1f, -0.6f, 0}, {0.5f, -1.0f, 0}, {0.1f, -1.0f, 0}}));
        // As listed, the corners of "a" and "b" run counter-clockwise on the
        // screen and those of "back" clockwise: each face is turned over, so
        // that "a" and "b" face the viewer and "back" faces away.
        for (int i = 0; i < 3; ++i) {
            Obj(i).faces.items[0].Reorient();
            Obj(i).Mark();
        }
    }
    std::string VertexStates(int o) {
        std::string s;
        for (int i = 0; i < Obj(o).vertices.count; ++i) s += States(Obj(o).vertices.items[i]) + " ";
        return s;
    }
    bool Selected(int o) { return Obj(o).Selected() != 0; }
};

TEST_F(RegionTest, ObjectLevelNeedsEveryVertexUnlessShift) {
    BuildScene();
    SetLevel(LV_OBJECTS);
    Activate("Quadr");
    qltest::ViewDriver view(scene, front);
    // Around all of "a" and the left half of "b".
    EXPECT_EQ(view.Drag(Right, 140, 100, 280, 160) & 0x100u, 0x100u);
    EXPECT_TRUE(Selected(0));
    EXPECT_FALSE(Selected(1));
    EXPECT_EQ(VertexStates(0), "-S-- -S-- -S-- ");

    view.Drag(Right, 140, 100, 280, 160, 4, kShift);
    EXPECT_TRUE(Selected(1));
    EXPECT_EQ(VertexStates(1), "-S-- -S-- -S-- ");

    view.Drag(Right, 140, 100, 280, 160, 4, kCtrl);
    EXPECT_FALSE(Selected(0));
    EXPECT_TRUE(Selected(1)) << "without Shift only the whole object counts";
    EXPECT_EQ(VertexStates(0), "---- ---- ---- ");
    EXPECT_FALSE(Selected(2));
}

TEST_F(RegionTest, AnObjectWithoutVerticesIsInsideAnyRegion) {
    Add(tObject("empty"));
    SetLevel(LV_OBJECTS);
    Activate("Circle");
    qltest::ViewDriver view(scene, front);
    view.Drag(Right, 20, 20, 30, 30);
    EXPECT_TRUE(Selected(0));
}

TEST_F(RegionTest, VerticesSkipHiddenDisabledAndBackFacing) {
    BuildScene();
    Obj(0).vertices.items[1].Hide();
    Obj(0).vertices.items[2].Disable();
    SetLevel(LV_VERTICES);
    Activate("Quadr");
    qltest::ViewDriver view(scene, front);
    view.View().flags &= ~VF_SEE_THROUGH;
    // Around "a" and "back", not "b".
    view.Drag(Right, 140, 90, 220, 270);
    EXPECT_EQ(VertexStates(0), "-S-- ---H --D- ");
    EXPECT_EQ(VertexStates(2), "---- ---- ---- ") << "back-facing";
    EXPECT_EQ(VertexStates(1), "---- ---- ---- ");

    view.View().flags |= VF_SEE_THROUGH;
    view.Drag(Right, 140, 90, 220, 270);
    EXPECT_EQ(VertexStates(2), "-S-- -S-- -S-- ");

    // Ctrl clears the enclosed usable vertices; an unmarked object is left alone.
    Obj(2).UnMark();
    view.Drag(Right, 140, 90, 220, 270, 4, kCtrl);
    EXPECT_EQ(VertexStates(0), "---- ---H --D- ");
    EXPECT_EQ(VertexStates(2), "-S-- -S-- -S-- ");
}

TEST_F(RegionTest, FacesByTheirCentres) {
    BuildScene();
    tObject quad = qltest::MakeMeshObject("q", {{0.1f, 0.6f, 0}, {0.5f, 0.6f, 0}, {0.1f, 1.0f, 0}});
    quad.faces.items[0].Hide();
    Add(quad);
    Obj(3).Mark();
    SetLevel(LV_FACES);
    Activate("Circle");
    qltest::ViewDriver view(scene, front);
    // A circle about a's centre pixel (173, 137) of radii 14: a's face only.
    view.Drag(Right, 173, 137, 187, 151);
    EXPECT_EQ(States(Obj(0).faces.items[0]), "-S--");
    EXPECT_EQ(States(Obj(1).faces.items[0]), "----");
    // A large one takes b's face too, never the hidden one.
    view.Drag(Right, 173, 137, 323, 287, 4, kShift);
    EXPECT_EQ(States(Obj(1).faces.items[0]), "-S--");
    EXPECT_EQ(States(Obj(3).faces.items[0]), "---H");
}

TEST_F(RegionTest, TopViewSelectsThroughTheDepth) {
    Add(qltest::MakePointsObject("p", {{0, 50, 0}, {0, -50, 0.1f}, {1, 0, 0}}));
    Obj(0).Mark();
    SetLevel(LV_VERTICES);
    Activate("Quadr");
    qltest::ViewDriver view(scene, qltest::TopView());
    const POINT a = view.PixelOf({0, 0, 0});
    view.Drag(Right, a.x - 20, a.y - 20, a.x + 20, a.y + 30);
    EXPECT_EQ(VertexStates(0), "-S-- -S-- ---- ");
}

TEST_F(RegionTest, UserViewTestsPixelsStrictly) {
    Add(qltest::MakePointsObject("p", {{0, 0, 0}, {0.2f, 0, 0}}));
    Obj(0).Mark();
    SetLevel(LV_VERTICES);
    Activate("Quadr");
    qltest::ViewDriver view(scene, qltest::UserView());
    const POINT a = view.PixelOf({0, 0, 0});
    const POINT b = view.PixelOf({0.2f, 0, 0});
    // A rectangle whose left edge runs through a's pixel: strictly inside only b.
    view.Drag(Right, b.x + 10, b.y + 10, a.x, a.y - 10);
    EXPECT_EQ(VertexStates(0), "---- -S-- ");

    Activate("Circle");
    Obj(0).vertices.UnSelectAll();
    view.Drag(Right, a.x, a.y, a.x, a.y);
    EXPECT_EQ(VertexStates(0), "---- ---- ") << "a zero circle holds nothing";
    view.Drag(Right, a.x, a.y, a.x + 5, a.y + 5);
    EXPECT_EQ(VertexStates(0), "-S-- ---- ");
}

TEST_F(RegionTest, TheMapperObjectBelongsToTheUVView) {
    BuildScene();
    tObject mapper = qltest::MakePointsObject(UV_MAPPER_NAME, {{0.1f, 0.1f, 0}});
    mapper.Mark();
    Add(mapper);
    SetLevel(LV_VERTICES);
    Activate("Quadr");
    qltest::ViewDriver frontView(scene, front);
    frontView.Drag(Right, 0, 20, 399, 299);
    EXPECT_EQ(VertexStates(3), "---- ");
    EXPECT_EQ(VertexStates(0), "-S-- -S-- -S-- ");

    Obj(0).vertices.UnSelectAll();
    qltest::ViewDriver uv(scene, qltest::UVView());
    uv.Drag(Right, 0, 20, 399, 299);
    EXPECT_EQ(VertexStates(3), "-S-- ");
    EXPECT_EQ(VertexStates(0), "---- ---- ---- ");
}

TEST_F(RegionTest, RubberBandWhileTheButtonIsHeld) {
    BuildScene();
    SetLevel(LV_VERTICES);
    Activate("Quadr");
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    CDC dc(&image);
    qltest::ViewDriver view(scene, front);
    view.SetDC(&dc);
    view.Press(Right, 20, 20);
    EXPECT_EQ(view.MoveTo(120, 90) & 0x30u, 0x30u);
    int edge = 0;
    for (int x = 30; x < 110; ++x) edge += image.pixel(x, 20) != QColor(Qt::black).rgb() ? 1 : 0;
    EXPECT_GT(edge, 20) << "the top edge";
    EXPECT_EQ(image.pixel(70, 50), QColor(Qt::black).rgb()) << "no fill";
    EXPECT_FLOAT_EQ(scene.previousPoint.x, view.PointAt(120, 90).x);

    SetLevel(LV_SPLINES);
    qlmViewDescriptor v = front;
    EXPECT_EQ(Call("QuadrOnMouseMoveRBD", 0, &v), 0u);
    EXPECT_EQ(Call("QuadrOnRButtonUp", 0, &v), 0u);
}

TEST_F(RegionTest, AReleaseRecordsItsNamedStepAtTheMeshLevelsOnly) {
    BuildScene();
    const struct {
        const char* release;
        const char* name;
    } tools[] = {{"QuadrOnRButtonUp", "Quadr selection"}, {"CircleOnRButtonUp", "Circle selection"}};
    tUndoStack& undo = *scene.UndoStack();
    for (const auto& t : tools) {
        SCOPED_TRACE(t.release);
        for (int level : {LV_VERTICES, LV_EDGES, LV_FACES, LV_OBJECTS}) {
            SetLevel(level);
            const int before = undo.UndoCount();
            EXPECT_EQ(Call(t.release), 0x100u) << level;
            EXPECT_EQ(undo.UndoCount(), before + 1) << level;
            EXPECT_STREQ(undo.GetUndoName(), t.name);
        }
        Backup(BT_FLAGS, "Earlier", 0, &scene.Params());
        for (int level : {LV_SPLINES, LV_SPLINE_VERTICES, LV_NONE, LV_RESERVED}) {
            SetLevel(level);
            EXPECT_EQ(Call(t.release), 0u) << level;
        }
        // Without the press point, the mouse or the view nothing is selected
        // and no step is recorded either.
        SetLevel(LV_VERTICES);
        auto release = pktest::Export<tProcedure>(t.release);
        for (int drop = 0; drop < 3; ++drop) {
            tProcParams* p = Direct(&front, &mouse, &keys);
            if (drop == 0) p->pressPoint = nullptr;
            if (drop == 1) p->mousePoint = nullptr;
            if (drop == 2) p->view = nullptr;
            EXPECT_EQ(release(p), 0u) << drop;
        }
        EXPECT_STREQ(undo.GetUndoName(), "Earlier");
        // While undo is off the release selects without a step.
        const int depth = CurrentState.undoDepth;
        CurrentState.undoDepth = 0;
        const int before = undo.UndoCount();
        EXPECT_EQ(Call(t.release), 0x100u);
        EXPECT_EQ(undo.UndoCount(), before);
        CurrentState.undoDepth = depth;
    }
}

TEST_F(RegionTest, UndoRestoresTheStates) {
    BuildScene();
    Obj(1).vertices.items[0].Select();
    SetLevel(LV_VERTICES);
    for (const char* tool : {"Quadr", "Circle"}) {
        SCOPED_TRACE(tool);
        Activate(tool);
        const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
        qltest::ViewDriver view(scene, front);
        view.Drag(Right, 150, 100, 320, 160);
        ASSERT_FALSE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
        scene.UndoStack()->PerformUndo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    }
}

}  // namespace
