// The snap target search as plain functions over scenes built in code: the
// rules per kind, the depth modes, and the projection cache, which must give
// what a search that projects every corner on every move gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "dravel/view.h"
#include "magnet/logic/snap_target.h"
#include "support/tool_fixtures.h"
#include "support/view_driver.h"

namespace {

using magnet::tSnapEvent;
using magnet::tSnapFlags;

// The flags not named here, such as spline and 3D, keep the values a new tSnapFlags has.
tSnapFlags Kinds(bool vertex, bool edge, bool noDepth = false) {
    tSnapFlags f;
    f.vertex = vertex;
    f.edge = edge;
    f.noDepth = noDepth;
    return f;
}

// Every test starts with an empty scene, a fresh Front view and an unused cache, so build counts
// begin at zero. In this view one unit is 100 pixels and the origin lies at pixel (150, 150).
class SnapTargetTest : public ::testing::Test {
protected:
    // The event points at the fixture's scene and view but copies the view's flags and derives the
    // cursor from the view now. A test that changes the view must therefore do so before calling
    // At.
    tSnapEvent At(int x, int y) {
        tSnapEvent e;
        e.objects = &objects;
        e.splines = &splines;
        e.view = &view;
        e.mouse = {x, y};
        e.cursor = ConvertFromScreen(x, y, &view);
        e.previous = e.cursor;
        e.radius = 5;
        e.viewFlags = view.flags;
        e.level = LV_OBJECTS;
        return e;
    }
    // All searches of a test go through the one cache, which lets the tests count how often it is
    // rebuilt.
    bool Find(const tSnapEvent& e, const tSnapFlags& f, tPOINT* out) {
        return magnet::FindSnapTarget(e, f, cache, out);
    }
    // A triangle facing the Front view: vertices at pixels (150, 150),
    // (250, 150), (150, 50), its face's corners in the order 0, 2, 1
    // (clockwise on the screen).
    int AddTriangle(float z = 0) {
        tObject o = qltest::MakeMeshObject("tri", {{0, 0, z}, {1, 0, z}, {0, 1, z}});
        o.faces.items[0].Reorient();
        return objects.AddObject(&o);
    }

    qlmViewDescriptor view = qltest::FrontView();
    tObjectSet objects;
    tSplines splines;
    magnet::tProjectionCache cache;
};

TEST_F(SnapTargetTest, VertexWithinThePickRadius) {
    AddTriangle();
    tPOINT t;
    // The pointer is 3 pixels right of and 1 below vertex 1 at (250, 150), about 3.2 pixels away
    // and so inside the radius of 5.
    ASSERT_TRUE(Find(At(253, 151), Kinds(true, false), &t));
    EXPECT_EQ(t, (tPOINT{1, 0, 0}));
    EXPECT_FALSE(Find(At(257, 150), Kinds(true, false), &t)) << "7 pixels away";
    objects.objects[0].vertices.items[1].Mark();
    EXPECT_FALSE(Find(At(253, 151), Kinds(true, false), &t)) << "marked vertices are not targets";
}

TEST_F(SnapTargetTest, HiddenObjectsAndBackFacesGiveNothing) {
    AddTriangle();
    tPOINT t;
    objects.objects[0].Hide();
    EXPECT_FALSE(Find(At(250, 150), Kinds(true, false), &t));
    objects.objects[0].UnHide();
    objects.objects[0].faces.items[0].Reorient();  // now facing away
    // Without the see-through flag the facing of the face counts, and its corners are refused
    // along with it.
    view.flags &= ~VF_SEE_THROUGH;
    EXPECT_FALSE(Find(At(250, 150), Kinds(true, false), &t));
    view.flags |= VF_SEE_THROUGH;
    // Made after the flag is set again, since the event carries its own copy of the flags.
    tSnapEvent e = At(250, 150);
    EXPECT_TRUE(Find(e, Kinds(true, false), &t)) << "a see-through view takes every face";
}

// Off the view plane a vertex is 3D-far from the pointer's plane point;
// no-depth snapping measures on the screen only.
TEST_F(SnapTargetTest, NoDepthReachesVerticesOffThePlane) {
    AddTriangle(2.0f);
    tPOINT t;
    // The pointer is exactly on the vertex's pixel, but 2 units of depth count as 200 pixels
    // against a radius of 5.
    EXPECT_FALSE(Find(At(250, 150), Kinds(true, false), &t));
    ASSERT_TRUE(Find(At(250, 150), Kinds(true, false, true), &t));
    EXPECT_EQ(t, (tPOINT{1, 0, 2}));
}

// Dragging a marked vertex: distances count from it, at most 20 units and
// (without no-depth snapping) within the pick radius.
TEST_F(SnapTargetTest, DistancesCountFromTheMarkedVertex) {
    tObject a = qltest::MakeMeshObject("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    a.vertices.items[0].Mark();
    // Vertex 0 now covers the same pixel as vertex 1 and differs from it only in depth, so the
    // depth alone decides the distance.
    a.vertices.items[0].position = {1.0f, 0.0f, 0.03f};
    objects.AddObject(&a);
    tPOINT t;
    ASSERT_TRUE(Find(At(250, 150), Kinds(true, false), &t));
    EXPECT_EQ(t, (tPOINT{1, 0, 0}));  // 0.03 units = 3 pixels
    objects.objects[0].vertices.items[0].position = {1.0f, 0.0f, 0.08f};
    // 0.08 units times 100 is 8, which is over the radius of 5; the next search drops that test
    // and keeps only the 20 unit limit.
    EXPECT_FALSE(Find(At(250, 150), Kinds(true, false), &t)) << "8 pixels in depth";
    EXPECT_TRUE(Find(At(250, 150), Kinds(true, false, true), &t));
    objects.objects[0].vertices.items[0].position = {1.0f, 0.0f, 30.0f};
    EXPECT_FALSE(Find(At(250, 150), Kinds(true, false, true), &t)) << "more than 20 units";
}

TEST_F(SnapTargetTest, EdgesGiveTheirNearestPoint) {
    AddTriangle();
    tPOINT t;
    // The pointer is 3 pixels below the middle of the bottom edge, so the nearest point is pixel
    // (200, 150), which is x = 0.5.
    ASSERT_TRUE(Find(At(200, 153), Kinds(false, true), &t));
    EXPECT_NEAR(t.x, 0.5f, 1e-5f);
    EXPECT_NEAR(t.y, 0.0f, 1e-5f);
    // An edge point belongs to no mesh vertex, so the search leaves it in the shared snap vertex.
    EXPECT_EQ(magnet::SnapVertex().position, t);
    // The hypotenuse from (250, 150) to (150, 50).
    ASSERT_TRUE(Find(At(201, 103), Kinds(false, true), &t));
    // The pointer is at (0.51, 0.47) and the edge is the line x + y = 1. The missing 0.02 is split
    // between both axes, giving (0.52, 0.48).
    EXPECT_NEAR(t.x, 0.52f, 1e-5f);
    EXPECT_NEAR(t.y, 0.48f, 1e-5f);
}

TEST_F(SnapTargetTest, EdgeSnappingDecidesAloneAndNotInTheUserView) {
    tObject o = qltest::MakeMeshObject("long", {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}});
    objects.AddObject(&o);
    tPOINT t;
    // Near vertex 0 but off every edge's span: the vertex alone would qualify.
    ASSERT_TRUE(Find(At(147, 153), Kinds(true, false), &t));
    // The pointer is 3 pixels left of and 3 below vertex 0, about 4.2 away. Its nearest points on
    // the lines of both adjoining edges fall before their start, and with edge snapping on the
    // vertex is not used instead.
    EXPECT_FALSE(Find(At(147, 153), Kinds(true, true), &t));
    view = qltest::UserView();
    // The event is made with the new view, so its cursor point suits that view and the refusal
    // comes from the kind of view.
    EXPECT_FALSE(Find(At(200, 153), Kinds(false, true), &t));
}

TEST_F(SnapTargetTest, SplineVerticesFirstQualifyingOne) {
    tVertReference* s = splines.CreateNewSpline();
    s->AddVertex({1, 0, 0});
    s->AddVertex({1.02f, 0, 0});
    tSnapFlags f;
    f.spline = true;
    tPOINT t;
    // The two vertices are at pixels 250 and 252, both 1 pixel from the pointer, so their order in
    // the spline decides.
    ASSERT_TRUE(Find(At(251, 150), f, &t));
    EXPECT_EQ(t, (tPOINT{1, 0, 0}));
    // A marked vertex is no target, so the search goes on to the second one.
    s->first->vertex->Mark();
    ASSERT_TRUE(Find(At(251, 150), f, &t));
    EXPECT_EQ(t, (tPOINT{1.02f, 0, 0}));
    EXPECT_EQ(magnet::FirstMarkedSplineVertex(splines), s->first->vertex);
}

TEST_F(SnapTargetTest, MarkedVertexUnderTheCursorAtVertexLevel) {
    AddTriangle();
    tObject& o = objects.objects[0];
    // The pointer at (0, 0) is far from vertex 2 at pixel (150, 50), yet the vertex is found
    // below: here the marks decide, not the distance.
    tSnapEvent e = At(0, 0);
    e.level = LV_VERTICES;
    tPOINT p;
    o.vertices.items[2].Mark();
    EXPECT_FALSE(magnet::MarkedVertexUnderCursor(e, Kinds(true, false), &p)) << "the object is not marked";
    // The mark on the vertex is not enough; its object has to be marked too.
    o.Mark();
    ASSERT_TRUE(magnet::MarkedVertexUnderCursor(e, Kinds(true, false), &p));
    EXPECT_EQ(p, (tPOINT{0, 1, 0}));
    // With no snapping kind on, the same marks give nothing.
    EXPECT_FALSE(magnet::MarkedVertexUnderCursor(e, Kinds(false, false), &p));
    e.level = LV_OBJECTS;
    EXPECT_FALSE(magnet::MarkedVertexUnderCursor(e, Kinds(true, false), &p));
}

// The cache is made once for an unchanged view and scene and again after
// any change of either.
TEST_F(SnapTargetTest, CacheKeptWhileViewAndSceneStay) {
    AddTriangle();
    tPOINT t;
    Find(At(250, 150), Kinds(true, false), &t);
    Find(At(150, 50), Kinds(true, false), &t);
    Find(At(200, 150), Kinds(false, true), &t);
    // Two vertex searches and an edge search share one build, so neither the pointer nor the kind
    // of search makes the cache stale.
    EXPECT_EQ(cache.Builds(), 1);
    // The position is written straight into the table without telling the cache, which has to
    // notice the change by itself at the next search.
    objects.objects[0].vertices.items[1].position = {2, 0, 0};
    ASSERT_TRUE(Find(At(350, 150), Kinds(true, false), &t));
    EXPECT_EQ(t, (tPOINT{2, 0, 0}));
    EXPECT_EQ(cache.Builds(), 2);
    // Moving the offset from -1.5 to -2.5 shifts the picture by 100 pixels, so the vertex at x = 2
    // goes from pixel 350 to 450.
    view.offset[0] = -2.5f;
    ASSERT_TRUE(Find(At(450, 150), Kinds(true, false), &t));
    EXPECT_EQ(cache.Builds(), 3);
    // The face and the view flags both change before the next search, and together they cost one
    // build.
    objects.objects[0].faces.items[0].Reorient();
    view.flags &= ~VF_SEE_THROUGH;
    EXPECT_FALSE(Find(At(450, 150), Kinds(true, false), &t));
    EXPECT_EQ(cache.Builds(), 4);
    tObject more = qltest::MakeMeshObject("more", {{5, 5, 0}, {6, 5, 0}, {5, 6, 0}});
    objects.AddObject(&more);
    Find(At(450, 150), Kinds(true, false), &t);
    EXPECT_EQ(cache.Builds(), 5);
}

// A face naming a vertex the object does not have is never looked at.
TEST_F(SnapTargetTest, CornersOutsideTheTableAreSkipped) {
    tObject o = qltest::MakeMeshObject("bad", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The object has three vertices, so index 77 names none. The whole face is dropped, including
    // its valid corner right under the pointer.
    o.faces.items[0].vertexIndex[2] = 77;
    objects.AddObject(&o);
    tPOINT t;
    EXPECT_FALSE(Find(At(250, 150), Kinds(true, true), &t));
}

// The Part's rule, projecting every corner of every face on each call.
bool PlainVertexTarget(const tSnapEvent& e, bool noDepth, tPOINT* target) {
    const tObjectSet& set = *e.objects;
    // Distances count from the pointer's point on the view plane unless a marked vertex replaces
    // it below.
    tPOINT r = ConvertFromScreen(e.mouse.x, e.mouse.y, e.view);
    // The first marked vertex of the first shown object that has one ends both loops; later marks
    // do not move the starting point.
    for (int i = 0, done = 0; i < set.count && !done; ++i) {
        const tObject& o = set.objects[i];
        if (o.Hidden() || o.Disabled()) continue;
        for (int v = 0; v < o.vertices.count; ++v)
            if (o.vertices.items[v].Marked()) {
                r = o.vertices.items[v].position;
                done = 1;
                break;
            }
    }
    const float scale = e.view->scale;
    // In units, not pixels: the limit of 20 that holds in both depth modes.
    float best = 20.0f;
    bool found = false;
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if (o.Hidden() || o.Disabled()) continue;
        for (int f = 0; f < o.faces.count; ++f) {
            const int* c = o.faces.items[f].vertexIndex;
            const tVertexTable& vt = o.vertices;
            if (!(e.viewFlags & VF_SEE_THROUGH) &&
                !IsFaceVisible(vt.items[c[0]].position, vt.items[c[1]].position, vt.items[c[2]].position, e.view))
                continue;
            for (int k = 0; k < 3; ++k) {
                const tNormalVertex& v = vt.items[c[k]];
                // The pixel test comes first in both modes, so no-depth snapping still needs the
                // vertex to be near the pointer on the screen.
                if (v.Marked() || !magnet::VertexHitTest(v.position, e.mouse, *e.view, e.radius)) continue;
                const float d = Dist3D(r, v.position);
                // Because of <=, a later corner at an equal distance replaces the earlier one. The
                // cached search must therefore keep the order of objects, faces and corners to
                // give the same target.
                const bool take = noDepth ? d <= best : d * scale <= best * scale && d * scale <= e.radius;
                if (!take) continue;
                best = d;
                *target = v.position;
                found = true;
            }
        }
    }
    return found;
}

// The Part's edge rule, over every edge of every face on each call.
bool PlainEdgeTarget(const tSnapEvent& e, bool noDepth, tPOINT* target) {
    // Pairs of corner numbers within a face; their order settles which edge wins when two are
    // equally near.
    static const int kEdges[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    const tObjectSet& set = *e.objects;
    const float scale = e.view->scale;
    float best = 1000.0f;
    bool found = false;
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if (o.Hidden() || o.Disabled()) continue;
        for (int f = 0; f < o.faces.count; ++f) {
            const tFace& face = o.faces.items[f];
            const tVertexTable& vt = o.vertices;
            const int* c = face.vertexIndex;
            // Hidden faces are left out for edges, whereas the vertex rule above does not ask
            // whether a face is hidden.
            if (face.Hidden()) continue;
            if (!(e.viewFlags & VF_SEE_THROUGH) &&
                !IsFaceVisible(vt.items[c[0]].position, vt.items[c[1]].position, vt.items[c[2]].position, e.view))
                continue;
            for (const auto& edge : kEdges) {
                const tNormalVertex& a = vt.items[c[edge[0]]];
                const tNormalVertex& b = vt.items[c[edge[1]]];
                // One marked or hidden end rules out the whole edge, so an edge being dragged by
                // its vertex does not attract the cursor.
                if (a.Marked() || a.Hidden() || b.Marked() || b.Hidden()) continue;
                tPOINT p;
                if (!magnet::ProjectPointToEdge(a.position, b.position, e.cursor, *e.view, &p)) continue;
                if (noDepth) {
                    // Both points are flattened onto the view, so depth adds nothing to the
                    // distance.
                    const tPOINT2D p2 = Make2D(p, e.view), r2 = Make2D(e.cursor, e.view);
                    const float d2 = std::hypot(p2.x - r2.x, p2.y - r2.y);
                    // Written as a negated test so that a distance that is not a number is refused
                    // as well.
                    if (!(d2 <= best && d2 * scale <= e.radius)) continue;
                    best = d2;
                } else {
                    // Measured from the cursor point even when a vertex is marked, unlike the
                    // distances of the vertex rule.
                    const float d3 = Dist3D(e.cursor, p);
                    if (!(d3 * scale <= best * scale && d3 * scale <= e.radius)) continue;
                    best = d3;
                }
                *target = p;
                found = true;
            }
        }
    }
    return found;
}

// Random meshes on a coarse lattice (so that equal distances happen), some
// vertices marked, some faces hidden; pointers inside the view, where the
// cells serve, and far outside it, where every entry is read.
TEST_F(SnapTargetTest, CachedSearchMatchesThePlainRule) {
    // The fixed seed repeats the same numbers on each run, so a mismatch can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-1.4f, 2.4f);
    std::uniform_int_distribution<int> pixelX(-300, 900), pixelY(-300, 700), index(0, 29);
    for (int o = 0; o < 3; ++o) {
        tObject object("o", 30, 40);
        for (int v = 0; v < 30; ++v) {
            // Rounding to 0.1 units puts the vertices on a lattice of 10 pixels, where ties are
            // common.
            const float x = std::round(coordinate(random) * 10) / 10, y = std::round(coordinate(random) * 10) / 10;
            object.vertices.items[v].MakeVertex({x, y, (v % 3) * 0.01f}, {0, 0, 1});
            // Marks vertices 5, 16 and 27 of each object.
            if (v % 11 == 5) object.vertices.items[v].Mark();
        }
        for (int f = 0; f < 40; ++f) {
            object.faces.items[f].MakeFace(index(random), index(random), index(random));
            if (f % 13 == 4) object.faces.items[f].Hide();
        }
        objects.AddObject(&object);
    }
    // A long edge across the whole view.
    tObject longEdge = qltest::MakeMeshObject("long", {{-1.4f, -1.2f, 0}, {30, 1.0f, 0}, {-1.4f, 1.4f, 0}});
    longEdge.faces.items[0].Reorient();  // facing the view
    objects.AddObject(&longEdge);
    // Cleared before the events are made, so that the facing of the faces takes part in the
    // comparison.
    view.flags &= ~VF_SEE_THROUGH;
    // Only the third object keeps its marks, so in the first half distances count from its vertex
    // 5.
    objects.objects[0].vertices.UnMarkAll();
    objects.objects[1].vertices.UnMarkAll();
    int vertexHits = 0, edgeHits = 0;
    // With a marked vertex (distances from it), then without (from the pointer).
    for (bool marks : {true, false})
        for (bool noDepth : {false, true})
            for (int trial = 0; trial < 3000; ++trial) {
                // Has an effect in the first such trial only; from then on no vertex is marked and
                // distances count from the pointer.
                if (!marks) objects.objects[2].vertices.UnMarkAll();
                tSnapEvent e = At(pixelX(random), pixelY(random));
                // Wider than the 10 pixel lattice, so several vertices can qualify for one pointer
                // and the choice between them is tested.
                e.radius = 12;
                tPOINT expected{}, actual{};
                bool plain = PlainVertexTarget(e, noDepth, &expected);
                // Whether anything was found is compared first, because the target means something
                // only after a hit.
                ASSERT_EQ(Find(e, Kinds(true, false, noDepth), &actual), plain) << e.mouse.x << "," << e.mouse.y;
                if (plain) {
                    ASSERT_EQ(actual, expected) << e.mouse.x << "," << e.mouse.y;
                    ++vertexHits;
                }
                plain = PlainEdgeTarget(e, noDepth, &expected);
                ASSERT_EQ(Find(e, Kinds(false, true, noDepth), &actual), plain) << e.mouse.x << "," << e.mouse.y;
                if (plain) {
                    ASSERT_EQ(actual, expected) << e.mouse.x << "," << e.mouse.y;
                    ++edgeHits;
                }
            }
    // One build serves all 24000 searches, although the marks, the depth mode and the pointer
    // change between them. Marks therefore have to be read at search time and not from the cache.
    EXPECT_EQ(cache.Builds(), 1);
    // Guards against a run in which both searches agree merely because they find next to nothing.
    EXPECT_GT(vertexHits, 100);
    EXPECT_GT(edgeHits, 100);
    std::printf("%d vertex and %d edge targets compared\n", vertexHits, edgeHits);
}

}  // namespace
