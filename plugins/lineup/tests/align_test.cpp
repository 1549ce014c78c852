// The alignments as plain functions: which coordinates each mode sets, the
// box centre, the local frame, the view's directions, and degenerate targets.
#include <cmath>
#include <cstring>

#include "dravel/math.h"
#include "lineup/logic/align.h"
#include "lineup_fixture.h"
#include "sdk/levels.h"
#include "support/tool_fixtures.h"

namespace {

using lineup::tCoords;
using lutest::Near;

// The object is marked in either case; `mark` decides about the vertices alone. Passing false
// gives a set in which nothing qualifies until a test selects or marks vertices itself.
tObjectSet SetOf(std::initializer_list<tPOINT> points, bool mark = true) {
    tObjectSet set;
    tObject o = qltest::MakePointsObject("o", points);
    o.Mark();
    for (int k = 0; k < o.vertices.count; ++k)
        if (mark) o.vertices.items[k].Mark();
    o.UpdateBox();
    set.AddObject(&o);
    return set;
}

// The cases pair the screen modes with opposite views, such as left and right, and the local modes
// with views that must not matter. The last one, the view plane mode in a 3D view, has no scene
// axis to offer and expects no coordinate at all.
TEST(AlignCoords, AxisTableByModeAndView) {
    struct {
        int mode;
        int view;
        tCoords want;
    } cases[] = {
        {EM_HORIZONTAL, VM_FRONT, {true, false, false}}, {EM_VIEW_PLANE, VM_FRONT, {true, true, false}},
        {EM_DEPTH, VM_BACK, {false, false, true}},       {EM_HORIZONTAL, VM_TOP, {true, false, false}},
        {EM_VERTICAL, VM_BOTTOM, {false, false, true}},  {EM_VIEW_PLANE, VM_TOP, {true, false, true}},
        {EM_DEPTH, VM_TOP, {false, true, false}},        {EM_HORIZONTAL, VM_LEFT, {false, false, true}},
        {EM_VERTICAL, VM_RIGHT, {false, true, false}},   {EM_VIEW_PLANE, VM_LEFT, {false, true, true}},
        {EM_DEPTH, VM_RIGHT, {true, false, false}},      {EM_LOCAL_X, VM_3D, {true, false, false}},
        {EM_LOCAL_Y, VM_TOP, {false, true, false}},      {EM_LOCAL_Z, VM_FRONT, {false, false, true}},
        {EM_VIEW_PLANE, VM_3D, {false, false, false}},
    };
    for (const auto& c : cases) {
        // Mode and view are printed with each failure, since the line number is the same for all
        // cases.
        const tCoords got = lineup::AxisCoords(c.mode, c.view);
        EXPECT_EQ(got.x, c.want.x) << c.mode << " " << c.view;
        EXPECT_EQ(got.y, c.want.y) << c.mode << " " << c.view;
        EXPECT_EQ(got.z, c.want.z) << c.mode << " " << c.view;
    }
}

TEST(AlignToAxis, SetsTheChosenCoordinatesToTheCentreOfTheQualifyingVertices) {
    // The first three points span x 0 to 2, y -2 to 4 and z 0 to 3, so the centre is (1, 1, 1.5).
    // Had the fourth counted, x would be centred on 4.5.
    tObjectSet set = SetOf({{0, 0, 0}, {2, 4, 1}, {1, -2, 3}, {9, 9, 9}});
    set.objects[0].vertices.items[3].UnMark();  // not qualifying: left alone and outside the centre
    EXPECT_EQ(lineup::AlignToAxis(set, {true, false, false}, {}), 1);
    const tNormalVertex* v = set.objects[0].vertices.items;
    EXPECT_TRUE(Near({1, 0, 0}, v[0].position));
    EXPECT_TRUE(Near({1, 4, 1}, v[1].position));
    EXPECT_TRUE(Near({1, -2, 3}, v[2].position));
    EXPECT_TRUE(Near({9, 9, 9}, v[3].position));
    EXPECT_EQ(set.objects[0].requireFlags, RQ_UPDATE | RQ_REFRESH);
    // The centre is computed afresh: x is 1 throughout by now, and y still spans -2 to 4, which
    // gives 1. z is not chosen and keeps its value.
    lineup::AlignToAxis(set, {true, true, false}, {});
    EXPECT_TRUE(Near({1, 1, 1}, v[1].position));
}

// Checks that the two vertex states are kept apart: the vertices are selected but not marked, so
// they count in selected mode alone.
TEST(AlignToAxis, SelectedModeAndObjectsNotWorkedOn) {
    tObjectSet set = SetOf({{0, 0, 0}, {2, 0, 0}}, false);
    set.objects[0].vertices.items[0].Select();
    set.objects[0].vertices.items[1].Select();
    EXPECT_EQ(lineup::AlignToAxis(set, {true, false, false}, {}), 0);  // nothing marked
    EXPECT_EQ(lineup::AlignToAxis(set, {true, false, false}, {true, false}), 1);
    EXPECT_TRUE(Near({1, 0, 0}, set.objects[0].vertices.items[0].position));
    set.objects[0].UnMark();
    // Moved off the common value on purpose. If the unmarked object were still worked on, x would
    // become 0.5 here.
    set.objects[0].vertices.items[0].position = {0, 0, 0};
    EXPECT_EQ(lineup::AlignToAxis(set, {true, false, false}, {true, false}), 0);
    EXPECT_TRUE(Near({0, 0, 0}, set.objects[0].vertices.items[0].position));
}

TEST(AlignToAxis, LocalModeWorksInTheObjectsFrame) {
    tObjectSet set = SetOf({{0, 0, 0}, {0, 2, 1}, {1, 4, -1}});
    // The local z axis is the scene's -y axis.
    tMATRIX& m = set.objects[0].matrix;
    SetRotationMatrix(m, {1, 0, 0}, static_cast<float>(M_PI / 2));
    // The offset puts the frame's origin away from the scene's, so the test also notices a shift
    // applied in one direction but not in the other.
    SetMatrixPosition(m, {0.5f, 0.25f, 0});
    const tMATRIX before = m;
    // Local z is 0.25 - y, so the three vertices have 0.25, -1.75 and -3.75. The centre -1.75
    // leads back to y = 2 in the scene, while the scene's x and z stay as they were.
    lineup::AlignToAxis(set, lineup::AxisCoords(EM_LOCAL_Z, VM_FRONT), {false, true});
    const tNormalVertex* v = set.objects[0].vertices.items;
    EXPECT_TRUE(Near({0, 2, 0}, v[0].position));
    EXPECT_TRUE(Near({0, 2, 1}, v[1].position));
    EXPECT_TRUE(Near({1, 2, -1}, v[2].position));
    EXPECT_EQ(std::memcmp(&before, &m, sizeof m), 0);  // the frame itself stays
}

// The line runs along x = y in the plane z = 0. The nearest point to (2, 0, 0) is (1, 1, 0), and
// (0, 0, 3) falls on the line's start, the origin.
TEST(AlignToLine, OntoTheLineOrAlongOneLocalAxis) {
    const tPOINT a = {0, 0, 0}, b = {1, 1, 0};
    tObjectSet set = SetOf({{2, 0, 0}, {0, 0, 3}});
    lineup::AlignToLine(set, a, b, lineup::PickCoords(EM_VIEW_PLANE), {});
    EXPECT_TRUE(Near({1, 1, 0}, set.objects[0].vertices.items[0].position));
    EXPECT_TRUE(Near({0, 0, 0}, set.objects[0].vertices.items[1].position));

    tObjectSet only = SetOf({{2, 0, 0}});
    // The projection is again (1, 1, 0), but y alone is taken from it, so the vertex ends beside
    // the line.
    lineup::AlignToLine(only, a, b, lineup::PickCoords(EM_LOCAL_Y), {false, true});
    EXPECT_TRUE(Near({2, 1, 0}, only.objects[0].vertices.items[0].position));  // only y moved
}

// One vertex starts above the plane and one below. Both must reach it, so the direction gives a
// line to travel along and not a single sense. As it runs along z, x and y stay, and z becomes x +
// y: 0.5 and 2.
TEST(AlignToPlane, AlongTheDirectionOntoThePlane) {
    tObjectSet set = SetOf({{0.3f, 0.2f, 5}, {1, 1, -2}});
    const tPOINT p0 = {0, 0, 0}, p1 = {1, 0, 1}, p2 = {0, 1, 1};  // z = x + y
    lineup::AlignToPlane(set, p0, p1, p2, {0, 0, 1}, {true, true, true}, {});
    EXPECT_TRUE(Near({0.3f, 0.2f, 0.5f}, set.objects[0].vertices.items[0].position));
    EXPECT_TRUE(Near({1, 1, 2}, set.objects[0].vertices.items[1].position));
}

// Covers the three targets without a solution: a line through two equal points, a plane through
// three points in a row, and a direction that lies in the plane.
TEST(AlignDegenerate, NoSolutionLeavesTheVertexWhereItIs) {
    tObjectSet set = SetOf({{0.3f, 0.2f, 5}});
    const tPOINT v = set.objects[0].vertices.items[0].position;
    lineup::AlignToLine(set, {1, 1, 1}, {1, 1, 1}, {true, true, true}, {});
    EXPECT_TRUE(Near(v, set.objects[0].vertices.items[0].position));
    lineup::AlignToPlane(set, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 1}, {true, true, true}, {});  // collinear
    lineup::AlignToPlane(set, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {true, true, true}, {});  // parallel
    EXPECT_TRUE(Near(v, set.objects[0].vertices.items[0].position));
    // States outright that no NaN or infinity has been written, without relying on how Near treats
    // such values.
    EXPECT_TRUE(std::isfinite(set.objects[0].vertices.items[0].position.x));
}

TEST(AlignToView, FlattensOntoThePlaneThroughTheCentreAndKeepsAFlatGroup) {
    tObjectSet set = SetOf({{0, 0, 1}, {1, 0, 3}, {0, 1, 2}});
    lineup::AlignToView(set, {0, 0, 1}, {0, 1, 0}, {});
    // z spans 1 to 3, so the plane through the box centre lies at z = 2.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(set.objects[0].vertices.items[k].position.z, 2.0f, 1e-5f);
    EXPECT_TRUE(Near({1, 0, 2}, set.objects[0].vertices.items[1].position));
    const tObjectSet flat = set;
    // A flat group has its centre in its own plane, so a second run has nowhere to move it.
    // Without that, repeated clicks would let the group drift.
    lineup::AlignToView(set, {0, 0, 1}, {0, 1, 0}, {});
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(Near(flat.objects[0].vertices.items[k].position, set.objects[0].vertices.items[k].position, 1e-6f));
}

TEST(ViewDirections, ViewAxesInPlaneViewsAndTheCameraInCameraViews) {
    // Opposite views have opposite depths. Front and back share their up direction, while top and
    // bottom have opposite ones along z.
    const struct {
        int mode;
        tPOINT depth;
        tPOINT up;
    } cases[] = {
        {VM_FRONT, {0, 0, 1}, {0, 1, 0}},   {VM_BACK, {0, 0, -1}, {0, 1, 0}}, {VM_TOP, {0, 1, 0}, {0, 0, -1}},
        {VM_BOTTOM, {0, -1, 0}, {0, 0, 1}}, {VM_LEFT, {-1, 0, 0}, {0, 1, 0}}, {VM_RIGHT, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        const qlmViewDescriptor v = qltest::MakeView(c.mode);
        tPOINT d, u;
        ASSERT_TRUE(lineup::ViewDirections(v, &d, &u)) << c.mode;
        EXPECT_TRUE(Near(c.depth, d)) << c.mode;
        EXPECT_TRUE(Near(c.up, u)) << c.mode;
    }
    qlmViewDescriptor user = qltest::UserView();
    user.engineState.cameraFrom = {3, 0, 0};  // engine axes: x mirrored
    user.engineState.cameraAt = {0, 0, 0};
    // After mirroring, the depth is (-1, 0, 0) and the up vector (-1, 1, 0). Their dot product is
    // 1, and taking that part away leaves (0, 1, 0).
    user.engineState.cameraUp = {1, 1, 0};  // tilted: only its part across the view counts
    tPOINT d, u;
    ASSERT_TRUE(lineup::ViewDirections(user, &d, &u));
    EXPECT_TRUE(Near({-1, 0, 0}, d));
    EXPECT_TRUE(Near({0, 1, 0}, u));
    // Mirrored, this is three times the depth direction, so the subtraction leaves a zero vector
    // and the function must report failure.
    user.engineState.cameraUp = {3, 0, 0};  // along the view: no up
    EXPECT_FALSE(lineup::ViewDirections(user, &d, &u));
}

}  // namespace
