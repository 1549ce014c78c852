// Points on faces and edges (ray hits, corner weights, the edge point under a
// view point) and the vertex-to-corner table with its edge lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "dravel/face_geometry.h"
#include "dravel/mesh_topology.h"
#include "dravel/view.h"

namespace {

// Checks the geometry calls on triangles and edges by their return value, 1 for an answer and 0
// for a refusal, and by the point or weights they write. Each test first takes a case with a known
// answer, then inputs that have none, such as collinear corners. The last test fills a vertex and
// a face table, builds the corner table from both and looks up edges in it. No state passes
// between tests.
bool Finite(const tPOINT& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

TEST(FaceGeometry, LineMeetsThePlaneOrSaysItCannot) {
    const tPOINT p0 = {0, 0, 2}, p1 = {4, 0, 2}, p2 = {0, 4, 2};
    tPOINT hit;
    // The second point leads away from the plane z = 2, yet a hit is expected: the whole line
    // counts, not just the part ahead of the first point.
    ASSERT_EQ(ProjectLineToPlane({1, 1, 0}, {1, 1, -1}, p0, p1, p2, &hit), 1);
    EXPECT_FLOAT_EQ(hit.x, 1);
    EXPECT_FLOAT_EQ(hit.y, 1);
    EXPECT_FLOAT_EQ(hit.z, 2);
    const tPOINT nan = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
    struct {
        const char* what;
        tPOINT a, b, q0, q1, q2;
    } refusals[] = {
        {"a equals b", {1, 1, 0}, {1, 1, 0}, p0, p1, p2},
        {"line along the plane", {0, 0, 2}, {1, 0, 2}, p0, p1, p2},
        {"collinear corners", {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 1, 0}, {2, 2, 0}},
        {"one corner three times", {0, 0, 0}, {0, 0, 1}, p0, p0, p0},
        {"not a number", nan, {0, 0, 1}, p0, p1, p2},
    };
    for (const auto& r : refusals) {
        // A refusal may write to the output here, but must leave it finite; the reset keeps one
        // case from affecting the next.
        hit = {7, 7, 7};
        EXPECT_EQ(ProjectLineToPlane(r.a, r.b, r.q0, r.q1, r.q2, &hit), 0) << r.what;
        EXPECT_TRUE(Finite(hit)) << r.what;
    }
}

TEST(FaceGeometry, CornerWeightsRebuildThePointInsideOnly) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-5, 5), w(0.05f, 1);
    for (int i = 0; i < 200; ++i) {
        const tPOINT p0 = {u(rng), u(rng), u(rng)}, p1 = {u(rng), u(rng), u(rng)}, p2 = {u(rng), u(rng), u(rng)};
        float k[3] = {w(rng), w(rng), w(rng)};
        const float sum = k[0] + k[1] + k[2];
        // Dividing by the sum makes the weights add up to 1. Each was at least 0.05 before, so the
        // point lies strictly inside the triangle.
        for (float& x : k) x /= sum;
        const tPOINT p = p0 * k[0] + p1 * k[1] + p2 * k[2];
        float got[3];
        if (VectLen(GetNormal(p0, p1, p2)) == 0) continue;
        ASSERT_EQ(GetWeightCoefficients(p, p0, p1, p2, got), 1);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], k[c], 2e-3f);
    }
    float got[3] = {9, 9, 9};
    const tPOINT a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0};
    // The weights here would be -1, 1 and 1; the negative one puts the point outside.
    EXPECT_EQ(GetWeightCoefficients({1, 1, 0}, a, b, c, got), 0) << "outside";
    EXPECT_EQ(GetWeightCoefficients({0.5f, 0, 0}, a, b, {2, 0, 0}, got), 0) << "no area";
    EXPECT_EQ(GetWeightCoefficients({0, 0, 0}, a, a, a, got), 0) << "one point";
    EXPECT_EQ(got[0], 9.0f) << "nothing written on refusal";
    ASSERT_EQ(GetWeightCoefficients({0, 0, 0}, a, b, c, got), 1) << "a corner is inside";
    EXPECT_FLOAT_EQ(got[0], 1);
}

TEST(FaceGeometry, EdgePointUnderAViewPoint) {
    qlmViewDescriptor front;
    InitViewDescriptor(&front, VM_FRONT, "Front");
    tPOINT q;
    // The edge runs into the depth as well: the foot is found on the screen.
    ASSERT_EQ(ProjectPointToEdge({0, 0, 0}, {4, 0, 8}, {1, 3, 0}, &front, &q), 1);
    // On the screen the edge runs from (0,0) to (4,0), so the foot of (1,3) is a quarter along and
    // the depth is 8 / 4 = 2. A perpendicular in space would give x = 0.2 instead.
    EXPECT_FLOAT_EQ(q.x, 1);
    EXPECT_FLOAT_EQ(q.z, 2);
    struct {
        const char* what;
        tPOINT a, b, p;
    } refusals[] = {
        {"zero length", {1, 1, 1}, {1, 1, 1}, {1, 1, 0}},
        {"edge along the depth", {1, 1, 0}, {1, 1, 5}, {1, 1, 0}},
        {"foot beyond an end", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
        {"foot on an end", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& r : refusals) EXPECT_EQ(ProjectPointToEdge(r.a, r.b, r.p, &front, &q), 0) << r.what;
    EXPECT_EQ(ProjectPointToEdge({0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}, nullptr, &q), 0) << "no view";
}

TEST(VertexCorners, CornersByVertexInFaceOrderAndTheFacesOfAnEdge) {
    tVertexTable vertices;
    vertices.Init(5, 0);
    tFaceTable faces;
    faces.AddFace(0, 1, 2);
    faces.AddFace(2, 1, 3);
    faces.AddFace(1, 1, 2);  // two corners on vertex 1: on no edge
    faces.AddFace(4, 9, 1);  // a corner outside the table is left out
    const tVertexCorners corners(vertices, faces);
    EXPECT_EQ(corners.Uses(1), 5);
    // A corner's number is three times its face plus its place in it: vertex 1 is the last corner
    // of face 3, so 3 * 3 + 2 = 11. Face 2 counts twice, as 6 and 7.
    EXPECT_EQ(std::vector<int>(corners.Begin(1), corners.End(1)), (std::vector<int>{1, 4, 6, 7, 11}));
    EXPECT_EQ(corners.Uses(0), 1);
    EXPECT_EQ(corners.Uses(9), 0);
    EXPECT_EQ(corners.Uses(-1), 0);
    EXPECT_EQ(FacesOnEdge(corners, faces, 1, 2), (std::vector<int>{0, 1}));
    EXPECT_EQ(FacesOnEdge(corners, faces, 2, 1), (std::vector<int>{0, 1}));
    // Face 3 is still found by its two valid corners, though its corner on vertex 9 is left out.
    EXPECT_EQ(FacesOnEdge(corners, faces, 1, 4), (std::vector<int>{3}));
    EXPECT_TRUE(FacesOnEdge(corners, faces, 0, 3).empty());
    EXPECT_TRUE(FacesOnEdge(corners, faces, 1, 1).empty());
    EXPECT_TRUE(HasThreeCorners(faces.items[0], vertices));
    EXPECT_FALSE(HasThreeCorners(faces.items[2], vertices));
    EXPECT_FALSE(HasThreeCorners(faces.items[3], vertices));
}

}  // namespace
