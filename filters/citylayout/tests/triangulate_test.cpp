// Ear clipping of city polygons in the top view (x across, z down).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "citylayout/triangulate.h"
#include "dravel/math.h"
#include "dravel/object.h"

namespace {

using Pts = std::vector<std::array<float, 2>>;

// An object whose vertex i lies at point i (x, z), on a gentle slope.
tObject Plan(const Pts& pts) {
    tObject o("Plan", int(pts.size()), 0);
    for (size_t i = 0; i < pts.size(); ++i)
        o.vertices.items[i].MakeVertex({pts[i][0], 0.01f * pts[i][0], pts[i][1]}, {0, 1, 0});
    return o;
}

std::vector<int> Range(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
}

double Cross(const tPOINT& a, const tPOINT& b, const tPOINT& c) {
    return double(b.x - a.x) * (c.z - a.z) - double(b.z - a.z) * (c.x - a.x);
}

double PolygonArea(const Pts& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& u = p[i];
        const auto& v = p[(i + 1) % p.size()];
        a += double(u[0]) * v[1] - double(v[0]) * u[1];
    }
    return std::fabs(a) / 2;
}

bool InsidePolygon(const Pts& p, double x, double z) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i][1] > z) != (p[j][1] > z) &&
            x < (p[j][0] - p[i][0]) * (z - p[i][1]) / (double(p[j][1]) - p[i][1]) + p[i][0])
            in = !in;
    return in;
}

// The faces cover the polygon's area exactly once: their areas add up to the
// polygon's, all turn the same way, and sample points inside the polygon lie
// in exactly one face, points outside in none.
void ExpectCoverage(const Pts& pts, const tObject& o) {
    ASSERT_EQ(o.faces.count, int(pts.size()) - 2);
    double sum = 0;
    int sign = 0;
    for (int f = 0; f < o.faces.count; ++f) {
        const int* k = o.faces.items[f].vertexIndex;
        const double c =
            Cross(o.vertices.items[k[0]].position, o.vertices.items[k[1]].position, o.vertices.items[k[2]].position);
        ASSERT_NE(c, 0.0);
        const int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        EXPECT_EQ(s, sign) << "face " << f << " turned over";
        sum += std::fabs(c) / 2;
    }
    const double whole = PolygonArea(pts);
    EXPECT_NEAR(sum, whole, 1e-4 * whole);
    std::mt19937 rng(7);
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (const auto& p : pts)
        for (int a = 0; a < 2; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
    std::uniform_real_distribution<double> ux(lo[0], hi[0]), uz(lo[1], hi[1]);
    for (int s = 0; s < 400; ++s) {
        const double x = ux(rng), z = uz(rng);
        int covering = 0;
        for (int f = 0; f < o.faces.count; ++f) {
            const int* k = o.faces.items[f].vertexIndex;
            const tPOINT pt{float(x), 0, float(z)};
            const double c0 = Cross(o.vertices.items[k[0]].position, o.vertices.items[k[1]].position, pt);
            const double c1 = Cross(o.vertices.items[k[1]].position, o.vertices.items[k[2]].position, pt);
            const double c2 = Cross(o.vertices.items[k[2]].position, o.vertices.items[k[0]].position, pt);
            if ((c0 > 0 && c1 > 0 && c2 > 0) || (c0 < 0 && c1 < 0 && c2 < 0)) ++covering;
        }
        EXPECT_EQ(covering, InsidePolygon(pts, x, z) ? 1 : 0) << x << ", " << z;
    }
}

TEST(CityTriangulation, ConvexQuadGivesTwoFacesSharingTheFirstEarsCorner) {
    const Pts quad = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    tObject o = Plan(quad);
    EXPECT_EQ(citylayout::TriangulatePolygon(Range(4), o), 2);
    ExpectCoverage(quad, o);
    EXPECT_EQ(o.faces.items[0].vertexIndex[0], o.faces.items[1].vertexIndex[0]);
}

// Seen from the Top view every face faces up (+y, toward that view's
// viewer), whichever way round the file lists the corners.
TEST(CityTriangulation, FacesFaceUpForEitherCornerOrder) {
    const struct {
        const char* name;
        Pts corners;
    } cases[] = {
        {"convex quad", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
        {"notched square", {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}},
        {"triangle", {{0, 0}, {0, 3}, {5, 1}}},
    };
    for (const auto& c : cases) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (reversed ? ", reversed" : ""));
            Pts pts = c.corners;
            if (reversed) std::reverse(pts.begin(), pts.end());
            tObject o = Plan(pts);
            const int n = int(pts.size());
            ASSERT_EQ(citylayout::TriangulatePolygon(Range(n), o), n - 2);
            for (int f = 0; f < o.faces.count; ++f) {
                const int* k = o.faces.items[f].vertexIndex;
                const tPOINT normal = GetNormal(o.vertices.items[k[0]].position, o.vertices.items[k[1]].position,
                                                o.vertices.items[k[2]].position);
                EXPECT_GT(normal.y, 0.99f) << "face " << f;
            }
        }
    }
}

TEST(CityTriangulation, RepeatedCornersCountOnce) {
    // Vertices 1 and 2 lie at one place: (0, 1, 1, 3) and (0, 1, 2, 3) are triangles.
    tObject o = Plan({{0, 0}, {4, 0}, {4, 0}, {0, 3}});
    EXPECT_EQ(citylayout::TriangulatePolygon({0, 1, 1, 3}, o), 1);
    EXPECT_EQ(citylayout::TriangulatePolygon({0, 1, 2, 3}, o), 1);
    ASSERT_EQ(o.faces.count, 2);
    // The face uses the three distinct places.
    for (int f = 0; f < 2; ++f) {
        const int* k = o.faces.items[f].vertexIndex;
        EXPECT_NE(
            Cross(o.vertices.items[k[0]].position, o.vertices.items[k[1]].position, o.vertices.items[k[2]].position),
            0.0);
    }
}

TEST(CityTriangulation, FewerThanThreeDistinctCornersAddNothing) {
    tObject o = Plan({{0, 0}, {1, 0}, {0, 0}});
    const std::vector<std::vector<int>> polygons = {{}, {0}, {0, 1}, {0, 1, 2}, {0, 0, 0}, {1, 1, 0, 2}, {0, 9, 1}};
    for (const auto& p : polygons) EXPECT_EQ(citylayout::TriangulatePolygon(p, o), 0);
    EXPECT_EQ(o.faces.count, 0);
}

TEST(CityTriangulation, ReflexCornerIsNotBridged) {
    // A square with a deep notch at (2, 1): no face may cross the notch.
    const Pts notch = {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}};
    tObject o = Plan(notch);
    EXPECT_EQ(citylayout::TriangulatePolygon(Range(5), o), 3);
    ExpectCoverage(notch, o);
}

TEST(CityTriangulation, CornersOfSixDegreesOrLessAreNeverCutOff) {
    // The spike at vertex 3 has a corner angle of about 4 degrees: every face
    // is cut at another corner, and the polygon is still covered.
    const Pts spike = {{0, 0}, {4, 0}, {4, 2}, {2, 60}, {0, 2}};
    tObject o = Plan(spike);
    EXPECT_EQ(citylayout::TriangulatePolygon(Range(5), o), 3);
    for (int f = 0; f < o.faces.count; ++f) EXPECT_NE(o.faces.items[f].vertexIndex[1], 3) << f;
    ExpectCoverage(spike, o);
}

TEST(CityTriangulation, PolygonThatCannotBeClippedAddsOnlyWhatWasCut) {
    // A thin four-pointed star: its convex corners are spikes of under 2
    // degrees, its other corners reflex, so no ear is found at all.
    Pts star;
    for (int i = 0; i < 8; ++i) {
        const double a = M_PI / 4 * i;
        const float r = i % 2 ? 2.0f : 100.0f;
        star.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
    }
    tObject o = Plan(star);
    EXPECT_EQ(citylayout::TriangulatePolygon(Range(8), o), 0);
    EXPECT_EQ(o.faces.count, 0);
    // Faces cut before the clipping stops stay, and are whole faces.
    tObject q = Plan({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    q.faces.AddFace(0, 1, 2);
    EXPECT_EQ(citylayout::TriangulatePolygon(Range(4), q), 2);
    EXPECT_EQ(q.faces.count, 3);
}

TEST(CityTriangulation, AnyCornerCount) {
    // A circle of 3000 corners, beyond any fixed table of corners.
    Pts circle;
    for (int i = 0; i < 3000; ++i) {
        const double a = 2 * M_PI * i / 3000;
        circle.push_back({float(100 * std::cos(a)), float(100 * std::sin(a))});
    }
    tObject o = Plan(circle);
    EXPECT_EQ(citylayout::TriangulatePolygon(Range(3000), o), 2998);
    ExpectCoverage(circle, o);
}

TEST(CityTriangulation, RandomStarPolygonsAreCoveredExactlyOnce) {
    std::mt19937 rng(2026);
    std::uniform_real_distribution<float> radius(0.3f, 1.0f), unit(0.0f, 1.0f);
    int complete = 0;
    for (int round = 0; round < 150; ++round) {
        const int n = 4 + round % 17;
        // Corners in angular order around the origin, gaps below a half turn:
        // the origin sees the whole boundary, so the polygon is simple.
        Pts pts;
        for (int i = 0; i < n; ++i) {
            const float a = (float(i) + 0.8f * unit(rng)) / float(n) * 2 * float(M_PI);
            const float r = radius(rng);
            pts.push_back({r * std::cos(a) * 50, r * std::sin(a) * 50});
        }
        if (round % 2) std::reverse(pts.begin(), pts.end());
        tObject o = Plan(pts);
        SCOPED_TRACE(round);
        const int added = citylayout::TriangulatePolygon(Range(n), o);
        // Spikes of 6 degrees or less may stop the clipping early.
        EXPECT_EQ(added, o.faces.count);
        if (added == n - 2) {
            ExpectCoverage(pts, o);
            ++complete;
        }
    }
    EXPECT_GE(complete, 140);
}

}  // namespace
