// The one-click normals tools, directly and through the built plug-in:
// Normalize, Flip, Calculate, Projection and By Gismo, their refusals and
// their undo entries.
#include <cmath>
#include <random>

#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/state.h"
#include "reshaper/logic/normals_tools.h"
#include "reshaper_fixture.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/tool_fixtures.h"

namespace {

using qltest::Left;
using rstest::Near;

// ---- the routines on their own ----

struct tBlendCase {
    // Switches per component: 0 keeps that component out of the blend, though the final
    // normalising still rescales it.
    int x, y, z;
    // The direction may have any length, since the routine reduces it to a unit vector before
    // blending.
    tPOINT normal, d;
    // Share of the way toward the direction, from 0 to 1.
    float t;
    tPOINT expected;
};

// Each switched component goes from n to n + t * (d - n), with d made unit first. In the first
// case {3, 4, 0} becomes {0.6, 0.8, 0}, Z keeps its 2, and {0.6, 0.8, 2} is divided by its length,
// the square root of 5.
TEST(NormalBlend, SwitchedComponentsMoveTowardTheDirectionThenNormalise) {
    const tBlendCase cases[] = {
        // 100 %: X and Y replaced by the unit direction's, Z kept, normalised.
        {1, 1, 0, {0, 0, 2}, {3, 4, 0}, 1.0f, {0.6f / std::sqrt(5.0f), 0.8f / std::sqrt(5.0f), 2 / std::sqrt(5.0f)}},
        // 0 %: only normalised.
        {1, 1, 1, {0, 0, 2}, {3, 4, 0}, 0.0f, {0, 0, 1}},
        // 50 % on X alone.
        {1, 0, 0, {0, 1, 0}, {2, 0, 0}, 0.5f, {0.5f / std::sqrt(1.25f), 1 / std::sqrt(1.25f), 0}},
        // A zero direction leaves the normal as it was (not even normalised).
        {1, 1, 1, {0, 0, 2}, {0, 0, 0}, 1.0f, {0, 0, 2}},
    };
    for (const tBlendCase& c : cases) {
        tNormalVertex v;
        v.normal = c.normal;
        reshaper::BlendNormalToward(&v, c.x, c.y, c.z, c.d.x, c.d.y, c.d.z, c.t);
        EXPECT_TRUE(Near(c.expected, v.normal));
    }
}

TEST(NormalProjection, ParallelPointsEveryChosenNormalTheSameWay) {
    // Axis is a global that the projection reads as its origin, so it is set here and not left to
    // whatever an earlier test stored.
    Axis = {0, 0, 0};
    tObject o = rstest::MakePoints("p", {{1, 0, 0}, {0, 1, 0}, {5, 5, 5}});
    o.vertices.items[0].Mark();
    o.vertices.items[1].Mark();
    o.vertices.items[2].normal = {0, 0, 3};
    // The seventh argument selects parallel (1) or radial (0) and is the sole difference between
    // the two calls; the last is the percentage. The expected diagonal points from the axis to the
    // middle of the two marked points, {0.5, 0.5, 0}. Had the unmarked {5, 5, 5} been counted, Z
    // would not be 0.
    reshaper::ProjectNormalsFromAxis(&o, 1, 1, 1, 1, 0, 1, 100);
    const tPOINT diag = {0.70710678f, 0.70710678f, 0};
    EXPECT_TRUE(Near(diag, o.vertices.items[0].normal));
    EXPECT_TRUE(Near(diag, o.vertices.items[1].normal));
    // Its length of 3 survives as well, so an unmarked vertex is not even normalised.
    EXPECT_TRUE(Near({0, 0, 3}, o.vertices.items[2].normal));  // not chosen
    EXPECT_EQ(o.requireFlags, RQ_UPDATE | RQ_REFRESH);
    // Radial: each from its own offset.
    reshaper::ProjectNormalsFromAxis(&o, 1, 1, 1, 1, 0, 0, 100);
    // The vertices still hold the diagonal from the first call. At 100 percent with all three
    // components switched, nothing of the old normal remains.
    EXPECT_TRUE(Near({1, 0, 0}, o.vertices.items[0].normal));
    EXPECT_TRUE(Near({0, 1, 0}, o.vertices.items[1].normal));
}

TEST(NormalByGismo, NearestVertexIsTheFirstOfTheSmallestDistance) {
    tObject g = rstest::MakePoints("g", {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, 2, 0}});
    EXPECT_EQ(reshaper::NearestGismoVertex(g, {0, 0, 0}), 0);  // four-way tie
    // Vertices 1 and 3 coincide, both at distance 1, and the lower index wins.
    EXPECT_EQ(reshaper::NearestGismoVertex(g, {0, 3, 0}), 1);
    EXPECT_EQ(reshaper::NearestGismoVertex(g, {-3, 0.1f, 0}), 2);
    tObject none = rstest::MakePoints("n", {});
    // An object without vertices also yields 0, so the result alone does not prove that a vertex
    // exists; the count has to be looked at before indexing with it.
    EXPECT_EQ(reshaper::NearestGismoVertex(none, {1, 1, 1}), 0);

    // Random scenes: the normal points away from the exhaustive nearest vertex.
    std::mt19937 rng(7);
    // The generator has a constant seed, so a failure shows up again on the next run.
    std::uniform_real_distribution<float> u(-10, 10);
    tObject gismo = rstest::MakePoints("g", {});
    // Braced lists are evaluated from left to right, so X, Y and Z draw from the generator in a
    // defined order.
    for (int i = 0; i < 200; ++i) gismo.vertices.AddVertex(tPOINT{u(rng), u(rng), u(rng)}, tPOINT{0, 0, 1});
    tObject o = rstest::MakePoints("o", {});
    for (int i = 0; i < 100; ++i) o.vertices.AddVertex(tPOINT{u(rng), u(rng), u(rng)}, tPOINT{0, 0, 1});
    o.vertices.MarkAll();
    // The axis is put far outside the cube of random points, because a vertex lying on the axis
    // would keep its normal and break the comparison.
    Axis = {100, 100, 100};
    reshaper::ProjectNormalsByGismo(&o, &gismo, 1, 1, 1, 1, 0);
    for (int i = 0; i < o.vertices.count; ++i) {
        const tPOINT& p = o.vertices.items[i].position;
        int best = 0;
        // The strict comparison keeps the first of equal distances, the same tie rule that
        // NearestGismoVertex follows.
        for (int j = 1; j < gismo.vertices.count; ++j)
            if (Dist3D(p, gismo.vertices.items[j].position) < Dist3D(p, gismo.vertices.items[best].position)) best = j;
        // The offset runs from the gismo vertex to the point, so the expected normal leads away
        // from the gismo.
        tPOINT e = p - gismo.vertices.items[best].position;
        NormalizeVector(e);
        EXPECT_TRUE(Near(e, o.vertices.items[i].normal));
    }
    // Axis is put back because it is shared with the tests that run afterwards.
    Axis = {0, 0, 0};
}

// Two separate reasons are covered. The first vertex sits on the axis, although its offset from
// the gismo vertex is {-1, -1, -1} and would give a direction. The second sits on the gismo
// vertex, so its offset is zero and has no direction. The length of 5 would also reveal a stray
// normalising.
TEST(NormalByGismo, VerticesOnTheAxisOrOnAGismoVertexKeepTheirNormals) {
    Axis = {0, 0, 0};
    tObject g = rstest::MakePoints("g", {{1, 1, 1}});
    tObject o = rstest::MakePoints("o", {{0, 0, 0}, {1, 1, 1}});
    o.vertices.MarkAll();
    o.vertices.items[0].normal = o.vertices.items[1].normal = {0, 0, 5};
    reshaper::ProjectNormalsByGismo(&o, &g, 1, 1, 1, 1, 0);
    EXPECT_TRUE(Near({0, 0, 5}, o.vertices.items[0].normal));
    EXPECT_TRUE(Near({0, 0, 5}, o.vertices.items[1].normal));
}

// ---- through the plug-in ----

class NormalsTest : public rstest::ReshaperTest {
protected:
    // Two triangles: "a" around pixel (200, 150) of the front view, "b" apart.
    int BuildPair(qltest::ViewDriver& view) {
        const int a =
            Add(rstest::MakeMesh("a", {view.PointAt(180, 130), view.PointAt(220, 130), view.PointAt(200, 170)}));
        // Only the index of "a" is returned; the tests reach "b" as the next index, so nothing may
        // be added between the two.
        Add(rstest::MakeMesh("b", {view.PointAt(300, 50), view.PointAt(340, 50), view.PointAt(320, 90)}));
        for (int k = 0; k < 3; ++k) {
            // The length is 5, so normalising gives {0, 0.6, 0.8} and an untouched normal is easy
            // to tell from a processed one.
            Obj(a).vertices.items[k].normal = {0, 3, 4};
            Obj(a + 1).vertices.items[k].normal = {0, 3, 4};
        }
        return a;
    }
};

TEST_F(NormalsTest, NormalizeAtVertexLevelReachesTheVertexUnderTheCursor) {
    Activate("Normalize");
    SetLevel(LV_VERTICES);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const int a = BuildPair(view);
    Obj(a).Mark();
    // This pixel is exactly where vertex 1 of "a" was placed. The two checks after the result
    // cover a neighbour in the same object and the same index in the other one.
    EXPECT_EQ(view.Click(Left, 220, 130), PR_REDRAW);
    EXPECT_TRUE(Near({0, 0.6f, 0.8f}, Obj(a).vertices.items[1].normal));
    EXPECT_TRUE(Near({0, 3, 4}, Obj(a).vertices.items[0].normal));
    EXPECT_TRUE(Near({0, 3, 4}, Obj(a + 1).vertices.items[1].normal));
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Normalize Vertices");
}

TEST_F(NormalsTest, NormalizeObjectsInSelectedModeReachesEveryVertexAndClearsTheMarks) {
    Activate("Normalize");
    SetLevel(LV_OBJECTS);
    // Selected mode is global state, so it is switched off again at the end of the test.
    qltest::SetSelectedMode(true);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const int a = BuildPair(view);
    Obj(a + 1).Select();
    // The click falls on an empty spot far from both triangles. What gets normalised is decided by
    // the selection, not by the cursor.
    view.Click(Left, 20, 280);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(Near({0, 0.6f, 0.8f}, Obj(a + 1).vertices.items[k].normal));
        EXPECT_FALSE(Obj(a + 1).vertices.items[k].Marked());
        EXPECT_TRUE(Near({0, 3, 4}, Obj(a).vertices.items[k].normal));
    }
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Normalize Objects");
    qltest::SetSelectedMode(false);
}

TEST_F(NormalsTest, RefusedLevelsAndTheMapperViewRecordNothing) {
    for (const char* tool : {"Normalize", "Flip", "Calculate", "Projection", "ByGismo"}) {
        for (int level : {LV_FACES, LV_SPLINES, LV_SPLINE_VERTICES}) {
            SCOPED_TRACE(testing::Message() << tool << " level " << level);
            // Dropping the tool and resetting the scene separates the 15 combinations, so the undo
            // count of 0 speaks for the current round alone.
            scene.Tools().ActivateProc(nullptr);
            scene.Reset();
            Activate(tool);
            SetLevel(level);
            qltest::ViewDriver view(scene, qltest::FrontView());
            BuildPair(view);
            // The pixel is inside triangle "a", which at this height spans about 12 pixels to each
            // side of x = 200. The refusal is therefore due to the level and not to an empty spot.
            EXPECT_EQ(view.Click(Left, 200, 145), 0u);
            EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
        }
    }
}

TEST_F(NormalsTest, FlipTwiceRestoresTheBytesAndUndoIsExact) {
    Activate("Flip");
    SetLevel(LV_OBJECTS);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const int a = BuildPair(view);
    // The cursor is already over the object when the snapshot is taken, so hover effects do not
    // count as a difference after undo.
    view.Hover(200, 145);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    view.Click(Left, 200, 145);
    // Flipping changes signs and nothing else: the length stays 5.
    EXPECT_TRUE(Near({0, -3, -4}, Obj(a).vertices.items[0].normal));
    EXPECT_TRUE(Near({0, 3, 4}, Obj(a + 1).vertices.items[0].normal));
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Flipping normals");
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    view.Click(Left, 200, 145);
    view.Click(Left, 200, 145);
    // A tolerance of 0 is possible because negating a float is exact, so two flips lose no bits.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Near({0, 3, 4}, Obj(a).vertices.items[k].normal, 0));
}

TEST_F(NormalsTest, FlipWithCtrlFollowsTheAxisTable) {
    Activate("Flip");
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_HORIZONTAL);
    qltest::ViewDriver view(scene, qltest::LeftView());
    const int i = Add(rstest::MakePoints("p", {view.PointAt(200, 150)}));
    Obj(i).vertices.items[0].normal = {1, 2, 3};
    qltest::Keys ctrl;
    ctrl.ctrl = true;
    view.Click(Left, 200, 150, ctrl);
    // For the left view in horizontal mode the table picks Z, so X and Y keep their signs.
    EXPECT_TRUE(Near({1, 2, -3}, Obj(i).vertices.items[0].normal));
    // The clicks build on each other: this one starts from {1, 2, -3}, not from the normal set at
    // the beginning.
    view.Click(Left, 200, 150);  // without Ctrl: a full flip
    EXPECT_TRUE(Near({-1, -2, 3}, Obj(i).vertices.items[0].normal));
}

TEST_F(NormalsTest, FlipInALocalModeUsesTheObjectsOwnAxes) {
    Activate("Flip");
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_LOCAL_X);
    // The object's X axis is the scene's Y axis.
    tObject o = rstest::MakePoints("p", {{0, 0, 0}});
    o.vertices.items[0].normal = {0.6f, 0.8f, 0};
    // A quarter turn about Z carries the object's X axis onto scene Y. Flipping along local X must
    // then negate scene Y and give {0.6, -0.8, 0}; using the scene's own X would give {-0.6, 0.8,
    // 0}.
    SetRotationMatrix(o.matrix, {0, 0, 1}, static_cast<float>(M_PI / 2));
    qltest::ViewDriver view(scene, qltest::FrontView());
    const tPOINT at = view.PointAt(200, 150);
    // The matrix origin and the vertex are both moved to the point under the click. The later
    // position check shows that going through the object's axes leaves the vertex where it was.
    SetMatrixPosition(o.matrix, at);
    o.vertices.items[0].position = at;
    const int i = Add(o);
    qltest::Keys ctrl;
    ctrl.ctrl = true;
    view.Click(Left, 200, 150, ctrl);
    EXPECT_TRUE(Near({0.6f, -0.8f, 0}, Obj(i).vertices.items[0].normal));
    EXPECT_TRUE(Near(at, Obj(i).vertices.items[0].position));
}

// A cube of eight shared corners, twelve outward-facing triangles.
tObject MakeCube(const tPOINT& c, float h) {
    // The bits of a corner's index choose its side: bit 0 for X, bit 1 for Y, bit 2 for Z. Corner
    // 5, for example, is at +X, -Y, +Z.
    tObject o = rstest::MakePoints("cube", {});
    for (int k = 0; k < 8; ++k)
        o.vertices.AddVertex(tPOINT{c.x + ((k & 1) ? h : -h), c.y + ((k & 2) ? h : -h), c.z + ((k & 4) ? h : -h)},
                             tPOINT{0, 0, 1});
    // The four corners of each quad share one bit value: the first has bit 2 clear and is the low
    // Z side, the last has bit 0 set and is the high X side.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {  // each quad runs counter-clockwise seen from outside
        // The last two indices are swapped, so the triangles run clockwise seen from outside.
        // Calculate takes this winding as outward; with the other order the normals would point
        // into the cube. Both triangles share the diagonal from q[0] to q[2], so those two corners
        // get two triangles of the quad and the others get one.
        o.faces.AddFace(q[0], q[2], q[1]);
        o.faces.AddFace(q[0], q[3], q[2]);
    }
    return o;
}

TEST_F(NormalsTest, CalculateOnACubeGivesTheCornerDiagonals) {
    Activate("Calculate");
    SetLevel(LV_OBJECTS);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const tPOINT c = view.PointAt(200, 150);
    const int i = Add(MakeCube(c, 0.2f));
    for (bool extended : {false, true}) {
        // Clearing the normals keeps the second round from passing on what the first click left
        // behind.
        for (int k = 0; k < 8; ++k) Obj(i).vertices.items[k].normal = {0, 0, 0};
        qltest::Keys keys;
        keys.ctrl = extended;
        EXPECT_EQ(view.Click(Left, 200, 150, keys), PR_REDRAW);
        for (int k = 0; k < 8; ++k) {
            SCOPED_TRACE(testing::Message() << "corner " << k << " extended " << extended);
            // The offset from the centre has the same size on each axis, so the unit vector is the
            // outward corner diagonal.
            tPOINT d = Obj(i).vertices.items[k].position - c;
            NormalizeVector(d);
            const tPOINT& n = Obj(i).vertices.items[k].normal;
            if (extended) {
                // Weighted by corner angle, every corner sees three right angles.
                EXPECT_TRUE(Near(d, n));
            } else {
                // By face sums: unit length, pointing into the corner's octant.
                EXPECT_NEAR(VectLen(n), 1.0f, 1e-5f);
                // The plain sum leans toward sides that give a corner two triangles. Corner 1 has
                // two on high X and one each on low Y and low Z, so its sum runs along {2, -1, -1}
                // and not along the diagonal. Hence only the signs are compared here.
                EXPECT_GT(n.x * d.x, 0);
                EXPECT_GT(n.y * d.y, 0);
                EXPECT_GT(n.z * d.z, 0);
            }
            EXPECT_FALSE(Obj(i).vertices.items[k].Marked());
        }
    }
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Normals Calculation");
}

TEST_F(NormalsTest, CalculateOnZeroAreaFacesKeepsNormalsFinite) {
    Activate("Calculate");
    SetLevel(LV_OBJECTS);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const tPOINT p = view.PointAt(200, 150);
    // Taken in threes, the points form one triangle of three equal points and one of three points
    // on a line. Both have a zero cross product, and dividing by its length would give NaN.
    const int i = Add(rstest::MakeMesh("flat", {p, p, p, p, view.PointAt(210, 150), view.PointAt(220, 150)}));
    // Both ways of calculating are tried, since the corner angles of the Ctrl variant also have no
    // meaning on such faces.
    for (bool extended : {false, true}) {
        qltest::Keys keys;
        keys.ctrl = extended;
        view.Click(Left, 200, 150, keys);
        for (int k = 0; k < Obj(i).vertices.count; ++k) {
            const tPOINT& n = Obj(i).vertices.items[k].normal;
            EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
        }
    }
}

TEST_F(NormalsTest, ProjectionFollowsTheApplymentBar) {
    Activate("Projection");
    const auto calls = host.CallsTo(SR_SET_BAR);
    // ASSERT stops the test here, because the next line reads the first entry and must not run on
    // an empty list.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(calls[0].a3), "% applyment");

    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const tPOINT p = view.PointAt(200, 150);
    // The offset from the axis to the vertex is {3, 4, 0}, so the unit direction is {0.6, 0.8, 0}.
    Axis = p - tPOINT{3, 4, 0};
    const int i = Add(rstest::MakePoints("p", {p}));
    // In the front view's plane mode X and Y are switched and Z is not, so Z stays 2 before
    // normalising. At 50 percent X and Y go halfway from 0, to 0.3 and 0.4; at 0 percent the click
    // still normalises.
    struct {
        int percent;
        tPOINT expected;
    } const cases[] = {
        {100, {0.6f, 0.8f, 2}},  // each normalised below
        {0, {0, 0, 1}},
        {50, {0.3f, 0.4f, 2}},
    };
    for (const auto& c : cases) {
        // The percentage is copied into the handler, so the answer does not depend on the loop
        // variable.
        host.Respond(SR_GET_BAR_VALUE, [pc = c.percent](const qltest::RequestCall&) -> uintptr_t { return pc; });
        // The previous click changed the normal, so each case has to start again from {0, 0, 2}.
        Obj(i).vertices.items[0].normal = {0, 0, 2};
        view.Click(Left, 200, 150);
        tPOINT e = c.expected;
        NormalizeVector(e);
        EXPECT_TRUE(Near(e, Obj(i).vertices.items[0].normal)) << c.percent;
    }
    // The projection reads the axis and must leave it in place.
    EXPECT_TRUE(Near(p - tPOINT{3, 4, 0}, Axis));
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Normals Projection");
}

TEST_F(NormalsTest, ProjectionInExtendedModeBlendsByTheSoftWeights) {
    Activate("Projection");
    SetLevel(LV_VERTICES);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    CurrentState.SetMode(CurrentState.GetMode() | MODE_EXTENDED);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const tPOINT p = view.PointAt(200, 150);
    // The axis is one unit to the left of the vertex, so the direction is +X. At full weight {0,
    // 0, 1} becomes {1, 0, 1} and then {0.707, 0, 0.707}.
    Axis = p - tPOINT{1, 0, 0};
    // One vertex under the cursor (weight 1), one far away (weight 0).
    const int i = Add(rstest::MakePoints("p", {p, view.PointAt(20, 20)}));
    Obj(i).vertices.items[0].normal = Obj(i).vertices.items[1].normal = {0, 0, 1};
    // With the bar at 100 the soft weight alone decides how far each normal moves.
    host.Respond(SR_GET_BAR_VALUE, [](const qltest::RequestCall&) -> uintptr_t { return 100; });
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    view.Click(Left, 200, 150);
    EXPECT_TRUE(Near({0.70710678f, 0, 0.70710678f}, Obj(i).vertices.items[0].normal));
    EXPECT_TRUE(Near({0, 0, 1}, Obj(i).vertices.items[1].normal));
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    // The mode is global and would otherwise carry over into the next test.
    CurrentState.SetMode(CurrentState.GetMode() & ~MODE_EXTENDED);
}

TEST_F(NormalsTest, ByGismoPicksWithCtrlThenProjectsAndPostModeEnables) {
    Activate("ByGismo");
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const int g = Add(rstest::MakePoints("gismo", {view.PointAt(100, 150)}));
    const int o = Add(rstest::MakePoints("o", {view.PointAt(300, 150)}));
    // The target starts disabled, so that the pick can be seen to enable it again.
    Obj(o).Disable();
    Obj(o).vertices.items[0].normal = {0, 0, 1};
    qltest::Keys ctrl;
    ctrl.ctrl = true;
    EXPECT_EQ(view.Click(Left, 100, 150, ctrl), PR_REDRAW);
    EXPECT_TRUE(Obj(g).Disabled());
    EXPECT_FALSE(Obj(o).Disabled());  // picking enables every other object
    // Without Ctrl the click projects. The gismo lies straight to the left at the same height, so
    // X becomes 1 while Z keeps its 1 in this edit mode, and normalising gives 0.707 for both.
    EXPECT_EQ(view.Click(Left, 300, 150), PR_REDRAW);
    EXPECT_TRUE(Near({0.70710678f, 0, 0.70710678f}, Obj(o).vertices.items[0].normal));
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Normals By-Gismo");
    Activate("Normalize");  // another tool: the gismo shows again
    EXPECT_FALSE(Obj(g).Disabled());
    Activate("ByGismo");  // the kept gismo is hidden while the tool is chosen
    EXPECT_TRUE(Obj(g).Disabled());
}

TEST_F(NormalsTest, ByGismoWithoutAChosenGismoShowsTheMessageAndChangesNothing) {
    // A fresh scene: nobody chose a gismo, so object 0 is none either.
    Activate("ByGismo");
    SetLevel(LV_OBJECTS);
    qltest::ViewDriver view(scene, qltest::FrontView());
    const int a = BuildPair(view);
    // The first activation saw an empty scene. This one finds objects, and an unset gismo taken
    // for index 0 would hide "a".
    Activate("ByGismo");  // chosen again with the objects there: nothing to hide
    EXPECT_FALSE(Obj(a).Disabled());
    view.Hover(200, 145);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    EXPECT_EQ(view.Click(Left, 200, 145), 0u);
    // The pointer is dereferenced in the next line, so a missing prompt has to end the test here.
    ASSERT_NE(prompts.last(), nullptr);
    EXPECT_EQ(prompts.last()->text, "Invalid GismoObject selected. Hold CTRL to select a GismoObject");
    EXPECT_TRUE(Near({0, 3, 4}, Obj(a).vertices.items[0].normal));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(NormalsTest, ByGismoKeepsItsGismoThroughAnotherToolsPress) {
    // The gismo is object 1; a Move press clears the scratch words, which
    // name object 0 then.
    Activate("ByGismo");
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    qltest::ViewDriver view(scene, qltest::FrontView());
    // The order of the two Add calls matters: the target becomes object 0, the very index that
    // cleared scratch words would name.
    const int o = Add(rstest::MakePoints("target", {view.PointAt(300, 150)}));
    const int g = Add(rstest::MakePoints("chosen", {view.PointAt(100, 150)}));
    Obj(o).vertices.items[0].normal = {0, 0, 1};
    qltest::Keys ctrl;
    ctrl.ctrl = true;
    EXPECT_EQ(view.Click(Left, 100, 150, ctrl), PR_REDRAW);
    EXPECT_TRUE(Obj(g).Disabled());
    Activate("Move");
    EXPECT_FALSE(Obj(g).Disabled());
    // Press and release share one pixel with no move between them, so the target is not displaced
    // and the expected direction still holds.
    view.Press(Left, 300, 150);
    view.Release(Left, 300, 150);
    // This confirms the premise of the test: the scratch word really was cleared, so a gismo index
    // kept there would now point at the target.
    EXPECT_EQ(scene.Objects()->scratch[0], 0u);
    Activate("ByGismo");
    EXPECT_TRUE(Obj(g).Disabled());
    EXPECT_FALSE(Obj(o).Disabled());
    EXPECT_EQ(view.Click(Left, 300, 150), PR_REDRAW);
    // Had object 0 become the gismo, the target would be measured against its own vertex, the
    // offset would be zero and the normal would still be {0, 0, 1}.
    EXPECT_TRUE(Near({0.70710678f, 0, 0.70710678f}, Obj(o).vertices.items[0].normal));
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Normals By-Gismo");
}

}  // namespace
