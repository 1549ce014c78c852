// Splines as rings in a view: the corner angle, the winding fix, the ear
// test and the cut that polygon filling and triangulation are built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "dravel/splines.h"
#include "dravel/view.h"

namespace {

constexpr int kViewTypes[] = {VM_TOP, VM_BOTTOM, VM_LEFT, VM_RIGHT, VM_FRONT, VM_BACK};

qlmViewDescriptor View(int mode) {
    qlmViewDescriptor v;
    InitViewDescriptor(&v, mode, "V");
    return v;
}

// A scene point that the view shows at (x, y) in its pixel directions (x
// right, y down the screen), at some depth (which no ring test may depend on).
// Rings are counter-clockwise in those coordinates (a positive area below),
// which the eye sees clockwise: the sense in which a face turns to the viewer.
tPOINT Seen(float x, float y, int mode, float depth = 0.0f) { return Make3DDepth({x, y}, depth, mode); }

// A closed spline through the points (x right, y down as seen in the view).
tVertReference* Ring(tSplines& s, const std::vector<std::array<float, 2>>& pts, int mode) {
    tVertReference* r = s.CreateNewSpline();
    r->closed = 1;
    float depth = 0.5f;
    for (const auto& p : pts) r->AddVertex(Seen(p[0], p[1], mode, depth += 1.25f));
    return r;
}

std::vector<tPOINT> Points(const tVertReference* r) {
    std::vector<tPOINT> out;
    for (const tSplineNode* n = r->first; n; n = n->next) out.push_back(n->vertex->position);
    return out;
}

// Twice the signed area in the view's pixel directions (x right, y down):
// positive for a ring the eye sees clockwise.
double SeenArea(const std::vector<tPOINT>& p, int mode) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const tPOINT2D u = Make2D(p[i], mode), v = Make2D(p[(i + 1) % p.size()], mode);
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return a;
}

TEST(Rings, AngleIsTheCornerAngleInTheViewPlane) {
    const qlmViewDescriptor top = View(VM_TOP);
    struct {
        tPOINT a, b, c;
        float want;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}, float(M_PI / 2)},
        {{1, 0, 0}, {0, 0, 0}, {-2, 0, 0}, float(M_PI)},
        {{1, 0, 0}, {0, 0, 0}, {3, 0, 0}, 0.0f},
        {{1, 0, 0}, {0, 0, 0}, {1, 0, 1}, float(M_PI / 4)},
        // Height (the top view's depth) plays no part.
        {{1, 5, 0}, {0, -2, 0}, {0, 7, 1}, float(M_PI / 2)},
        // A ray without length in the plane gives 0.
        {{0, 3, 0}, {0, 0, 0}, {1, 0, 0}, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Angle(c.a, c.b, c.c, &top), c.want, 1e-6f);
        EXPECT_NEAR(Angle(c.c.x, c.c.y, c.c.z, c.b.x, c.b.y, c.b.z, c.a.x, c.a.y, c.a.z, &top), c.want, 1e-6f);
    }
    // NULL is the Front view: x and y span the plane.
    EXPECT_NEAR(Angle({1, 0, 5}, {0, 0, 0}, {0, 1, -5}, nullptr), float(M_PI / 2), 1e-6f);
}

TEST(Rings, UnClockWiseLeavesEveryRingCounterClockwiseAsSeen) {
    const std::vector<std::array<float, 2>> ccw = {{0, 0}, {3, 0}, {3, 2}, {1, 3}, {0, 2}};
    std::vector<std::array<float, 2>> cw(ccw.rbegin(), ccw.rend());
    for (int mode : kViewTypes) {
        SCOPED_TRACE(mode);
        const qlmViewDescriptor view = View(mode);
        tSplines s;
        tVertReference* a = Ring(s, ccw, mode);
        tVertReference* b = Ring(s, cw, mode);
        const std::vector<tPOINT> before = Points(a);
        EXPECT_EQ(tSplines::UnClockWiseSpline(a, &view), 0);
        EXPECT_EQ(Points(a), before);
        EXPECT_EQ(tSplines::UnClockWiseSpline(b, &view), 1);
        EXPECT_GT(SeenArea(Points(b), mode), 0);
        // A face of three consecutive corners of a convex part faces the viewer.
        const std::vector<tPOINT> p = Points(b);
        EXPECT_EQ(IsFaceVisible(p[0], p[1], p[2], &view), 1);
        EXPECT_GT(DotProduct(GetNormal(p[0], p[1], p[2]), ViewDepth(mode)), 0.0f);
    }
    // No area, no change; NULL rings are refused.
    tSplines s;
    tVertReference* flat = Ring(s, {{0, 0}, {1, 0}, {2, 0}}, VM_TOP);
    const qlmViewDescriptor top = View(VM_TOP);
    EXPECT_EQ(tSplines::UnClockWiseSpline(flat, &top), 0);
    EXPECT_EQ(tSplines::UnClockWiseSpline(nullptr, &top), 0);
    // NULL view: the Front view.
    tVertReference* front = Ring(s, cw, VM_FRONT);
    EXPECT_EQ(tSplines::UnClockWiseSpline(front, nullptr), 1);
}

TEST(Rings, EarTestByCorner) {
    struct Case {
        const char* name;
        std::vector<std::array<float, 2>> ring;  // counter-clockwise in pixels
        std::vector<int> ear;                    // expected result for a = node i - 1, b = node i
    };
    const Case cases[] = {
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, {1, 1, 1}},
        // A square with a notch: the notch (2, 1) is reflex, and the triangles
        // at (0, 0) and (4, 0) hold it.
        {"notched square", {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}, {0, 0, 1, 0, 1}},
        // (2, 2) lies on an edge of the triangles at (0, 0) and (4, 0).
        {"point on an edge", {{0, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}, {0, 0, 1, 0, 1}},
        // A straight corner has no area to cut, and the triangle at (4, 4)
        // has the straight corner on its edge.
        {"collinear corner", {{0, 0}, {2, 0}, {4, 0}, {4, 4}}, {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int mode : kViewTypes) {
            SCOPED_TRACE(mode);
            const qlmViewDescriptor view = View(mode);
            tSplines s;
            tVertReference* r = Ring(s, c.ring, mode);
            std::vector<tSplineNode*> nodes;
            for (tSplineNode* n = r->first; n; n = n->next) nodes.push_back(n);
            const size_t n = nodes.size();
            for (size_t i = 0; i < n; ++i) EXPECT_EQ(r->CanExcludeSecond(nodes[(i + n - 1) % n], &view), c.ear[i]) << i;
            // Reversed (clockwise), the triangle's corners all turn the wrong way.
            if (c.ring.size() == 3) {
                r->Reorient();
                for (tSplineNode* a = r->first; a; a = a->next) EXPECT_EQ(r->CanExcludeSecond(a, &view), 0);
            }
        }
    }
    tSplines s;
    tVertReference* two = Ring(s, {{0, 0}, {1, 0}}, VM_TOP);
    const qlmViewDescriptor top = View(VM_TOP);
    EXPECT_EQ(two->CanExcludeSecond(two->first, &top), 0);
    EXPECT_EQ(two->CanExcludeSecond(nullptr, &top), 0);
}

TEST(Rings, ExcludeSecondCutsTheNextNodeAroundTheRing) {
    tSplines s;
    tVertReference* r = Ring(s, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, VM_TOP);
    r->Indexate();
    tSplineNode* last = r->GetLastNode();
    EXPECT_EQ(r->RingNext(last), r->first);
    // From the last node the cut takes the head.
    tSplineNode* next = r->ExcludeSecond(last);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->index, 1);
    EXPECT_EQ(r->first->index, 1);
    EXPECT_EQ(r->Count(), 3);
    // From the head the second node goes.
    next = r->ExcludeSecond(r->first);
    EXPECT_EQ(next->index, 3);
    EXPECT_EQ(r->Count(), 2);
    tSplineNode stranger;
    EXPECT_EQ(r->ExcludeSecond(&stranger), nullptr);
    EXPECT_EQ(r->ExcludeSecond(nullptr), nullptr);
    r->ExcludeSecond(r->first);
    ASSERT_EQ(r->Count(), 1);
    EXPECT_EQ(r->ExcludeSecond(r->first), nullptr);  // a single node stays
}

// Ear clipping as the fill and triangulation tools do it: try at most n
// corners for each face, an ear when the angle exceeds `minAngle` and the
// ear test passes.
std::vector<std::array<int, 3>> Clip(tVertReference* ring, const qlmViewDescriptor* view, float minAngle) {
    ring->Indexate();
    const int n = ring->Count();
    std::vector<std::array<int, 3>> faces;
    tSplineNode* a = ring->first;
    for (int i = 0; i + 2 < n; ++i) {
        bool cut = false;
        for (int tries = 0; tries < n && !cut; ++tries) {
            tSplineNode* b = ring->RingNext(a);
            tSplineNode* c = ring->RingNext(b);
            if (Angle(a->vertex->position, b->vertex->position, c->vertex->position, view) > minAngle &&
                ring->CanExcludeSecond(a, view)) {
                faces.push_back({a->index, b->index, c->index});
                ring->ExcludeSecond(a);
                cut = true;
            } else {
                a = ring->RingNext(a);
            }
        }
        if (!cut) break;
    }
    return faces;
}

void ExpectTiling(const std::vector<tPOINT>& corners, const std::vector<std::array<int, 3>>& faces, int mode) {
    const qlmViewDescriptor view = View(mode);
    ASSERT_EQ(faces.size(), corners.size() - 2);
    double sum = 0;
    for (const auto& f : faces) {
        const std::vector<tPOINT> t = {corners[f[0]], corners[f[1]], corners[f[2]]};
        const double area = SeenArea(t, mode);
        EXPECT_GT(area, 0);  // no face turned over, none across a reflex part
        EXPECT_EQ(IsFaceVisible(t[0], t[1], t[2], &view), 1);
        EXPECT_GT(DotProduct(GetNormal(t[0], t[1], t[2]), ViewDepth(mode)), 0.0f);
        sum += area;
    }
    const double whole = SeenArea(corners, mode);
    EXPECT_NEAR(sum, whole, 1e-4 * std::fabs(whole));
}

TEST(Rings, EarClippingTilesConvexAndNotchedPolygons) {
    const float sixDegrees = float(M_PI) * 0.033333335f;
    for (int mode : kViewTypes) {
        SCOPED_TRACE(mode);
        const qlmViewDescriptor view = View(mode);
        tSplines s;
        // A convex quad: two faces sharing the first ear's corner a.
        tVertReference* quad = Ring(s, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, mode);
        const std::vector<tPOINT> qp = Points(quad);
        const auto qf = Clip(quad, &view, sixDegrees);
        ASSERT_EQ(qf.size(), 2u);
        EXPECT_EQ(qf[0], (std::array<int, 3>{0, 1, 2}));
        EXPECT_EQ(qf[1], (std::array<int, 3>{0, 2, 3}));
        ExpectTiling(qp, qf, mode);
        // The notched square, given clockwise and put right first.
        tVertReference* notch = Ring(s, {{0, 4}, {2, 1}, {4, 4}, {4, 0}, {0, 0}}, mode);
        EXPECT_EQ(tSplines::UnClockWiseSpline(notch, &view), 1);
        const std::vector<tPOINT> np = Points(notch);
        ExpectTiling(np, Clip(notch, &view, sixDegrees), mode);
    }
}

TEST(Rings, EarClippingTilesRandomStarPolygons) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> radius(0.3f, 1.0f), unit(0.0f, 1.0f);
    for (int round = 0; round < 200; ++round) {
        const int mode = kViewTypes[round % 6];
        const qlmViewDescriptor view = View(mode);
        const int n = 4 + round % 11;
        // Corners in angular order around the origin with gaps below a half
        // turn: the origin sees the whole boundary, so the polygon is simple.
        std::vector<std::array<float, 2>> pts;
        for (int i = 0; i < n; ++i) {
            const float a = (float(i) + 0.8f * unit(rng)) / float(n) * 2 * float(M_PI);
            const float r = radius(rng);
            pts.push_back({r * std::cos(a) * 10, r * std::sin(a) * 10});
        }
        if (round % 2) std::reverse(pts.begin(), pts.end());
        tSplines s;
        tVertReference* ring = Ring(s, pts, mode);
        tSplines::UnClockWiseSpline(ring, &view);
        const std::vector<tPOINT> corners = Points(ring);
        SCOPED_TRACE(round);
        ExpectTiling(corners, Clip(ring, &view, 0.0f), mode);
    }
}

}  // namespace
