// Move through the built plug-in: the axes per view type and edit mode, the
// local modes, the soft mode, splines, and the refusals; and the one-pass
// move of a mesh against the scene library's move and box on random meshes.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "platform/keys.h"
#include "reshaper/logic/mesh_ops.h"
#include "reshaper_fixture.h"
#include "sdk/results.h"

namespace {

using qltest::Left;
using rstest::Near;

class MoveTest : public rstest::ReshaperTest {
protected:
    void SetUp() override { Activate("Move"); }
};

struct tAxisCase {
    int viewMode;
    int editMode;
    bool x, y, z;  // the scene components that change
};

// Dragging 30 pixels right and 30 up, by view type and edit mode.
const tAxisCase kAxisCases[] = {
    {VM_FRONT, EM_HORIZONTAL, true, false, false},
    {VM_FRONT, EM_VERTICAL, false, true, false},
    {VM_FRONT, EM_DEPTH, false, false, true},
    {VM_FRONT, EM_VIEW_PLANE, true, true, false},
    {VM_TOP, EM_HORIZONTAL, true, false, false},
    {VM_TOP, EM_VERTICAL, false, false, true},
    {VM_TOP, EM_DEPTH, false, true, false},
    {VM_TOP, EM_VIEW_PLANE, true, false, true},
    {VM_LEFT, EM_HORIZONTAL, false, false, true},
    {VM_LEFT, EM_VERTICAL, false, true, false},
    {VM_LEFT, EM_DEPTH, true, false, false},
    {VM_LEFT, EM_VIEW_PLANE, false, true, true},
    {VM_USER, EM_HORIZONTAL, false, false, false},
    {VM_USER, EM_VERTICAL, false, false, false},
    {VM_USER, EM_DEPTH, false, false, false},
    {VM_USER, EM_VIEW_PLANE, true, true, false},
    {VM_UVMAPPER, EM_HORIZONTAL, false, false, false},
    {VM_UVMAPPER, EM_VERTICAL, false, false, false},
    {VM_UVMAPPER, EM_DEPTH, false, false, false},
    {VM_UVMAPPER, EM_VIEW_PLANE, true, true, false},
    {VM_3D, EM_HORIZONTAL, false, false, false},
    {VM_3D, EM_VERTICAL, false, false, false},
    {VM_3D, EM_DEPTH, false, false, false},
    {VM_3D, EM_VIEW_PLANE, true, true, false},
};

TEST_F(MoveTest, AxesByViewTypeAndEditMode) {
    for (const tAxisCase& c : kAxisCases) {
        SCOPED_TRACE(testing::Message() << "view " << c.viewMode << " mode " << c.editMode);
        scene.Reset();
        SetLevel(LV_VERTICES);
        CurrentState.SetEditMode(c.editMode);
        qltest::ViewDriver view(scene, qltest::MakeView(c.viewMode));
        const tPOINT start = view.PointAt(200, 200);
        const int i = Add(rstest::MakePoints(c.viewMode == VM_UVMAPPER ? "UVMapperDATA" : "obj", {start}));
        Obj(i).Mark();
        if (c.viewMode == VM_3D) {
            // The 3D view gives its button events to the camera: call the tool directly.
            POINT mouse = {200, 200};
            int keys = MK_LBUTTON;
            Obj(i).vertices.items[0].Mark();
            scene.cursorPoint = scene.previousPoint = start;
            tProcParams* p = Direct(&view.View(), &mouse, &keys);
            procs.onLButtonDown(p);
            mouse = {230, 170};
            scene.cursorPoint = view.PointAt(230, 170);
            procs.onMouseMoveLBD(p);
            procs.onLButtonUp(p);
        } else {
            view.Drag(Left, 200, 200, 230, 170, 3);
        }
        const tPOINT end = Obj(i).vertices.items[0].position;
        EXPECT_EQ(end.x != start.x, c.x);
        EXPECT_EQ(end.y != start.y, c.y);
        EXPECT_EQ(end.z != start.z, c.z);
        // What moves, moves by the 30 pixels of travel.
        for (float moved : {end.x - start.x, end.y - start.y, end.z - start.z}) {
            if (moved != 0) {
                EXPECT_NEAR(std::fabs(moved), 30 / view.View().scale, 1e-4f);
            }
        }
    }
}

// An object whose own X axis is the scene's Y axis, at (0.5, 0, 0).
tObject TurnedObject(qltest::ViewDriver& view) {
    tObject o = rstest::MakeMesh("turned", {view.PointAt(190, 190), view.PointAt(210, 190), view.PointAt(200, 210)});
    tMATRIX m;
    SetRotationMatrix(m, {0, 0, 1}, static_cast<float>(M_PI / 2));
    SetMatrixPosition(m, {0.5f, 0, 0});
    o.matrix = m;
    return o;
}

TEST_F(MoveTest, LocalModesMoveAlongTheObjectsOwnAxis) {
    CurrentState.SetEditMode(EM_LOCAL_X);
    qltest::ViewDriver view(scene, qltest::FrontView());
    for (int level : {LV_OBJECTS, LV_VERTICES}) {
        SCOPED_TRACE(level);
        scene.Reset();
        SetLevel(level);
        const int i = Add(TurnedObject(view));
        Obj(i).Mark();
        const tPOINT before = Obj(i).vertices.items[0].position;
        // A horizontal drag of 30 pixels: +0.3 along the local X axis, scene Y.
        // (Inside the triangle at object level, on its first vertex below.)
        const POINT at = level == LV_OBJECTS ? POINT{200, 200} : POINT{190, 190};
        view.Drag(Left, at.x, at.y, at.x + 30, at.y, 3);
        EXPECT_TRUE(Near(before + tPOINT{0, 0.3f, 0}, Obj(i).vertices.items[0].position));
        const tPOINT frame = GetMatrixPosition(Obj(i).matrix);
        EXPECT_TRUE(Near(level == LV_OBJECTS ? tPOINT{0.5f, 0.3f, 0} : tPOINT{0.5f, 0, 0}, frame));
    }
}

// The hover before a press decides what the tool works on: it marks what lies
// under the pointer and unmarks the rest, so a vertex marked by hand away
// from the press stays where it is.  (CONTRIBUTING.md shows this test.)
TEST_F(MoveTest, OnlyTheVertexUnderThePressMoves) {
    SetLevel(LV_VERTICES);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const int i = Add(rstest::MakePoints("two", {view.PointAt(200, 200), view.PointAt(300, 200)}));
    Obj(i).Mark();                    // the object edited: the hover looks only into marked objects
    Obj(i).vertices.items[1].Mark();  // undone by the hover
    const tPOINT away = Obj(i).vertices.items[1].position;
    view.Press(Left, 200, 200);  // hovers at (200, 200) first
    view.MoveTo(220, 200);
    view.Release(Left, 220, 200);
    EXPECT_TRUE(Near(Obj(i).vertices.items[0].position, view.PointAt(220, 200)));
    EXPECT_EQ(Obj(i).vertices.items[1].position, away);
}

TEST_F(MoveTest, SoftMoveFadesWithDistanceFromTheCursor) {
    SetLevel(LV_VERTICES);
    CurrentState.SetMode(CurrentState.GetMode() | MODE_EXTENDED);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const int i =
        Add(rstest::MakePoints("soft", {view.PointAt(200, 200), view.PointAt(225, 200), view.PointAt(200, 260)}));
    const tObject before = Obj(i);
    EXPECT_EQ(view.Press(Left, 200, 200), PR_REDRAW);
    view.MoveTo(210, 200);
    view.MoveTo(220, 200);
    view.Release(Left, 220, 200);
    const float full = 0.2f;
    EXPECT_NEAR(Obj(i).vertices.items[0].position.x - before.vertices.items[0].position.x, full, 1e-5f);
    const float part = Obj(i).vertices.items[1].position.x - before.vertices.items[1].position.x;
    EXPECT_GT(part, 0.0f);
    EXPECT_LT(part, full);
    EXPECT_EQ(Obj(i).vertices.items[2].position, before.vertices.items[2].position);  // beyond the outer radius
    for (uintptr_t w : scene.Objects()->scratch) EXPECT_EQ(w, 0u);                    // released at button-up
}

TEST_F(MoveTest, WeightsOfAnotherVertexCountAreNeverUsed) {
    SetLevel(LV_VERTICES);
    CurrentState.SetMode(CurrentState.GetMode() | MODE_EXTENDED);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const int i =
        Add(rstest::MakePoints("soft", {view.PointAt(200, 200), view.PointAt(205, 200), view.PointAt(210, 200)}));
    view.Press(Left, 200, 200);
    view.MoveTo(210, 200);
    const tPOINT moved = Obj(i).vertices.items[0].position;
    // Another module takes vertices away in the middle of the drag...
    Obj(i).vertices.Remove(2);
    Obj(i).vertices.Remove(1);
    view.MoveTo(230, 200);
    EXPECT_EQ(Obj(i).vertices.items[0].position, moved);
    // ... or adds some: still nothing is moved by weights of another count.
    for (int k = 0; k < 5; ++k) Obj(i).vertices.AddVertex(view.PointAt(200, 200), {0, 0, 1});
    view.MoveTo(250, 200);
    EXPECT_EQ(Obj(i).vertices.items[0].position, moved);
    view.Release(Left, 250, 200);
}

TEST_F(MoveTest, APressThatIsRefusedUsesNothingLeftByAnEarlierDrag) {
    SetLevel(LV_VERTICES);
    CurrentState.SetMode(CurrentState.GetMode() | MODE_EXTENDED);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const int i = Add(rstest::MakePoints("soft", {view.PointAt(200, 200)}));
    POINT mouse = {200, 200};
    int keys = MK_LBUTTON;
    scene.cursorPoint = scene.previousPoint = view.PointAt(200, 200);
    tProcParams* p = Direct(&view.View(), &mouse, &keys);
    EXPECT_EQ(procs.onLButtonDown(p), PR_REDRAW);  // weights held; the release never comes
    SetLevel(LV_FACES);
    EXPECT_EQ(procs.onLButtonDown(p), 0u);
    const tPOINT before = Obj(i).vertices.items[0].position;
    scene.cursorPoint = view.PointAt(240, 200);
    EXPECT_EQ(procs.onMouseMoveLBD(p), 0u);
    EXPECT_EQ(Obj(i).vertices.items[0].position, before);
    for (uintptr_t w : scene.Objects()->scratch) EXPECT_EQ(w, 0u);
}

TEST_F(MoveTest, FaceLevelIsRefusedWithoutSnapshot) {
    SetLevel(LV_FACES);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const int i = Add(rstest::MakeMesh("m", {view.PointAt(190, 190), view.PointAt(210, 190), view.PointAt(200, 210)}));
    Obj(i).Mark();
    view.Hover(200, 198);  // the hover marks the face under the cursor
    const auto before = qltest::SnapshotScene(scene);
    view.Drag(Left, 200, 198, 240, 198);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(MoveTest, SplineVertexUnderTheCursorMoves) {
    SetLevel(LV_SPLINE_VERTICES);
    qltest::ViewDriver view(scene, qltest::FrontView());
    tVertReference* s = AddSpline({view.PointAt(100, 100), view.PointAt(200, 100), view.PointAt(200, 200)});
    view.Drag(Left, 200, 100, 220, 80, 2);
    EXPECT_TRUE(Near(view.PointAt(220, 80), s->first->next->vertex->position));
    EXPECT_TRUE(Near(view.PointAt(100, 100), s->first->vertex->position));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Move");
}

TEST_F(MoveTest, SplinesMoveInThe3DViewWithoutAHitTest) {
    SetLevel(LV_SPLINES);
    qltest::ViewDriver view(scene, qltest::View3D());
    tVertReference* s = AddSpline({{0, 0, 0}, {1, 0, 0}});
    s->Select();
    POINT mouse = {0, 0};
    int keys = MK_LBUTTON;
    scene.cursorPoint = scene.previousPoint = {0, 0, 0};
    tProcParams* p = Direct(&view.View(), &mouse, &keys);
    procs.onLButtonDown(p);
    EXPECT_EQ(scene.Splines()->clickedVertex, nullptr);
    scene.cursorPoint = {0.5f, 0.25f, 0};
    EXPECT_EQ(procs.onMouseMoveLBD(p), PR_REDRAW);
    EXPECT_TRUE(Near({1.5f, 0.25f, 0}, s->first->next->vertex->position));
}

TEST_F(MoveTest, ReleaseNearAnotherSplineVertexOffersToUniteThem) {
    SetLevel(LV_SPLINE_VERTICES);
    qltest::ViewDriver view(scene, qltest::FrontView());
    tVertReference* a = AddSpline({view.PointAt(100, 100), view.PointAt(200, 100)});
    tVertReference* b = AddSpline({view.PointAt(203, 150), view.PointAt(300, 150)});
    prompts.answer(IDYES);
    view.Drag(Left, 200, 100, 202, 150, 2);
    ASSERT_EQ(prompts.texts().size(), 1u);
    EXPECT_EQ(prompts.texts()[0], "Unite nearest verices?");
    EXPECT_EQ(a->first->next->vertex, b->first->vertex);
    EXPECT_EQ(scene.Splines()->vertices.size(), 3u);
}

// The bits of a point, so that -0 and NaN compare as what they are.
bool SameBits(const tPOINT& a, const tPOINT& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(MoveObject, MovesAndBoundsAsMoveOffsetThenUpdateBox) {
    std::mt19937 rng(48);
    std::uniform_real_distribution<float> coordinate(-4.0f, 4.0f);
    const float odd[] = {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f};
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        tObject o("mesh");
        o.vertices.Init(int(rng() % 40), 0);
        for (int i = 0; i < o.vertices.count; ++i) {
            tNormalVertex& v = o.vertices.items[i];
            float c[3];
            // Now and then a coordinate the comparisons treat apart: zeros of both signs, NaN, far values.
            for (float& x : c) x = rng() % 8 == 0 ? odd[rng() % 5] : coordinate(rng);
            v.position = {c[0], c[1], c[2]};
            v.flags = rng() % 16;
        }
        o.boxMin = o.boxMax = {7, 7, 7};
        const tPOINT d = rng() % 5 == 0 ? tPOINT{0.0f, -0.0f, 0.0f} : tPOINT{coordinate(rng), coordinate(rng), 0.5f};
        const reshaper::tPick pick = {int(rng() % 2), int(rng() % 2)};
        tObject plain = o;
        plain.MoveOffset(&d, pick.marked, pick.selected);
        plain.UpdateBox();
        reshaper::MoveObject(o, d, pick);
        for (int i = 0; i < o.vertices.count; ++i)
            ASSERT_TRUE(SameBits(o.vertices.items[i].position, plain.vertices.items[i].position)) << "vertex " << i;
        EXPECT_TRUE(SameBits(o.boxMin, plain.boxMin));
        EXPECT_TRUE(SameBits(o.boxMax, plain.boxMax));
    }
}

}  // namespace
