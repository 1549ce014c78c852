// Perspective, Bend and Bound Gismo: drags to vertex positions on grid
// meshes along each axis, the refusals, Bound Gismo's weighting, and undo.
#include <cmath>
#include <vector>

#include "bendwork/logic/deform_tools.h"
#include "bendwork/logic/tool_event.h"
#include "bendwork_fixture.h"
#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "platform/keys.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace {

using bendwork::Coord;
using bendwork::SetCoord;
using bwtest::Near;
using qltest::Left;

// A unit grid (2 x 2 cells of 0.5) in the plane of axes u, v, its third
// coordinate 0.25 + 0.3 u v, so that every coordinate is in play.
tObject LiftedGrid(int u, int v) {
    tObject o = bwtest::MakeGrid("grid", 2, 0.5f, u, v);
    const int w = 6 - u - v;
    for (int k = 0; k < o.vertices.count; ++k) {
        tPOINT& p = o.vertices.items[k].position;
        // Reads only the u and v coordinates, which the loop leaves alone, so the order of
        // vertices does not matter. The corner at (0, 0) gets 0.25, the middle vertex 0.25 + 0.3 x
        // 0.25 = 0.325 and the far corner 0.55.
        SetCoord(p, w, 0.25f + 0.3f * Coord(p, u) * Coord(p, v));
    }
    // MakeGrid computed the box while the grid was still flat, so it has to be taken again after
    // the lift.
    o.UpdateBox();
    return o;
}

// The grid in the plane a view shows.
tObject ViewGrid(int viewMode) {
    // The two axes passed span the view plane, so the lifted coordinate is the one the view looks
    // along: y for the top view, x for the left view, z otherwise.
    if (viewMode == VM_TOP) return LiftedGrid(1, 3);
    if (viewMode == VM_LEFT) return LiftedGrid(2, 3);
    return LiftedGrid(1, 2);
}

// A pixel over the grid's first face (presses pick the object under them).
POINT OverGrid(const qltest::ViewDriver& view, const tObject& o) {
    const tPOINT* p = &o.vertices.items[0].position;
    // For the 2 x 2 grid the first face is vertices 0, 1 and 4, so this is its centroid: u = 1/3,
    // v = 1/6. A point inside the face keeps the press clear of its edges and corners.
    const tPOINT c = (p[0] + o.vertices.items[1].position + o.vertices.items[4].position) * (1.0f / 3);
    (void)p;
    return view.PixelOf(c);
}

// Copies the positions in table order, so that index k still names the same vertex when a test
// compares them after a drag.
std::vector<tPOINT> Positions(const tObject& o) {
    std::vector<tPOINT> p;
    for (int k = 0; k < o.vertices.count; ++k) p.push_back(o.vertices.items[k].position);
    return p;
}

// ---- Perspective ----

struct tPerspectiveCase {
    int viewMode, editMode;
    int axis;  // the expected axis a
};

class PerspectiveTest : public bwtest::BendworkTest {};

TEST_F(PerspectiveTest, DragsTaperTheOtherTwoCoordinatesAlongTheAxis) {
    // The depth mode takes the axis the view looks along (z in front, y from the top, x from the
    // left), while the horizontal and vertical modes take an axis of the view plane, so the same
    // mode gives different axes in different views.
    const tPerspectiveCase cases[] = {
        {VM_FRONT, EM_LOCAL_X, 1},   {VM_FRONT, EM_LOCAL_Y, 2}, {VM_TOP, EM_LOCAL_Z, 3},
        {VM_FRONT, EM_DEPTH, 3},     {VM_TOP, EM_DEPTH, 2},     {VM_LEFT, EM_DEPTH, 1},
        {VM_LEFT, EM_HORIZONTAL, 3}, {VM_TOP, EM_VERTICAL, 3},  {VM_FRONT, EM_HORIZONTAL, 1},
    };
    for (const tPerspectiveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.viewMode << " mode " << c.editMode);
        // Each case unbinds the tool and empties the scene first, so that no drag state, object or
        // undo record of the previous case reaches this one.
        scene.Tools().ActivateProc(nullptr);
        scene.Reset();
        Activate("Perspective");
        SetLevel(LV_OBJECTS);
        CurrentState.SetEditMode(c.editMode);
        // A centre away from the origin makes the result depend on the subtraction of Axis; at the
        // origin a missing offset would go unnoticed.
        Axis = {0.1f, 0.1f, 0.1f};
        const int i = Add(ViewGrid(c.viewMode));
        Obj(i).Mark();
        const std::vector<tPOINT> before = Positions(Obj(i));
        float D = 0;
        // D is the largest distance from Axis along the chosen axis and scales the taper, so the
        // farthest vertex gets the full weight. With x running from 0 to 1 and Axis.x = 0.1, D is
        // 0.9.
        for (const tPOINT& p : before) D = std::fmax(D, std::fabs(Coord(p, c.axis) - Coord(Axis, c.axis)));

        qltest::ViewDriver view(scene, qltest::MakeView(c.viewMode));
        const POINT at = OverGrid(view, Obj(i));
        EXPECT_EQ(view.Press(Left, at.x, at.y), PR_REDRAW);
        EXPECT_EQ(view.MoveTo(at.x, at.y + 20), PR_REDRAW);  // 20 pixels down
        view.MoveTo(at.x, at.y + 10);                        // then 10 up
        view.Release(Left, at.x, at.y + 10);
        for (int k = 0; k < Obj(i).vertices.count; ++k) {
            tPOINT e = before[k];
            // One pixel is worth 0.0001, so 20 down gives 0.002 and 10 up gives -0.001. The moves
            // compound: each one scales the positions the last one left. At the far corner y goes
            // from 1 to 0.1 + 1.002 x 0.9 = 1.0018, then to 0.1 + 0.999 x 0.9018, about 1.0009.
            // The coordinate along the axis never changes, so D holds for both steps.
            for (float w : {0.002f, -0.001f}) {
                const float f = 1 + w * (Coord(e, c.axis) - Coord(Axis, c.axis)) / D;
                for (int a = 1; a <= 3; ++a)
                    if (a != c.axis) SetCoord(e, a, Coord(Axis, a) + f * (Coord(e, a) - Coord(Axis, a)));
            }
            EXPECT_TRUE(Near(e, Obj(i).vertices.items[k].position, 1e-6f)) << "vertex " << k;
        }
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Perspective");
    }
}

// With every z equal to Axis.z the spread D is 0, and the share (z - Axis.z) / D would be 0 / 0.
// The press still leaves its undo record, but the move has to return 0 and leave the positions
// exactly as they were.
TEST_F(PerspectiveTest, FlatAlongTheAxisRecordsButNeverMoves) {
    Activate("Perspective");
    SetLevel(LV_VERTICES);
    CurrentState.SetEditMode(EM_LOCAL_Z);
    const int i = Add(bwtest::MakeGrid("flat", 2, 0.5f, 1, 2));  // z = 0 = Axis.z
    Obj(i).Mark();
    Obj(i).vertices.MarkAll();
    const std::vector<tPOINT> before = Positions(Obj(i));
    qltest::ViewDriver view(scene, qltest::FrontView());
    const POINT at = OverGrid(view, Obj(i));
    EXPECT_EQ(view.Press(Left, at.x, at.y), PR_REDRAW);
    EXPECT_EQ(view.MoveTo(at.x, at.y + 40), 0u);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
    for (int k = 0; k < Obj(i).vertices.count; ++k) EXPECT_TRUE(Near(before[k], Obj(i).vertices.items[k].position, 0));
}

TEST_F(PerspectiveTest, PreModeTurnsTheViewPlaneIntoDepth) {
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    // The first call changes the mode and reports it; the second finds EM_DEPTH already set and
    // returns 0, so starting the tool again does not report a change that did not happen.
    EXPECT_EQ(bendwork::PerspectiveStart(nullptr), PR_EDITMODE_CHANGED);
    EXPECT_EQ(CurrentState.GetEditMode(), EM_DEPTH);
    EXPECT_EQ(bendwork::PerspectiveStart(nullptr), 0u);
}

TEST_F(PerspectiveTest, RefusedInTheUserViewAndAtFaceEdgeAndSplineLevels) {
    Activate("Bend");  // the same refusals for both drag tools
    const int i = Add(LiftedGrid(1, 2));
    Obj(i).Mark();
    struct {
        int level, viewMode;
    } cases[] = {{LV_OBJECTS, VM_USER},
                 {LV_FACES, VM_FRONT},
                 {LV_EDGES, VM_FRONT},
                 {LV_SPLINES, VM_FRONT},
                 {LV_SPLINE_VERTICES, VM_FRONT}};
    // Each case breaks one condition only: the user view comes with the accepted object level, and
    // the refused levels come with the accepted front view. Both plain and Ctrl presses are tried
    // for Bend, and the undo count at the end shows that a refusal comes before anything is
    // recorded.
    for (const auto& c : cases) {
        SetLevel(c.level);
        qlmViewDescriptor view = qltest::MakeView(c.viewMode);
        POINT mouse{200, 150};
        int keys = MK_LBUTTON;
        tProcParams* p = Direct(&view, &mouse, &keys);
        EXPECT_EQ(bwtest::Export<tProcedure>("PerspectiveOnLButtonDown")(p), 0u);
        EXPECT_EQ(bendwork::BendButtonDown(p), 0u);
        keys |= MK_CONTROL;
        EXPECT_EQ(bendwork::BendButtonDown(p), 0u);
    }
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
}

TEST_F(PerspectiveTest, UVMapperViewMovesOnlyTheMapperObject) {
    Activate("Perspective");
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_LOCAL_X);
    const int plain = Add(LiftedGrid(1, 2));
    tObject mapper = LiftedGrid(1, 2);
    // The mapper object is recognised by this name. Both objects are marked and have the same
    // shape, so the name is the only thing that can make the drag treat them differently.
    mapper.SetName("UVMapperDATA");
    const int m = Add(mapper);
    Obj(plain).Mark();
    Obj(m).Mark();
    const std::vector<tPOINT> plainBefore = Positions(Obj(plain)), mapperBefore = Positions(Obj(m));
    qltest::ViewDriver view(scene, qltest::UVView());
    view.Press(Left, 200, 150);
    view.MoveTo(200, 250);
    // Vertex 8 is the far corner (1, 1), which gets the full weight. Vertex 0 would prove nothing:
    // its x and y equal those of Axis, so a taper along x leaves it in place.
    EXPECT_EQ(Positions(Obj(plain))[8].y, plainBefore[8].y);
    EXPECT_NE(Positions(Obj(m))[8].y, mapperBefore[8].y);
}

// ---- Bend ----

// The bend map written out from its definition.
tPOINT Bent(tPOINT q, const tPOINT& centre, float r, int a1, int a2) {
    // Here d is the offset across the length and t the angle reached along it. As cos(pi - t) =
    // -cos t and sin(pi - t) = sin t, the results are r - (r - d) cos t and (r - d) sin t from the
    // centre: a circle of radius r - d about a point r away along a1. With r = 2, d = 0 and a
    // length of pi, t is pi / 2 and the point lands at (2, 2).
    const double d = Coord(q, a1) - Coord(centre, a1);
    const double t = (Coord(q, a2) - Coord(centre, a2)) / double(r);
    const double c = std::cos(M_PI - t), s = std::sin(M_PI - t);
    const float x1 = float(Coord(centre, a1) + (c + 1) * r - c * d);
    const float x2 = float(Coord(centre, a2) + r * s - s * d);
    // Both values are computed before either is written, as each depends on both old coordinates.
    // When a1 equals a2 the second write wins, and the coordinate becomes the sine term alone.
    SetCoord(q, a1, x1);
    SetCoord(q, a2, x2);
    return q;
}

struct tBendCase {
    int viewMode, editMode;
    int a1, a2;
};

class BendTest : public bwtest::BendworkTest {};

TEST_F(BendTest, DragAnglesWrapTheGridAlongEachAxis) {
    // The edit mode picks a2, the axis the grid is wrapped along, and a1 is the other axis of the
    // view plane. Where a2 is the depth axis, as for local Z in the front view, no such partner
    // exists and both are the same axis.
    const tBendCase cases[] = {
        {VM_FRONT, EM_HORIZONTAL, 2, 1}, {VM_FRONT, EM_VERTICAL, 1, 2}, {VM_TOP, EM_HORIZONTAL, 3, 1},
        {VM_LEFT, EM_HORIZONTAL, 2, 3},  {VM_FRONT, EM_LOCAL_X, 2, 1},  {VM_FRONT, EM_LOCAL_Y, 1, 2},
        {VM_FRONT, EM_LOCAL_Z, 3, 3},    {VM_TOP, EM_DEPTH, 2, 2},      {VM_LEFT, EM_VERTICAL, 3, 2},
    };
    for (const tBendCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.viewMode << " mode " << c.editMode);
        scene.Tools().ActivateProc(nullptr);
        scene.Reset();
        Activate("Bend");
        SetLevel(LV_OBJECTS);
        CurrentState.SetEditMode(c.editMode);
        Axis = {0.2f, -0.1f, 0.05f};
        const int i = Add(ViewGrid(c.viewMode));
        Obj(i).Mark();
        const tObject before = Obj(i);
        float lo = 1e9f, hi = -1e9f;
        for (int k = 0; k < before.vertices.count; ++k) {
            lo = std::fmin(lo, Coord(before.vertices.items[k].position, c.a2));
            hi = std::fmax(hi, Coord(before.vertices.items[k].position, c.a2));
        }
        qltest::ViewDriver view(scene, qltest::MakeView(c.viewMode));
        const POINT at = OverGrid(view, Obj(i));
        EXPECT_EQ(view.Press(Left, at.x, at.y), 0u);
        // The ten moves all build on the positions stored at the press, so the result is that of
        // one move of 200 pixels. This differs from Perspective, whose moves compound.
        for (int y = 20; y <= 200; y += 20) EXPECT_EQ(view.MoveTo(at.x, at.y + y), PR_REDRAW);
        // The radius is the extent along a2 divided by the angle, so that the whole length spans
        // that angle. At 0.001 radians a pixel, a grid 1 wide gets r = 1 / 0.2 = 5; along the
        // lifted axis the extent is 0.55 - 0.25 = 0.3 and r is 1.5.
        const float r = (hi - lo) / 0.2f;  // 200 pixels down: 0.2 radians
        for (int k = 0; k < before.vertices.count; ++k) {
            const tNormalVertex& v0 = before.vertices.items[k];
            const tPOINT p = Bent(v0.position, Axis, r, c.a1, c.a2);
            // The normal is bent through its tip: both ends go through the map and the difference
            // is the new normal, with no scaling back to unit length.
            const tPOINT tip = Bent(v0.position + v0.normal, Axis, r, c.a1, c.a2);
            EXPECT_TRUE(Near(p, Obj(i).vertices.items[k].position, 2e-5f)) << "vertex " << k;
            EXPECT_TRUE(Near(tip - p, Obj(i).vertices.items[k].normal, 2e-5f)) << "vertex " << k;
        }
        view.Release(Left, at.x, at.y + 200);
        // The release has to leave scratch words 0 and 1 at zero; other tools share them.
        EXPECT_EQ(scene.Objects()->scratch[0], 0u);
        EXPECT_EQ(scene.Objects()->scratch[1], 0u);
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Bend");
    }
}

TEST_F(BendTest, EqualAxesChangeOnlyThatCoordinate) {
    const tPOINT centre{0, 0, 0};
    const tPOINT q{0.3f, 0.4f, 0.5f};
    const float r = 2;
    const tPOINT out = bendwork::BendPoint(q, centre, r, 3, 3);
    // Here d = 0.5 and t = 0.5 / 2 = 0.25, so z becomes 1.5 x sin 0.25, about 0.371, while x and y
    // stay as given.
    EXPECT_TRUE(Near({0.3f, 0.4f, (r - 0.5f) * std::sin(0.5f / r)}, out, 1e-6f));
}

TEST_F(BendTest, MeshBeyondSixteenBitIndicesBendsWhole) {
    Activate("Bend");
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_HORIZONTAL);
    const int i = Add(bwtest::MakeGrid("big", 300, 1.0f / 300, 1, 2));  // 90601 vertices
    // Guards the point of the test: with a smaller grid every index would fit in 16 bits and the
    // checks below would pass without proving anything.
    ASSERT_GT(Obj(i).vertices.count, 65535);
    Obj(i).Mark();
    const tObject before = Obj(i);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const POINT at = OverGrid(view, Obj(i));
    view.Press(Left, at.x, at.y);
    view.MoveTo(at.x, at.y + 300);  // 0.3 radians
    const float r = 1.0f / 0.3f;
    // The samples sit on both sides of the 16-bit limit. An index cut to 16 bits would turn 65536
    // into 0 and 70000 into 4464, so these vertices would stay flat or take the wrong values.
    for (int k : {0, 40000, 65535, 65536, 70000, before.vertices.count - 1}) {
        const tPOINT e = Bent(before.vertices.items[k].position, Axis, r, 2, 1);
        EXPECT_TRUE(Near(e, Obj(i).vertices.items[k].position, 2e-5f)) << "vertex " << k;
    }
    view.Release(Left, at.x, at.y + 300);
}

TEST_F(BendTest, CtrlBendsByTheBarAngleWhateverItsSign) {
    Activate("Bend");
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_HORIZONTAL);
    std::vector<tPOINT> results[2];
    for (int n = 0; n < 2; ++n) {
        // The second pass needs a fresh grid: bending the result of the first one again would not
        // compare 30 with -30.
        scene.Reset();
        const int i = Add(LiftedGrid(1, 2));
        Obj(i).Mark();
        BarValue(n == 0 ? 30 : -30);
        qltest::ViewDriver view(scene, qltest::FrontView());
        const POINT at = OverGrid(view, Obj(i));
        EXPECT_EQ(view.Press(Left, at.x, at.y, {.ctrl = true}), PR_REDRAW);
        EXPECT_EQ(view.MoveTo(at.x, at.y + 100, {.ctrl = true}), 0u);  // no records: the drag does nothing
        results[n] = Positions(Obj(i));
    }
    // The bar gives degrees: 30 is about 0.5236 radians, and the grid is 1 wide along x, so r is
    // about 1.91.
    const float r = 1.0f / (30 * float(M_PI) / 180);
    const tObject grid = LiftedGrid(1, 2);
    for (int k = 0; k < grid.vertices.count; ++k) {
        EXPECT_TRUE(Near(Bent(grid.vertices.items[k].position, Axis, r, 2, 1), results[0][k], 2e-5f));
        // Compared with no tolerance: the sign has to be dropped before the bend is computed, not
        // lead to a mirrored or merely similar result.
        EXPECT_TRUE(Near(results[0][k], results[1][k], 0));
    }
    // A bar value of 0 records "Bend" and changes nothing.
    scene.Reset();
    const int i = Add(LiftedGrid(1, 2));
    Obj(i).Mark();
    BarValue(0);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const POINT at = OverGrid(view, Obj(i));
    const std::vector<tPOINT> before = Positions(Obj(i));
    EXPECT_EQ(view.Press(Left, at.x, at.y, {.ctrl = true}), 0u);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Bend");
    for (int k = 0; k < Obj(i).vertices.count; ++k) EXPECT_TRUE(Near(before[k], Obj(i).vertices.items[k].position, 0));
}

TEST_F(BendTest, FlatAlongTheLengthAxisNeverBends) {
    SetLevel(LV_VERTICES);
    CurrentState.SetEditMode(EM_HORIZONTAL);                     // a2 = X in the front view
    const int i = Add(bwtest::MakeGrid("flat", 2, 0.5f, 2, 3));  // x = 0 everywhere
    Obj(i).Mark();
    Obj(i).vertices.MarkAll();
    // Taken after the marks are set and before the press, so that it covers the press and the drag
    // together.
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    qlmViewDescriptor view = qltest::FrontView();
    POINT mouse{200, 150};
    int keys = MK_LBUTTON;
    EXPECT_EQ(bendwork::BendButtonDown(Direct(&view, &mouse, &keys)), 0u);
    // A record for each of the 3 x 3 marked vertices is held from press to release. The extent
    // along x is 0, which makes the radius 0 and the angle a division by zero, so the drag has to
    // leave the vertices alone although it still answers PR_REDRAW.
    EXPECT_EQ(bendwork::BendRecordCount(), 9);
    mouse.y = 250;
    EXPECT_EQ(bendwork::BendDrag(Direct(&view, &mouse, &keys)), PR_REDRAW);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_EQ(bendwork::BendButtonUp(Direct(&view, &mouse, &keys)), 0u);
    EXPECT_EQ(bendwork::BendRecordCount(), 0);
}

TEST_F(BendTest, PreModeLabelsTheBarAndLeavesTheViewPlane) {
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    // Unlike Perspective, which goes from the view plane to depth, Bend goes to the horizontal
    // mode. The start also sends exactly one request to set up the bar.
    EXPECT_EQ(bendwork::BendStart(&scene.Params()), PR_EDITMODE_CHANGED);
    EXPECT_EQ(CurrentState.GetEditMode(), EM_HORIZONTAL);
    const auto calls = host.CallsTo(SR_SET_BAR);
    ASSERT_EQ(calls.size(), 1u);
}

// ---- Bound Gismo ----

// A gismo: a square at z = 2 whose vertex normals vary linearly with the
// position, (0.1 x, 0.2 y, 1), so the interpolated normal at a point of the
// square is that same function.
tObject PlaneGismo() {
    tObject g("gismo");
    // Seen from the origin, mesh vertices at z = 1 with x and y from 0 to 1 project to 0 to 2 at z
    // = 2. The square reaches 0.5 beyond that on each side, so every ray hits it well inside its
    // border.
    const tPOINT corners[] = {{-0.5f, -0.5f, 2}, {2.5f, -0.5f, 2}, {2.5f, 2.5f, 2}, {-0.5f, 2.5f, 2}};
    for (const tPOINT& p : corners) g.vertices.AddVertex(p, {0.1f * p.x, 0.2f * p.y, 1});
    tFace f;
    f.MakeFace(0, 1, 2);
    g.faces.Add(f);
    f.MakeFace(0, 2, 3);
    g.faces.Add(f);
    g.UpdateBox();
    return g;
}

tPOINT Blended(tPOINT n, const tPOINT& at, bool sx, bool sy, bool sz, float x) {
    // The ray from the origin, where Axis lies, through the vertex meets the plane z = 2 here. For
    // (0.5, 1, 1) the hit is (1, 2, 2) and the gismo normal there (0.1, 0.4, 1). With a share of
    // 0.1 a normal of (0.3, -0.2, 2) gets x = 0.27 + 0.01 = 0.28 and y = -0.18 + 0.04 = -0.14 if
    // those two are switched on.
    const tPOINT hit = at * (2 / at.z);
    const tPOINT g{0.1f * hit.x, 0.2f * hit.y, 1};
    const float len = VectLen(n);
    if (sx) n.x = (1 - x) * n.x + x * g.x;
    if (sy) n.y = (1 - x) * n.y + x * g.y;
    if (sz) n.z = (1 - x) * n.z + x * g.z;
    // The blend changes the length, so the result is scaled back to the length the normal had
    // before, which need not be 1.
    return n * (len / VectLen(n));
}

class BoundGismoTest : public bwtest::BendworkTest {
protected:
    void SetUp() override {
        Activate("BoundGismo");
        // The order of the two calls fixes the indices some tests rely on: the gismo is object 0
        // and the mesh object 1.
        gismo = Add(PlaneGismo());
        mesh = Add(bwtest::MakeGrid("mesh", 2, 0.5f, 1, 2));
        for (int k = 0; k < Obj(mesh).vertices.count; ++k) {
            tNormalVertex& v = Obj(mesh).vertices.items[k];
            v.position.z = 1;
            // About 2.03 long on purpose: a tool that normalised its result to 1 instead of
            // keeping the length would fail the comparison.
            v.normal = {0.3f, -0.2f, 2};
        }
    }
    // Ctrl-click with only the gismo marked.
    // The handler called as the scene calls it (the gismo lies over the mesh
    // in every view, so the program's hover marking would pick between them).
    DWORD Press(qltest::ViewDriver& view, bool ctrl) {
        POINT mouse{200, 150};
        int keys = MK_LBUTTON | (ctrl ? MK_CONTROL : 0);
        return bendwork::BoundGismoButtonDown(Direct(&view.View(), &mouse, &keys));
    }
    // Ctrl-click with only the gismo marked.
    void ChooseGismo(qltest::ViewDriver& view) {
        // The choice is made from the marks, not from the mouse position, so the gismo has to be
        // the only marked object. Nothing is left marked afterwards, and a test that goes on to
        // press must mark the mesh again.
        Obj(gismo).Mark();
        Obj(mesh).UnMark();
        EXPECT_EQ(Press(view, true), PR_VISIBILITY_CHANGED);
        EXPECT_EQ(bendwork::ChosenGismo(*scene.Objects()), gismo);
        Obj(gismo).UnMark();
    }
    DWORD ClickMesh(qltest::ViewDriver& view) {
        Obj(mesh).Mark();
        return Press(view, false);
    }
    int gismo = 0, mesh = 0;
};

TEST_F(BoundGismoTest, PreModeGoesToObjectsAndLabelsTheBar) {
    SetLevel(LV_VERTICES);
    EXPECT_EQ(bendwork::BoundGismoStart(&scene.Params()), PR_LEVEL_CHANGED);
    EXPECT_EQ(CurrentState.GetLevel(), LV_OBJECTS);
    EXPECT_EQ(bendwork::BoundGismoStart(&scene.Params()), 0u);
    // One request comes from the activation in SetUp and one from each of the two starts: the bar
    // is labelled even when the level is already right and the start returns 0.
    EXPECT_EQ(host.CallsTo(SR_SET_BAR).size(), 3u);  // with the activation's
}

TEST_F(BoundGismoTest, PullsSwitchedComponentsTowardTheGismoByTheBarShare) {
    // The switches follow the view and mode: the view plane turns on its two axes, x and y in
    // front, y and z from the left, while depth turns on only the axis looked along, and a local
    // mode only its own.
    struct {
        int viewMode, editMode;
        bool sx, sy, sz;
    } cases[] = {{VM_FRONT, EM_VIEW_PLANE, true, true, false},
                 {VM_FRONT, EM_LOCAL_Z, false, false, true},
                 {VM_TOP, EM_DEPTH, false, true, false},
                 {VM_LEFT, EM_VIEW_PLANE, false, true, true},
                 {VM_FRONT, EM_DEPTH, false, false, true}};
    for (const auto& c : cases) {
        for (int bar : {100, 500}) {
            SCOPED_TRACE(testing::Message() << "view " << c.viewMode << " mode " << c.editMode << " bar " << bar);
            SetLevel(LV_OBJECTS);
            CurrentState.SetEditMode(c.editMode);
            qltest::ViewDriver view(scene, qltest::MakeView(c.viewMode));
            ChooseGismo(view);
            EXPECT_TRUE(Obj(gismo).Disabled());
            Obj(mesh).Mark();
            const tObject before = Obj(mesh);
            BarValue(bar);
            EXPECT_EQ(ClickMesh(view), PR_REDRAW);
            EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Bound gismo");
            for (int k = 0; k < before.vertices.count; ++k) {
                const tNormalVertex& v = before.vertices.items[k];
                // The bar counts thousandths, so 100 is a share of 0.1 and 500 one of 0.5.
                const tPOINT e = Blended(v.normal, v.position, c.sx, c.sy, c.sz, bar * 0.001f);
                EXPECT_TRUE(Near(e, Obj(mesh).vertices.items[k].normal, 1e-5f)) << "vertex " << k;
                EXPECT_FALSE(Obj(mesh).vertices.items[k].Marked());
            }
            // Brings the original normals back, so that each pass starts from the same mesh.
            scene.UndoStack()->PerformUndo(&scene.Params());
        }
    }
}

TEST_F(BoundGismoTest, VertexLevelTakesOnlyTheChosenVerticesAndFarHitsAreIgnored) {
    SetLevel(LV_VERTICES);
    CurrentState.SetEditMode(EM_LOCAL_X);
    qltest::ViewDriver view(scene, qltest::FrontView());
    ChooseGismo(view);
    Obj(mesh).Mark();
    Obj(mesh).vertices.items[1].Mark();
    Obj(mesh).vertices.items[2].Mark();
    Obj(mesh).vertices.items[2].position.z = -1;  // the plane is behind the centre: no hit
    const tObject before = Obj(mesh);
    BarValue(100);
    EXPECT_EQ(Press(view, false), PR_REDRAW);
    for (int k = 0; k < before.vertices.count; ++k) {
        const tNormalVertex& v = before.vertices.items[k];
        // Only vertex 1 is both marked and in front of the plane. Its x goes from 0.3 to 0.27 +
        // 0.01 = 0.28 before the length is restored. Vertex 2 is marked but its ray points away
        // from the gismo, and the others are unmarked, so all of these keep their normals.
        const tPOINT e = k == 1 ? Blended(v.normal, v.position, true, false, false, 0.1f) : v.normal;
        EXPECT_TRUE(Near(e, Obj(mesh).vertices.items[k].normal, 1e-5f)) << "vertex " << k;
    }
}

TEST_F(BoundGismoTest, InvalidGismoAndEmptyChoice) {
    SetLevel(LV_OBJECTS);
    Obj(mesh).Mark();
    qltest::ViewDriver view(scene, qltest::FrontView());
    // Counted before the presses, so that the later check finds exactly one new message whatever
    // was shown earlier.
    const size_t shown = prompts.texts().size();
    Obj(mesh).UnMark();
    // A Ctrl-click with nothing marked is a valid choice of no gismo, stored as -1. It shows no
    // message; only the plain click that then needs a gismo does.
    EXPECT_EQ(Press(view, true), PR_VISIBILITY_CHANGED);  // nothing marked
    EXPECT_EQ(bendwork::ChosenGismo(*scene.Objects()), -1);
    EXPECT_EQ(ClickMesh(view), 0u);
    ASSERT_EQ(prompts.texts().size(), shown + 1);
    EXPECT_EQ(prompts.texts().back(), bendwork::kInvalidGismoText);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    // Refused at the face level.
    SetLevel(LV_FACES);
    EXPECT_EQ(Press(view, true), 0u);
}

TEST_F(BoundGismoTest, AFreshSceneHasNoGismoAndThePressChangesNothing) {
    // Object 0 is a gismo-like plane, but nobody chose it.
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    qltest::ViewDriver view(scene, qltest::FrontView());
    BarValue(100);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    const size_t shown = prompts.texts().size();
    EXPECT_EQ(ClickMesh(view), 0u);
    ASSERT_EQ(prompts.texts().size(), shown + 1);
    EXPECT_EQ(prompts.texts().back(), bendwork::kInvalidGismoText);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    // ClickMesh marked the mesh after the snapshot was taken. Without this the mark itself would
    // count as a change to the scene.
    Obj(mesh).UnMark();
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    EXPECT_FALSE(Obj(gismo).Disabled());
}

TEST_F(BoundGismoTest, TheChosenGismoOutlivesOtherToolsPresses) {
    // The gismo chosen is object 2; object 0 has other normals, so a press
    // that took the cleared scratch word for the gismo would blend toward it.
    const int second = Add(PlaneGismo());
    Obj(second).SetName("second");
    // Makes a wrong choice visible: a blend toward object 0 would give x = 0.27 + 0.1 = 0.37
    // everywhere, while the right gismo gives 0.27 to 0.29.
    for (int k = 0; k < Obj(gismo).vertices.count; ++k) Obj(gismo).vertices.items[k].normal = {1, 0, 0};
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    qltest::ViewDriver view(scene, qltest::FrontView());
    Obj(second).Mark();
    EXPECT_EQ(Press(view, true), PR_VISIBILITY_CHANGED);
    Obj(second).UnMark();
    // A Bend press and release in between: they write and clear scratch words 0 and 1.
    Obj(mesh).Mark();
    POINT mouse{200, 150};
    int keys = MK_LBUTTON;
    bendwork::BendButtonDown(Direct(&view.View(), &mouse, &keys));
    bendwork::BendButtonUp(Direct(&view.View(), &mouse, &keys));
    EXPECT_EQ(scene.Objects()->scratch[0], 0u);
    // Taken after the Bend press and release, so the expected normals start from whatever those
    // left on the mesh.
    const tObject before = Obj(mesh);
    BarValue(100);
    EXPECT_EQ(ClickMesh(view), PR_REDRAW);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Bound gismo");
    for (int k = 0; k < before.vertices.count; ++k) {
        const tNormalVertex& v = before.vertices.items[k];
        const tPOINT e = Blended(v.normal, v.position, true, true, false, 0.1f);
        EXPECT_TRUE(Near(e, Obj(mesh).vertices.items[k].normal, 1e-5f)) << "vertex " << k;
    }
    EXPECT_TRUE(Obj(second).Disabled());
    // A Ctrl-click on nothing chooses none again.
    Obj(mesh).UnMark();
    EXPECT_EQ(Press(view, true), PR_VISIBILITY_CHANGED);
    EXPECT_EQ(bendwork::ChosenGismo(*scene.Objects()), -1);
}

TEST_F(BoundGismoTest, TheUserViewRefusesEveryPressAndRecordsNothing) {
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    qltest::ViewDriver front(scene, qltest::FrontView());
    // The gismo is chosen in a view that allows it, so the refusal below can only come from the
    // user view and not from a missing gismo.
    ChooseGismo(front);
    Obj(mesh).Mark();
    BarValue(100);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    qltest::ViewDriver user(scene, qltest::UserView());
    EXPECT_EQ(Press(user, false), 0u);
    Obj(mesh).UnMark();
    Obj(gismo).Mark();
    EXPECT_EQ(Press(user, true), 0u);  // no new choice either
    // Puts the marks back as they were at the snapshot, so that the comparison shows only what the
    // refused presses did.
    Obj(gismo).UnMark();
    Obj(mesh).Mark();
    EXPECT_EQ(bendwork::ChosenGismo(*scene.Objects()), gismo);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(BoundGismoTest, ThreeDViewWithHorizontalSwitchesNoAxis) {
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_HORIZONTAL);
    qltest::ViewDriver front(scene, qltest::FrontView());
    ChooseGismo(front);
    Obj(mesh).Mark();
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    qlmViewDescriptor view = qltest::View3D();
    POINT mouse{200, 150};
    int keys = MK_LBUTTON;
    // With no component switched on, each normal is only scaled by its own length over itself. The
    // press still counts as done: it returns PR_REDRAW and leaves an undo record, though no value
    // changes.
    EXPECT_EQ(bendwork::BoundGismoButtonDown(Direct(&view, &mouse, &keys)), PR_REDRAW);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Bound gismo");
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

// ---- undo ----

TEST_F(BendTest, UndoRestoresTheSceneBytesForEachTool) {
    for (const char* tool : {"Perspective", "Bend"}) {
        SCOPED_TRACE(tool);
        scene.Tools().ActivateProc(nullptr);
        scene.Reset();
        Activate(tool);
        SetLevel(LV_OBJECTS);
        CurrentState.SetEditMode(EM_VIEW_PLANE);
        Axis = {0.1f, 0.2f, 0};
        qltest::ViewDriver view(scene, qltest::FrontView());
        const int i = Add(LiftedGrid(1, 2));
        const POINT at = OverGrid(view, Obj(i));
        // Hovering marks the object before the snapshot is taken. Otherwise the mark set on the
        // way to the press would be a difference that undoing the drag does not remove.
        view.Hover(at.x, at.y);
        ASSERT_TRUE(Obj(i).Marked());
        const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
        view.Drag(Left, at.x, at.y, at.x, at.y + 120, 4);
        // A whole drag of several moves has to leave a single record, so that one undo takes all
        // of it back.
        ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
        // Without this check a tool that did nothing would pass the comparison after the undo.
        EXPECT_FALSE(qltest::SameScene(before, qltest::SnapshotScene(scene))) << "nothing changed";
        scene.UndoStack()->PerformUndo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    }
}

TEST_F(BoundGismoTest, UndoRestoresTheSceneBytes) {
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    qltest::ViewDriver view(scene, qltest::FrontView());
    // Choosing disables the gismo, so it is done before the snapshot. The count of 1 below shows
    // that the choice leaves no undo record, and undoing the press keeps the gismo chosen and
    // disabled.
    ChooseGismo(view);
    Obj(mesh).Mark();
    BarValue(300);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    EXPECT_EQ(Press(view, false), PR_REDRAW);
    ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_FALSE(qltest::SameScene(before, qltest::SnapshotScene(scene))) << "nothing changed";
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

}  // namespace
