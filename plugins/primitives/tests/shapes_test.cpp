// The six shapes as plain functions: their counts for a table of
// subdivisions, closed and consistently wound surfaces, where the vertices
// lie, the turn for the view, and counts an object cannot hold.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "dravel/math.h"
#include "dravel/view.h"
#include "primitives/logic/shapes.h"

namespace {

using namespace primitives;

constexpr tPOINT kCentre = {1, 2, 3};

// Every directed edge once, and its reverse once: a closed surface whose
// faces all turn the same way.  Every corner names a vertex.
::testing::AssertionResult ClosedAndConsistent(const tObject& o) {
    std::map<std::pair<int, int>, int> edges;
    for (int f = 0; f < o.faces.count; ++f) {
        const int* c = o.faces.items[f].vertexIndex;
        for (int k = 0; k < 3; ++k) {
            if (c[k] < 0 || c[k] >= o.vertices.count) return ::testing::AssertionFailure() << "face " << f;
            ++edges[{c[k], c[(k + 1) % 3]}];
        }
    }
    for (const auto& [edge, n] : edges)
        if (n != 1 || edges.count({edge.second, edge.first}) != 1 || edges.at({edge.second, edge.first}) != 1)
            return ::testing::AssertionFailure() << "edge " << edge.first << "-" << edge.second << " used " << n;
    return ::testing::AssertionSuccess();
}

// The shapes' corner order: seen from outside, every face runs clockwise
// (its right-hand normal points toward the centre point or line given, its
// outward normal GetNormal away from it), as the cube's listed faces do.
void ExpectClockwiseFromOutside(const tObject& o, const std::function<tPOINT(const tPOINT&)>& inside) {
    for (int f = 0; f < o.faces.count; ++f) {
        const int* c = o.faces.items[f].vertexIndex;
        const tPOINT a = o.vertices.items[c[0]].position, b = o.vertices.items[c[1]].position,
                     d = o.vertices.items[c[2]].position;
        const tPOINT mid = (a + b + d) / 3.0f;
        EXPECT_LT(DotProduct(CrossProduct(b - a, d - a), mid - inside(mid)), 0.0f) << "face " << f;
        EXPECT_GT(DotProduct(GetNormal(a, b, d), mid - inside(mid)), 0.0f) << "face " << f;
    }
}

struct CountCase {
    int first, second;
    int vertices, faces;
};

TEST(Shapes, CountsForATableOfSubdivisions) {
    const tObject cube = BuildCube("Cube", kCentre, 0.5f);
    EXPECT_EQ(cube.vertices.count, 8);
    EXPECT_EQ(cube.faces.count, 12);
    EXPECT_TRUE(ClosedAndConsistent(cube));
    for (const CountCase& c : {CountCase{4, 4, 18, 32}, {16, 8, 130, 256}, {6, 5, 26, 48}, {5, 2, 12, 20}}) {
        const tObject o = BuildSphere("s", kCentre, 1, c.first, c.second);
        EXPECT_EQ(o.vertices.count, c.vertices) << c.first << "x" << c.second;
        EXPECT_EQ(o.faces.count, c.faces);
        EXPECT_EQ(SphereCounts(c.first, c.second).vertices, c.vertices);
        EXPECT_TRUE(ClosedAndConsistent(o));
    }
    for (const CountCase& c : {CountCase{16, 1, 50, 96}, {3, 0, 8, 12}, {5, 3, 27, 50}}) {
        const tObject o = BuildCylinder("c", kCentre, 1, c.first, c.second);
        EXPECT_EQ(o.vertices.count, c.vertices) << c.first << "x" << c.second;
        EXPECT_EQ(o.faces.count, c.faces);
        EXPECT_TRUE(ClosedAndConsistent(o));
    }
    for (const CountCase& c : {CountCase{16, 0, 18, 32}, {5, 0, 7, 10}, {3, 0, 5, 6}}) {
        const tObject o = BuildCone("k", kCentre, 1, c.first);
        EXPECT_EQ(o.vertices.count, c.vertices) << c.first;
        EXPECT_EQ(o.faces.count, c.faces);
        EXPECT_TRUE(ClosedAndConsistent(o));
    }
    for (const CountCase& c : {CountCase{8, 16, 128, 256}, {3, 4, 12, 24}}) {
        const tObject o = BuildTorus("t", kCentre, 2, 0.5f, c.first, c.second);
        EXPECT_EQ(o.vertices.count, c.vertices) << c.first << "x" << c.second;
        EXPECT_EQ(o.faces.count, c.faces);
        EXPECT_TRUE(ClosedAndConsistent(o));
    }
    for (const CountCase& c : {CountCase{16, 4, 192, 384}, {4, 0, 16, 32}}) {
        const tObject o = BuildTube("u", kCentre, 1, 0.5f, 2, c.first, c.second);
        EXPECT_EQ(o.vertices.count, c.vertices) << c.first << "x" << c.second;
        EXPECT_EQ(o.faces.count, c.faces);
        EXPECT_TRUE(ClosedAndConsistent(o));
    }
}

TEST(Shapes, CentreRadiiAndFrame) {
    const float r = 1.5f;
    const tObject sphere = BuildSphere("s", kCentre, r, 12, 8);
    for (int i = 0; i < sphere.vertices.count; ++i)
        EXPECT_NEAR(Dist3D(sphere.vertices.items[i].position, kCentre), r, 1e-5f);
    EXPECT_EQ(GetMatrixPosition(sphere.matrix), kCentre);
    EXPECT_EQ(sphere.requireFlags, RQ_REBUILD);
    ExpectClockwiseFromOutside(sphere, [](const tPOINT&) { return kCentre; });

    const tObject cube = BuildCube("Cube", kCentre, 0.5f);
    EXPECT_EQ(cube.vertices.items[0].position, (tPOINT{0.5f, 1.5f, 2.5f}));
    EXPECT_EQ(cube.vertices.items[6].position, (tPOINT{1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(cube.vertices.items[6].normal, (tPOINT{0.547f, 0.547f, 0.547f}));
    ExpectClockwiseFromOutside(cube, [](const tPOINT&) { return kCentre; });

    const tObject cylinder = BuildCylinder("c", kCentre, r, 10, 2);
    const auto axisPoint = [](const tPOINT& p) { return tPOINT{kCentre.x, p.y, kCentre.z}; };
    for (int i = 2; i < cylinder.vertices.count; ++i) {
        const tPOINT p = cylinder.vertices.items[i].position;
        EXPECT_NEAR(Dist3D(p, axisPoint(p)), r, 1e-5f);
        EXPECT_GE(p.y, kCentre.y - r - 1e-5f);
        EXPECT_LE(p.y, kCentre.y + r + 1e-5f);
    }

    // Five base vertices 2 pi / 5 apart; the apex 2r above the centre.
    const tObject cone = BuildCone("k", kCentre, r, 5);
    EXPECT_EQ(cone.vertices.items[1].position, (tPOINT{kCentre.x, kCentre.y + 2 * r, kCentre.z}));
    for (int k = 0; k < 5; ++k) {
        const tPOINT p = cone.vertices.items[2 + k].position - kCentre;
        EXPECT_NEAR(std::atan2(p.z, p.x), std::remainder(2 * M_PI * k / 5, 2 * M_PI), 1e-5);
        EXPECT_NEAR(VectLen(p), r, 1e-5f);
    }

    const tObject torus = BuildTorus("t", kCentre, 2, 0.5f, 8, 12);
    for (int i = 0; i < torus.vertices.count; ++i) {
        const tPOINT p = torus.vertices.items[i].position - kCentre;
        EXPECT_NEAR(std::hypot(std::hypot(p.x, p.z) - 2.0f, p.y), 0.5f, 1e-5f);
        EXPECT_NEAR(VectLen(torus.vertices.items[i].normal), 1.0f, 1e-4f);
        EXPECT_FALSE(torus.vertices.items[i].Marked());
    }
    ExpectClockwiseFromOutside(torus, [](const tPOINT& m) {
        const tPOINT d = m - kCentre;
        const float k = 2.0f / std::hypot(d.x, d.z);
        return tPOINT{kCentre.x + d.x * k, kCentre.y, kCentre.z + d.z * k};
    });

    const tObject tube = BuildTube("u", kCentre, 1.0f, 0.25f, 2, 8, 1);
    for (int i = 0; i < tube.vertices.count; ++i) {
        const tPOINT p = tube.vertices.items[i].position - kCentre;
        EXPECT_NEAR(std::hypot(p.x, p.y), i % 2 ? 1.0f : 0.25f, 1e-5f);
        EXPECT_TRUE(p.z > -1e-5f && p.z < 2 + 1e-5f);
    }
}

TEST(Shapes, TurnedToStandInTheView) {
    tObject torus = BuildTorus("t", kCentre, 2, 0.5f, 8, 12);
    const tObject flat = torus;
    OrientForView(torus, tOrientation::Ring, 101, kCentre, nullptr);  // Top: lies flat
    for (int i = 0; i < torus.vertices.count; ++i)
        EXPECT_EQ(torus.vertices.items[i].position, flat.vertices.items[i].position);
    OrientForView(torus, tOrientation::Ring, 105, kCentre, nullptr);  // Front: about x
    for (int i = 0; i < torus.vertices.count; ++i) {
        const tPOINT p = torus.vertices.items[i].position - kCentre, q = flat.vertices.items[i].position - kCentre;
        EXPECT_NEAR(p.x, q.x, 1e-5f);
        EXPECT_NEAR(std::fabs(p.z), std::fabs(q.y), 1e-5f);
        EXPECT_NEAR(std::fabs(p.y), std::fabs(q.z), 1e-5f);
        EXPECT_FALSE(torus.vertices.items[i].Marked());
    }
    tObject tube = BuildTube("u", kCentre, 1, 0.5f, 2, 8, 0);
    OrientForView(tube, tOrientation::Tube, 103, kCentre, nullptr);  // Left: about y, the axis along x
    const tPOINT end = tube.vertices.items[tube.vertices.count - 1].position - kCentre;
    EXPECT_NEAR(std::fabs(end.x), 2.0f, 1e-4f);
    EXPECT_NEAR(end.y, -0.70710678f, 1e-4f);
    EXPECT_NEAR(std::fabs(end.z), 0.70710678f, 1e-4f);
}

// In each of the six flat views, the cube's faces that pass IsFaceVisible
// are exactly the two on its side toward the viewer (told by where the face
// lies, not by its winding), and their outward normals point at the viewer.
TEST(Shapes, TheCubeShowsEachFlatViewExactlyItsNearFaces) {
    const tObject cube = BuildCube("c", kCentre, 0.5f);
    for (int mode : {VM_TOP, VM_BOTTOM, VM_LEFT, VM_RIGHT, VM_FRONT, VM_BACK}) {
        SCOPED_TRACE(mode);
        const tPOINT toward = ViewDepth(mode);
        int near = 0;
        for (int f = 0; f < cube.faces.count; ++f) {
            const int* c = cube.faces.items[f].vertexIndex;
            const tPOINT a = cube.vertices.items[c[0]].position, b = cube.vertices.items[c[1]].position,
                         d = cube.vertices.items[c[2]].position;
            // A face on the near side has all three corners half a side toward the viewer.
            const bool onNearSide = DotProduct(a - kCentre, toward) > 0.49f &&
                                    DotProduct(b - kCentre, toward) > 0.49f && DotProduct(d - kCentre, toward) > 0.49f;
            near += onNearSide;
            EXPECT_EQ(IsFaceVisible(a, b, d, mode), onNearSide ? 1 : 0) << "face " << f;
            if (onNearSide) {
                EXPECT_GT(DotProduct(GetNormal(a, b, d), toward), 0.99f) << "face " << f;
            }
        }
        EXPECT_EQ(near, 2);
    }
}

// Subdivisions whose counts an object cannot hold are refused before
// anything is made.
TEST(Shapes, CountsBeyondWhatAnObjectHolds) {
    EXPECT_TRUE(SphereCounts(1024, 1024).Fits());
    EXPECT_FALSE(SphereCounts(4096, 4096).Fits()) << "2 more vertices than 16 M";
    EXPECT_FALSE(SphereCounts(4096, 8194).Fits());
    EXPECT_FALSE(SphereCounts(INT_MAX, INT_MAX).Fits());
    EXPECT_FALSE(CylinderCounts(INT_MAX, INT_MAX).Fits());
    EXPECT_FALSE(ConeCounts(INT_MAX).Fits());
    EXPECT_FALSE(TorusCounts(65536, 65536).Fits());
    EXPECT_FALSE(TubeCounts(INT_MAX, INT_MAX).Fits());
    EXPECT_FALSE(TubeCounts(1 << 22, 0).Fits()) << "16 M faces and more";
    EXPECT_TRUE(TubeCounts(1 << 20, 0).Fits());
}

}  // namespace
