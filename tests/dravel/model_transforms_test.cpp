// tObject's vertex transforms (rotate, scale, mirror, normal rotation), face
// centres, the renumbering for vertex removal and the saved object flags.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "dravel/global.h"
#include "dravel/objectset.h"
#include "dravel/view.h"

namespace {

// As floats these angles are rounded, so turned coordinates come out close to 0 and 1 rather than
// exact. The rotation results are therefore compared through ExpectNear.
constexpr float kHalfPi = static_cast<float>(M_PI / 2);
constexpr float kPi = static_cast<float>(M_PI);

// Compares by component with an absolute tolerance of 1e-5, which suits the small coordinates used
// here. The expected point comes first.
void ExpectNear(const tPOINT& want, const tPOINT& got) {
    EXPECT_NEAR(want.x, got.x, 1e-5f);
    EXPECT_NEAR(want.y, got.y, 1e-5f);
    EXPECT_NEAR(want.z, got.z, 1e-5f);
}

// The argument is a copy, so normalizing it in place leaves the caller's vector unchanged.
tPOINT Unit(tPOINT v) {
    NormalizeVector(v);
    return v;
}

// One object with two vertices: vertex 0 is transformed (it carries the
// states `flags`), vertex 1 carries no state and must never move.
struct TransformCase {
    const char* name;
    tPOINT position, normal;
    DWORD flags;
    tPOINT axisCentre;  // the global centre point Axis during the call
    // The operation under test, called once the object and Axis are set up. The lambdas capture
    // the test's local vectors by reference, so a case must not outlive that test.
    std::function<void(tObject&)> apply;
    // The result for vertex 0. Vertex 1 is checked against the starting position and normal
    // instead.
    tPOINT wantPosition, wantNormal;
};

qlmViewDescriptor FrontCamera() {
    qlmViewDescriptor v;
    InitViewDescriptor(&v, VM_FRONT, "Front");
    // The eye minus the target is (0, 0, 10), so a positive quarter turn about the view direction
    // takes +x to +y, as a turn about z does.
    v.engineState.cameraFrom = {3, 4, 10};
    v.engineState.cameraAt = {3, 4, 0};  // looking along -z: the axis is +z
    return v;
}

TEST(ObjectTransforms, EachOperationAgainstItsFormula) {
    static const qlmViewDescriptor front = FrontCamera();
    const tPOINT z = {0, 0, 1}, y = {0, 1, 0}, x = {1, 0, 0};
    // The digits in the names of the centres are their coordinates.
    const tPOINT c11 = {1, 1, 0}, c10 = {1, 0, 0}, c01 = {0, 1, 0}, c234 = {2, 3, 4};
    // The component of a unit vector with three equal parts. Its length of 1 matters in the scale
    // cases, where the normal's length is kept.
    const float r3 = 1 / std::sqrt(3.0f);
    // The two integers after the angle, the factors or the mirror switches choose marked and
    // selected vertices. Worked case, scaling (2, 2, 2) by (2, 3, 4) about (2, 3, 4): the offset
    // (0, -1, -2) becomes (0, -3, -8), which gives (2, 0, -4). Where a case passes a centre, Axis
    // holds a different point, or the default zero, and must be ignored.
    const TransformCase cases[] = {
        // Rotate: p' = c + R(axis, angle)(p - c), n' = R n.
        {"rotate about z through the origin",
         {1, 0, 0},
         {1, 0, 0},
         EF_MARKED,
         {},
         [&](tObject& o) { o.Rotate(nullptr, kHalfPi, 1, 0, &z, nullptr); },
         {0, 1, 0},
         {0, 1, 0}},
        {"rotate about z through a centre",
         {2, 1, 0},
         {1, 0, 0},
         EF_MARKED,
         {},
         [&](tObject& o) { o.Rotate(nullptr, kHalfPi, 1, 0, &z, &c11); },
         {1, 2, 0},
         {0, 1, 0}},
        // The axis comes before the centre: a half turn about y through
        // (1, 0, 0) takes (2, 0, 0) to (0, 0, 0); with the two swapped the
        // point would lie on the axis and stay.
        {"rotate takes the axis before the centre",
         {2, 0, 0},
         {0, 0, 1},
         EF_MARKED,
         {},
         [&](tObject& o) { o.Rotate(nullptr, kPi, 1, 0, &y, &c10); },
         {0, 0, 0},
         {0, 0, -1}},
        {"rotate with a long axis",
         {1, 0, 0},
         {1, 0, 0},
         EF_MARKED,
         {},
         [&](tObject& o) {
             // Five times the unit axis must give the same turn, so the axis length may not scale
             // the result.
             const tPOINT longZ = {0, 0, 5};
             o.Rotate(nullptr, kHalfPi, 1, 0, &longZ, nullptr);
         },
         {0, 1, 0},
         {0, 1, 0}},
        {"rotate without axis turns about the view direction",
         {4, 4, 0},
         {1, 0, 0},
         EF_MARKED,
         {},
         [&](tObject& o) {
             const tPOINT c = {3, 4, 0};
             // The offset from the centre is (1, 0, 0) and turns to (0, 1, 0), so the vertex ends
             // at (3, 5, 0). The view is the one source of an axis in this call.
             o.Rotate(&front, kHalfPi, 1, 0, nullptr, &c);
         },
         {3, 5, 0},
         {0, 1, 0}},
        {"rotate without axis and view does nothing",
         {1, 0, 0},
         {1, 0, 0},
         EF_MARKED,
         {},
         [&](tObject& o) { o.Rotate(nullptr, kHalfPi, 1, 0, nullptr, nullptr); },
         {1, 0, 0},
         {1, 0, 0}},
        {"rotate in selected mode skips a marked vertex",
         {1, 0, 0},
         {1, 0, 0},
         EF_MARKED,
         {},
         [&](tObject& o) { o.Rotate(nullptr, kHalfPi, 0, 1, &z, nullptr); },
         {1, 0, 0},
         {1, 0, 0}},
        {"rotate in selected mode turns a selected vertex",
         {0, 0, 1},
         {0, 0, 1},
         EF_SELECTED,
         {},
         [&](tObject& o) { o.Rotate(nullptr, kHalfPi, 0, 1, &x, nullptr); },
         {0, -1, 0},
         {0, -1, 0}},
        // RotateNormal: the position stays, the normal turns; the centre plays no part.
        {"rotate normal",
         {5, 6, 7},
         {1, 0, 0},
         EF_MARKED,
         {},
         [&](tObject& o) { o.RotateNormal(nullptr, kHalfPi, 1, 0, &z, &c234); },
         {5, 6, 7},
         {0, 1, 0}},
        {"rotate normal about the view direction",
         {5, 6, 7},
         {0, 2, 0},
         EF_MARKED,
         {},
         [&](tObject& o) { o.RotateNormal(&front, kHalfPi, 1, 0, nullptr, nullptr); },
         {5, 6, 7},
         {-2, 0, 0}},
        // Scale: p' = c + (p - c) * f per axis; n' = n / f per axis with n's length.
        {"scale about Axis",
         {2, 2, 2},
         {r3, r3, r3},
         EF_MARKED,
         {1, 1, 1},
         [&](tObject& o) { o.Scale(2, 3, 4, 1, 0); },
         {3, 4, 5},
         Unit({0.5f, 1 / 3.0f, 0.25f})},
        {"scale about a given centre",
         {2, 2, 2},
         {0, 0, 2},
         EF_MARKED,
         {9, 9, 9},
         [&](tObject& o) { o.Scale(2, 3, 4, 1, 0, &c234); },
         {2, 0, -4},
         {0, 0, 2}},
        {"scale by a zero factor keeps the normal",
         {2, 2, 2},
         {r3, r3, r3},
         EF_MARKED,
         {0, 0, 0},
         [&](tObject& o) { o.Scale(0, 1, 1, 1, 0); },
         {0, 2, 2},
         {r3, r3, r3}},
        {"scale by -1 flips the normal",
         {2, 3, 4},
         {0.6f, 0.8f, 0},
         EF_MARKED,
         {0, 0, 0},
         [&](tObject& o) { o.Scale(-1, 1, 1, 1, 0); },
         {-2, 3, 4},
         {-0.6f, 0.8f, 0}},
        {"scale skips a vertex that does not qualify",
         {2, 2, 2},
         {0, 0, 1},
         EF_SELECTED,
         {0, 0, 0},
         [&](tObject& o) { o.Scale(2, 2, 2, 1, 0); },
         {2, 2, 2},
         {0, 0, 1}},
        // Mirror: the switched components reflect through the centre, normals flip.
        {"mirror x about Axis",
         {3, 2, 1},
         {1, 2, 3},
         EF_MARKED,
         {1, 0, 0},
         [&](tObject& o) { o.Mirror(1, 0, 0, 1, 0); },
         {-1, 2, 1},
         {-1, 2, 3}},
        {"mirror all three about a centre",
         {3, 2, 1},
         {1, 2, 3},
         EF_MARKED,
         {7, 7, 7},
         [&](tObject& o) { o.Mirror(1, 1, 1, 1, 0, &c01); },
         {-3, 0, -1},
         {-1, -2, -3}},
        {"mirror without axes does nothing",
         {3, 2, 1},
         {1, 2, 3},
         EF_MARKED,
         {1, 0, 0},
         [&](tObject& o) { o.Mirror(0, 0, 0, 1, 0); },
         {3, 2, 1},
         {1, 2, 3}},
    };
    // Axis is global and each case overwrites it, so its value is kept for the tests that follow.
    // The loop uses no fatal checks, so a failed expectation does not skip the restore at the end.
    const tPOINT savedAxis = Axis;
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        tObject o("T", 2, 0);
        // Both vertices start with the same position and normal, so the states alone decide which
        // of them moves.
        o.vertices.items[0].MakeVertex(c.position, c.normal);
        o.vertices.items[0].flags = c.flags;
        o.vertices.items[1].MakeVertex(c.position, c.normal);
        // The frame sits away from the origin. An operation that mixed it into the vertex
        // positions would miss the expected values, and one that moved it fails the check below.
        SetMatrixPosition(o.matrix, {7, 8, 9});
        // Cleared so that any work flag raised by the operation shows up afterwards.
        o.requireFlags = RQ_NONE;
        Axis = c.axisCentre;
        c.apply(o);
        ExpectNear(c.wantPosition, o.vertices.items[0].position);
        ExpectNear(c.wantNormal, o.vertices.items[0].normal);
        // The other vertex, the frame and the work flags stay.
        EXPECT_EQ(o.vertices.items[1].position, c.position);
        // An untouched vertex goes through no arithmetic, so exact equality is right here, unlike
        // for vertex 0.
        EXPECT_EQ(o.vertices.items[1].normal, c.normal);
        EXPECT_EQ(GetMatrixPosition(o.matrix), (tPOINT{7, 8, 9}));
        EXPECT_EQ(o.requireFlags, RQ_NONE);
    }
    Axis = savedAxis;
}

// Reflecting about the origin only changes signs, which floats do without rounding, so two passes
// must give back equal values. About another centre the subtraction could round, and this exact
// check would not be justified.
TEST(ObjectTransforms, MirrorTwiceAboutTheOriginRestoresExactly) {
    tObject o("M", 3, 0);
    const tPOINT p[3] = {{0.1f, -2.7f, 3.3f}, {1e-3f, 5.5f, -0.25f}, {-7.125f, 0.3f, 0.7f}};
    for (int i = 0; i < 3; ++i) {
        o.vertices.items[i].MakeVertex(p[i], Unit(p[i]));
        o.vertices.items[i].Mark();
    }
    const tObject before = o;
    const tPOINT origin = {0, 0, 0};
    // The y switch is off, so y must come through both passes untouched while x and z flip twice.
    o.Mirror(1, 0, 1, 1, 0, &origin);
    o.Mirror(1, 0, 1, 1, 0, &origin);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(o.vertices.items[i].position, before.vertices.items[i].position);
        EXPECT_EQ(o.vertices.items[i].normal, before.vertices.items[i].normal);
    }
}

TEST(ObjectTransforms, VertexFormsSwitchPositionsAndNormals) {
    tNormalVertex v;
    v.MakeVertex({2, 0, 0}, {0, 2, 0});
    const tPOINT z = {0, 0, 1}, c = {1, 0, 0};
    // In the vertex form the two integers choose position and normal, not marked and selected. The
    // offset (1, 0, 0) from c turns to (0, 1, 0), giving (1, 1, 0), and the normal stays exactly
    // as it was.
    v.Rotate(kHalfPi, 1, 0, z, &c);
    ExpectNear({1, 1, 0}, v.position);
    EXPECT_EQ(v.normal, (tPOINT{0, 2, 0}));
    // Now the normal turns alone, from (0, 2, 0) to (-2, 0, 0). It is a direction, so the centre
    // does not shift it, and its length of 2 is kept.
    v.Rotate(kHalfPi, 0, 1, z, &c);
    ExpectNear({1, 1, 0}, v.position);
    ExpectNear({-2, 0, 0}, v.normal);
    // The offset from c is (0, 1, 0) and triples, which gives (1, 3, 0).
    v.Scale(3, 3, 3, 1, 0, &c);
    ExpectNear({1, 3, 0}, v.position);
    ExpectNear({-2, 0, 0}, v.normal);
    // RotateNormal asks the vertex's states.
    v.RotateNormal(kHalfPi, 1, 0, z);
    ExpectNear({-2, 0, 0}, v.normal);
    // The call above found no state and did nothing. Once marked, the same call takes the normal
    // from (-2, 0, 0) to (0, -2, 0).
    v.Mark();
    v.RotateNormal(kHalfPi, 1, 0, z);
    ExpectNear({0, -2, 0}, v.normal);
    ExpectNear({1, 3, 0}, v.position);
}

// Face 0 averages to (3/3, 6/3, 0) = (1, 2, 0), and face 1 to (3/3, 6/3, 9/3) = (1, 2, 3). The
// corner coordinates are multiples of 3, so the means are whole numbers.
TEST(ObjectGeometry, FaceCentreIsTheMeanOfItsCorners) {
    tObject o("F", 4, 3);
    o.vertices.items[0].position = {0, 0, 0};
    o.vertices.items[1].position = {3, 0, 0};
    o.vertices.items[2].position = {0, 6, 0};
    o.vertices.items[3].position = {0, 0, 9};
    o.faces.items[0].MakeFace(0, 1, 2);
    o.faces.items[1].MakeFace(1, 2, 3);
    o.faces.items[2].MakeFace(0, 1, 4);  // a corner outside the table
    ExpectNear({1, 2, 0}, o.GetFaceCenterPoint(0));
    ExpectNear({1, 2, 3}, o.GetFaceCenterPoint(1));
    // A corner or face index out of range gives the zero point and no partial mean. The indices -1
    // and 3 lie just outside the table of three faces.
    EXPECT_EQ(o.GetFaceCenterPoint(2), (tPOINT{0, 0, 0}));
    EXPECT_EQ(o.GetFaceCenterPoint(-1), (tPOINT{0, 0, 0}));
    EXPECT_EQ(o.GetFaceCenterPoint(3), (tPOINT{0, 0, 0}));
}

// The import clean-up: mark every vertex, unmark the used ones, slide the
// corners over the marked ones, delete those.
TEST(ObjectGeometry, SlideThenDeleteRemovesUnusedVerticesKeepingFaces) {
    tObject o("U", 7, 3);
    // The positions (i, i * i) are all different, so a position identifies its vertex after the
    // indices have changed.
    for (int i = 0; i < 7; ++i) o.vertices.items[i].MakeVertex({float(i), float(i * i), 0}, {0, 0, 1});
    o.faces.items[0].MakeFace(1, 3, 4);
    o.faces.items[1].MakeFace(4, 3, 6);
    o.faces.items[2].MakeFace(6, 1, 9);  // 9 lies outside the table and stays 9
    tPOINT before[3][3];
    // Positions are saved before the renumbering, since the old indices mean nothing afterwards.
    // Face 2 is left out because its corner 9 has no vertex to read.
    for (int f = 0; f < 2; ++f)
        for (int c = 0; c < 3; ++c) before[f][c] = o.vertices.items[o.faces.items[f].vertexIndex[c]].position;

    o.vertices.MarkAll();
    // After this loop a mark means unused. The Valid test keeps corner 9 from indexing past the
    // seven vertices.
    for (int f = 0; f < 3; ++f)
        for (int vi : o.faces.items[f].vertexIndex)
            if (o.vertices.Valid(vi)) o.vertices.items[vi].UnMark();
    // With 0, 2 and 5 going, the kept vertices 1, 3, 4 and 6 become 0, 1, 2 and 3. Sliding must
    // come first because it works out these shifts from the marks, which disappear along with the
    // deleted vertices.
    EXPECT_EQ(o.faces.SlideIndexes(o.vertices, 1, 0, 0, 0), 8);  // every corner inside the table
    EXPECT_EQ(o.vertices.DeleteVertices(1, 0, 0, 0), 3);         // 0, 2, 5
    o.vertices.UnMarkAll();

    ASSERT_EQ(o.vertices.count, 4);
    for (int f = 0; f < 2; ++f)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(o.vertices.items[o.faces.items[f].vertexIndex[c]].position, before[f][c]);
    // Face 2 goes from (6, 1, 9) to (3, 0, 9).
    EXPECT_EQ(o.faces.items[2].vertexIndex[0], 3);
    EXPECT_EQ(o.faces.items[2].vertexIndex[1], 0);
    EXPECT_EQ(o.faces.items[2].vertexIndex[2], 9);
    // Nothing to remove: nothing moves.
    EXPECT_EQ(o.faces.SlideIndexes(o.vertices, 1, 0, 0, 0), 0);
    EXPECT_EQ(o.vertices.DeleteVertices(1, 0, 0, 0), 0);
}

TEST(ObjectGeometry, DeleteVerticesTakesAnyOfTheSwitchedStates) {
    tVertexTable t;
    t.Init(5, 0);
    // The x coordinate stores the original index, so the checks below can tell which vertices
    // survived and in what order.
    for (int i = 0; i < 5; ++i) t.items[i].position = {float(i), 0, 0};
    t.items[1].Hide();
    t.items[2].Disable();
    t.items[4].Select();
    // The switches name selected and hidden, and one of them is enough. Vertices 1 and 4 go, while
    // vertex 2 is merely disabled and stays along with 0 and 3.
    EXPECT_EQ(t.DeleteVertices(0, 1, 0, 1), 2);
    ASSERT_EQ(t.count, 3);
    EXPECT_EQ(t.items[0].position.x, 0);
    EXPECT_EQ(t.items[1].position.x, 2);
    EXPECT_EQ(t.items[2].position.x, 3);
}

}  // namespace
