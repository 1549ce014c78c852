// Break at the vertex, face and edge levels: the routines on their own (new
// tables, corner redirection, insertion points, texture coordinates, facing,
// degenerate input) and the tool through the built plug-in (picking by the
// view's hover, the points bar, refusals, messages, exact undo).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "dravel/math.h"
#include "dravel/mesh_topology.h"
#include "dravel/state.h"
#include "reshaper/logic/break_tool.h"
#include "reshaper_fixture.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/tool_fixtures.h"

namespace {

using qltest::Left;
using rstest::Near;

// The tests compare whole prompt strings with these two, so they have to match the tool's wording
// letter for letter.
constexpr const char* kNothing = "Nothing to break";
constexpr const char* kMultiple = "Can not apply this method on multiple edges, sorry. Try one by one.";

// Every corner's texture coordinates are its vertex's (x, y), so that any
// split of a flat mesh can be checked against the positions.
void MapByPosition(tObject& o) {
    for (int f = 0; f < o.faces.count; ++f)
        for (int c = 0; c < 3; ++c) {
            // Corners index the vertex table unchecked here, so call this only once every vertex
            // and face is in place and valid.
            const tPOINT& p = o.vertices.items[o.faces.items[f].vertexIndex[c]].position;
            o.faces.items[f].u[c] = p.x;
            o.faces.items[f].v[c] = p.y;
        }
}

// The checks every break result passes: corners in the table and distinct,
// finite positions, texture coordinates that follow the positions, and (for
// a flat mesh wound counter-clockwise seen from +z, so facing -z) every face
// still facing -z.
void ExpectSoundFlatMesh(const tObject& o) {
    for (int i = 0; i < o.vertices.count; ++i) {
        const tNormalVertex& v = o.vertices.items[i];
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z))
            << "vertex " << i;
        EXPECT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.normal.y) && std::isfinite(v.normal.z))
            << "normal " << i;
    }
    for (int f = 0; f < o.faces.count; ++f) {
        const tFace& face = o.faces.items[f];
        const int* c = face.vertexIndex;
        // An assertion rather than an expectation, because the lines below use these corners as
        // indices. It leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(o.vertices.Valid(c[0]) && o.vertices.Valid(c[1]) && o.vertices.Valid(c[2])) << "face " << f;
        EXPECT_TRUE(c[0] != c[1] && c[1] != c[2] && c[2] != c[0]) << "face " << f;
        for (int k = 0; k < 3; ++k) {
            const tPOINT& p = o.vertices.items[c[k]].position;
            // A piece that kept the old face's coordinates at a new corner would fail here, since
            // the mapping ties u and v to x and y.
            EXPECT_NEAR(face.u[k], p.x, 1e-5f) << "face " << f << " corner " << k;
            EXPECT_NEAR(face.v[k], p.y, 1e-5f) << "face " << f << " corner " << k;
        }
        const tPOINT n = GetNormal(o.vertices.items[c[0]].position, o.vertices.items[c[1]].position,
                                   o.vertices.items[c[2]].position);
        // Swapping two corners of a piece would turn its normal to +z, so this catches a split
        // that loses the winding.
        EXPECT_LT(n.z, -0.99f) << "face " << f;
    }
}

// Four triangles around vertex 0 at the origin.
tObject MakeFan() {
    // The centre is used by four corners and each rim vertex by two, which gives the tests
    // different numbers of copies to count.
    tObject o = rstest::MakePoints("fan", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
    o.faces.AddFace(0, 1, 2);
    o.faces.AddFace(0, 2, 3);
    o.faces.AddFace(0, 3, 4);
    o.faces.AddFace(0, 4, 1);
    MapByPosition(o);
    return o;
}

// The unit square: (0, 1, 2) and (0, 2, 3) share the diagonal 0-2.
tObject MakeSquare(const char* name = "square") {
    // Vertices 0 and 2 have two corners each, vertices 1 and 3 only one, so only the ends of the
    // diagonal can be split at vertex level.
    tObject o = rstest::MakePoints(name, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    o.faces.AddFace(0, 1, 2);
    o.faces.AddFace(0, 2, 3);
    // Values set on face 1 alone, so that a test can see whether the pieces of a broken face
    // inherit them.
    o.faces.items[1].materialIndex = 4;
    o.faces.items[1].extra = 17;
    MapByPosition(o);
    return o;
}

// ---- the routines on their own ----

TEST(BreakVertices, ASharedVertexBecomesOnePerCornerInFaceOrder) {
    tObject o = MakeFan();
    o.vertices.items[0].Mark();
    o.vertices.items[1].Select();  // used by faces 0 and 3
    o.vertices.items[2].Mark();
    o.vertices.items[2].Hide();  // hidden: not picked
    ASSERT_TRUE(reshaper::BreakVertices(o, {1, 1}));
    // Five vertices, three copies for the four corners of vertex 0 and one for the two corners of
    // vertex 1 make 9. Vertex 2 has two corners as well, but adds none because it is hidden.
    ASSERT_EQ(o.vertices.count, 9);
    EXPECT_EQ(o.faces.count, 4);
    // Vertex 0's copies first (5, 6, 7 to faces 1, 2, 3), then vertex 1's (8 to face 3).
    const int expected[4][3] = {{0, 1, 2}, {5, 2, 3}, {6, 3, 4}, {7, 4, 8}};
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(o.faces.items[f].vertexIndex[c], expected[f][c]) << f << " " << c;
    for (int i : {5, 6, 7}) EXPECT_TRUE(Near({0, 0, 0}, o.vertices.items[i].position));
    EXPECT_TRUE(Near({1, 0, 0}, o.vertices.items[8].position));
    // The loop includes vertex 2, which was marked but not picked: a successful break clears the
    // marks of the whole table, not just those of the split vertices.
    for (int i = 0; i < o.vertices.count; ++i) {
        EXPECT_FALSE(o.vertices.items[i].Marked()) << i;
        EXPECT_FALSE(o.vertices.items[i].Selected()) << i;
    }
    EXPECT_TRUE(o.vertices.items[2].Hidden());
    EXPECT_EQ(o.requireFlags, RQ_REBUILD);
    ExpectSoundFlatMesh(o);
}

TEST(BreakVertices, NothingToSplitLeavesTheTables) {
    tObject o = MakeSquare();
    o.vertices.items[1].Select();  // one corner only
    o.vertices.items[3].Mark();    // one corner only
    // Copied after the marks are set, so that the comparisons below show only what the break
    // itself did.
    const tObject before = o;
    EXPECT_FALSE(reshaper::BreakVertices(o, {1, 1}));
    EXPECT_EQ(o.vertices.count, 4);
    // Unchanged flags mean that no rebuild is requested when no corner was redirected.
    EXPECT_EQ(o.requireFlags, before.requireFlags);
    for (int f = 0; f < 2; ++f)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(o.faces.items[f].vertexIndex[c], before.faces.items[f].vertexIndex[c]);
    // The picked vertices end up marked and unselected all the same.
    EXPECT_TRUE(o.vertices.items[1].Marked());
    EXPECT_FALSE(o.vertices.items[1].Selected());
}

TEST(BreakVertices, EveryVertexOfALargeGridIsSplitInOnePass) {
    // n x n quads, two triangles each: every inner vertex is used six times.
    const int n = 60;
    tObject o = rstest::MakePoints("grid", {});
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) o.vertices.AddVertex(tPOINT{float(x), float(y), 0}, tPOINT{0, 0, 1});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int a = y * (n + 1) + x;
            // A row holds n + 1 = 61 vertices, so for a = 0 the quad's corners are 0, 1, 62 and
            // 61. Both triangles run counter-clockwise, as ExpectSoundFlatMesh requires.
            o.faces.AddFace(a, a + 1, a + n + 2);
            o.faces.AddFace(a, a + n + 2, a + n + 1);
        }
    MapByPosition(o);
    o.vertices.MarkAll();
    ASSERT_TRUE(reshaper::BreakVertices(o, {1, 0}));
    // Afterwards no vertex is shared: one vertex per corner.
    EXPECT_EQ(o.vertices.count, 3 * o.faces.count);
    std::vector<int> uses(static_cast<size_t>(o.vertices.count), 0);
    for (int f = 0; f < o.faces.count; ++f)
        for (int c = 0; c < 3; ++c) ++uses[static_cast<size_t>(o.faces.items[f].vertexIndex[c])];
    // Stops at the first wrong count instead of reporting thousands of them.
    for (int u : uses) ASSERT_EQ(u, 1);
    ExpectSoundFlatMesh(o);
}

TEST(BreakFaces, TheFaceKeepsItsIndexAndTwoFacesAreAppended) {
    tObject o = MakeSquare();
    o.vertices.items[2].normal = {0, 0, 3};  // the new normal is the weighted one, made unit
    o.faces.items[1].Select();
    // The pick {0, 1} takes selected faces only, and the result is the number of faces broken.
    ASSERT_EQ(reshaper::BreakFaces(o, {0, 1}, nullptr), 1);
    ASSERT_EQ(o.vertices.count, 5);
    ASSERT_EQ(o.faces.count, 4);
    const float third = 0.333333f;
    // Face 1 has its corners at (0, 0), (1, 1) and (0, 1), so its centre is about (0.333, 0.667).
    EXPECT_TRUE(Near({third * 1 + third * 0, third * 1 + third * 1, 0}, o.vertices.items[4].position));
    // Vertex 2's normal of length 3 makes the weighted sum longer than 1, so a length of 1 here
    // shows that the sum was normalised.
    EXPECT_TRUE(Near({0, 0, 1}, o.vertices.items[4].normal));
    // Each piece takes one side of the old face in its old direction and ends in the new vertex 4,
    // which keeps the facing. The first piece replaces face 1 and the others go to the end, at 2
    // and 3.
    const int expected[3][3] = {{0, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    const int at[3] = {1, 2, 3};
    for (int k = 0; k < 3; ++k) {
        const tFace& f = o.faces.items[at[k]];
        for (int c = 0; c < 3; ++c) EXPECT_EQ(f.vertexIndex[c], expected[k][c]);
        EXPECT_EQ(f.materialIndex, 4);
        EXPECT_EQ(f.extra, 17u);
        EXPECT_TRUE(f.Marked());
        EXPECT_FALSE(f.Selected());
    }
    EXPECT_EQ(o.faces.items[0].vertexIndex[1], 1);  // untouched
    EXPECT_EQ(o.requireFlags, RQ_REBUILD);
    ExpectSoundFlatMesh(o);
}

TEST(BreakFaces, TheRayPlacesTheVertexUnderTheCursor) {
    tObject o = MakeSquare();
    o.faces.items[0].Mark();
    o.faces.items[1].Mark();
    // The point (0.8, 0.1) lies below the diagonal, so the ray runs through face 0 and passes
    // beside face 1.
    const reshaper::tRay ray = reshaper::CursorRay({0.8f, 0.1f, 0}, VM_FRONT);
    EXPECT_TRUE(Near({0.8f, 0.1f, -1}, ray.b));
    // New vertices are appended in face order, so vertex 4 belongs to face 0 and vertex 5 to face
    // 1.
    ASSERT_EQ(reshaper::BreakFaces(o, {1, 0}, &ray), 2);
    EXPECT_TRUE(Near({0.8f, 0.1f, 0}, o.vertices.items[4].position));
    // The ray misses face 1: its vertex falls back to the centre.
    EXPECT_TRUE(Near({0.333333f, 0.666666f, 0}, o.vertices.items[5].position));
    ExpectSoundFlatMesh(o);
}

TEST(BreakFaces, CursorRaysRunAlongEachViewsDepth) {
    const tPOINT c = {1, 2, 3};
    // The ray's second point is one unit lower than the cursor on the axis the view looks along: x
    // for the side views, y for Top and z for Back. The User view has no such axis, so both points
    // coincide.
    EXPECT_TRUE(Near({0, 2, 3}, reshaper::CursorRay(c, VM_LEFT).b));
    EXPECT_TRUE(Near({0, 2, 3}, reshaper::CursorRay(c, VM_RIGHT).b));
    EXPECT_TRUE(Near({1, 1, 3}, reshaper::CursorRay(c, VM_TOP).b));
    EXPECT_TRUE(Near({1, 2, 2}, reshaper::CursorRay(c, VM_BACK).b));
    EXPECT_TRUE(Near(c, reshaper::CursorRay(c, VM_USER).b));
    // With no depth the ray meets nothing and the centre serves.
    tObject o = MakeSquare();
    o.faces.items[0].Mark();
    // The cursor lies inside face 0, so a result at the centre comes from the ray having no length
    // and not from a miss.
    const reshaper::tRay flat = reshaper::CursorRay({0.9f, 0.05f, 0}, VM_3D);
    ASSERT_EQ(reshaper::BreakFaces(o, {1, 0}, &flat), 1);
    EXPECT_TRUE(Near({0.666666f, 0.333333f, 0}, o.vertices.items[4].position));
}

TEST(BreakFaces, DegenerateFacesAreLeftAsTheyAre) {
    // Vertices 0 and 4 share a position under different indices, so comparing corner indices alone
    // would not find the third face degenerate.
    tObject o = rstest::MakePoints("d", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    o.faces.AddFace(0, 0, 3);  // two corners on one vertex
    o.faces.AddFace(0, 1, 2);  // collinear: no area
    o.faces.AddFace(0, 4, 3);  // two corners at one place
    o.faces.AddFace(0, 7, 3);  // a corner outside the table
    o.faces.MarkAll();
    // Cleared after the set-up, so that a rebuild request seen at the end could only come from
    // BreakFaces.
    o.requireFlags = RQ_NONE;
    // The ray meets the line that the collinear face lies on, so the refusal is tried with a
    // cursor position that touches the face.
    const reshaper::tRay ray = reshaper::CursorRay({0.5f, 0, 0}, VM_FRONT);
    EXPECT_EQ(reshaper::BreakFaces(o, {1, 0}, &ray), 0);
    EXPECT_EQ(o.vertices.count, 5);
    EXPECT_EQ(o.faces.count, 4);
    EXPECT_EQ(o.requireFlags, RQ_NONE);
}

TEST(BreakEdge, EvenlySpacedPointsTurnEachFaceOnTheEdgeIntoAFan) {
    tObject o = MakeSquare();
    o.vertices.items[0].Mark();
    o.vertices.items[2].Mark();
    o.vertices.items[0].normal = {0, 0, 2};
    // Without a cursor the points are spread evenly: three points cut the edge at 0.25, 0.5 and
    // 0.75 of the way from vertex 0 to vertex 2.
    ASSERT_TRUE(reshaper::BreakEdge(o, 3, nullptr, nullptr));
    ASSERT_EQ(o.vertices.count, 7);
    ASSERT_EQ(o.faces.count, 8);
    for (int i = 0; i < 3; ++i) {
        const float s = 0.25f * float(i + 1);
        EXPECT_TRUE(Near({s, s, 0}, o.vertices.items[4 + i].position)) << i;
        // The normals are blended from 2 at vertex 0 to 1 at vertex 2, so the first new one is 2 *
        // 0.75 + 0.25 = 1.75 long. BreakFaces, in contrast, makes its normal unit length.
        EXPECT_TRUE(Near({0, 0, 2 * (1 - s) + s}, o.vertices.items[4 + i].normal)) << "not rescaled";
    }
    // Face 0 (0, 1, 2) becomes four faces at its place, corner 1 kept; face 1 follows.
    const int expected[8][3] = {{0, 1, 4}, {4, 1, 5}, {5, 1, 6}, {6, 1, 2}, {0, 4, 3}, {4, 5, 3}, {5, 6, 3}, {6, 2, 3}};
    for (int f = 0; f < 8; ++f)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(o.faces.items[f].vertexIndex[c], expected[f][c]) << f << " " << c;
    // Pieces are put in at their face's place and not appended, so face 1's material has to move
    // along to indices 4 to 7.
    for (int f = 4; f < 8; ++f) EXPECT_EQ(o.faces.items[f].materialIndex, 4);
    EXPECT_EQ(o.requireFlags, RQ_REBUILD);
    ExpectSoundFlatMesh(o);
}

TEST(BreakEdge, OnePointGoesWhereTheCursorProjects) {
    qlmViewDescriptor front = qltest::FrontView();
    for (int points : {1, 0, -3}) {  // 0 and less count as 1
        tObject o = MakeSquare();
        o.vertices.items[2].Mark();
        o.vertices.items[0].Mark();
        const tPOINT cursor = {0.1f, 0.4f, 0};  // its foot on the diagonal is (0.25, 0.25)
        ASSERT_TRUE(reshaper::BreakEdge(o, points, &cursor, &front));
        ASSERT_EQ(o.vertices.count, 5);
        EXPECT_TRUE(Near({0.25f, 0.25f, 0}, o.vertices.items[4].position));
        // Each of the two faces on the diagonal is cut in two by the single point.
        EXPECT_EQ(o.faces.count, 4);
        ExpectSoundFlatMesh(o);
    }
    // Off the ends of the edge the point goes to the middle.
    tObject o = MakeSquare();
    o.vertices.items[0].Mark();
    o.vertices.items[2].Mark();
    // The foot of (2, 2) on the diagonal lies at (2 + 2) / 2 = 2 times its length, beyond the end
    // at 1.
    const tPOINT beyond = {2, 2, 0};
    ASSERT_TRUE(reshaper::BreakEdge(o, 1, &beyond, &front));
    EXPECT_TRUE(Near({0.5f, 0.5f, 0}, o.vertices.items[4].position));
}

TEST(BreakEdge, NoEdgeOrAZeroLengthEdgeChangesNothing) {
    qlmViewDescriptor front = qltest::FrontView();
    const tPOINT cursor = {0.5f, 0.5f, 0};
    {
        tObject o = MakeSquare();
        // Vertices 1 and 3 are opposite corners, but the square is cut along 0-2, so no edge joins
        // them.
        o.vertices.items[1].Mark();
        o.vertices.items[3].Mark();  // no face has both
        EXPECT_FALSE(reshaper::BreakEdge(o, 2, &cursor, &front));
        o.vertices.items[1].UnMark();
        EXPECT_FALSE(reshaper::BreakEdge(o, 2, &cursor, &front)) << "one marked vertex";
        EXPECT_EQ(o.vertices.count, 4);
        EXPECT_EQ(o.faces.count, 2);
    }
    {
        // Vertices 0 and 1 at one place.
        tObject o = rstest::MakePoints("z", {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}});
        o.faces.AddFace(0, 1, 2);
        o.vertices.items[0].Mark();
        o.vertices.items[1].Mark();
        // One point with a cursor calls for a projection onto the edge, and the other combinations
        // for a place along it. An edge without length has to be refused either way.
        for (int points : {1, 3}) {
            EXPECT_FALSE(reshaper::BreakEdge(o, points, &cursor, &front));
            EXPECT_FALSE(reshaper::BreakEdge(o, points, nullptr, nullptr));
        }
        EXPECT_EQ(o.vertices.count, 3);
        EXPECT_EQ(o.faces.count, 1);
    }
    {
        // The only face with both ends names one of them twice.
        tObject o = rstest::MakePoints("r", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        // Both ends are present, but there is no third corner for the pieces to fan out from.
        o.faces.AddFace(0, 1, 0);
        o.vertices.items[0].Mark();
        o.vertices.items[1].Mark();
        EXPECT_FALSE(reshaper::BreakEdge(o, 1, nullptr, nullptr));
        EXPECT_EQ(o.faces.count, 1);
    }
}

// Break at vertex level by the plain rule, corner list by corner list: each
// picked vertex of two corners or more keeps its first corner in face order,
// and its later corners get copies appended, vertex after vertex.
bool PlainBreakVertices(tObject& o, reshaper::tPick pick) {
    // The choice is recorded before any copy is made, so the appended vertices never count as
    // picked.
    std::vector<char> picked(static_cast<size_t>(o.vertices.count), 0);
    for (int i = 0; i < o.vertices.count; ++i) {
        tNormalVertex& v = o.vertices.items[i];
        const bool chosen = (v.Marked() && pick.marked) || (v.Selected() && pick.selected);
        if (!chosen || v.Disabled() || v.Hidden()) continue;
        // The marks change before copying, so the copies start with the same state as the
        // original. When nothing is split, this is also what stays behind on the picked vertices.
        v.UnSelect();
        v.Mark();
        picked[static_cast<size_t>(i)] = 1;
    }
    // Built once, before any corner is redirected. The lists stay usable during the loop because a
    // corner belongs to one vertex and is redirected at most once.
    const tVertexCorners corners(o.vertices, o.faces);
    const int oldCount = o.vertices.count;
    bool any = false;
    for (int i = 0; i < oldCount; ++i) {
        if (!picked[static_cast<size_t>(i)]) continue;
        // Taken by value, because a reference into the table could dangle if AddVertex has to move
        // it to make room.
        const tNormalVertex copy = o.vertices.items[i];
        // Skips the first corner, which keeps the original vertex. For an unused vertex Begin
        // equals End, and stepping on by one would carry k past the end that the loop tests for.
        for (const int* k = corners.Begin(i) + (corners.Uses(i) > 0 ? 1 : 0); k != corners.End(i); ++k) {
            // A corner is numbered face * 3 + corner, so 7 means corner 1 of face 2.
            o.faces.items[*k / 3].vertexIndex[*k % 3] = o.vertices.AddVertex(copy);
            any = true;
        }
    }
    if (!any) return false;
    o.vertices.UnMarkAll();
    o.requireFlags = RQ_REBUILD;
    return true;
}

TEST(BreakVertices, RandomMeshesBreakAsByThePlainRule) {
    // A fixed seed makes a build produce the same meshes on each run, so the traced round number
    // is enough to find a failing mesh again.
    std::mt19937 rng(4810);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        tObject o("random");
        // The count can be 0, which also tries faces on an object with an empty vertex table.
        const int n = int(rng() % 24);
        for (int i = 0; i < n; ++i) {
            tNormalVertex v;
            v.MakeVertex(tPOINT{float(rng() % 9), float(rng() % 9), 0}, tPOINT{0, 0, 1});
            v.flags = rng() % 16;  // marked, selected, disabled and hidden in every mix
            // Random contents let the byte comparison below tell a true copy of a vertex from one
            // rebuilt from its position and normal.
            v.miscFlags[1] = rng();
            o.vertices.AddVertex(v);
        }
        // Corners anywhere in the table, now and then outside it or twice in a face.
        const int faces = int(rng() % 30);
        for (int f = 0; f < faces; ++f) {
            auto corner = [&] {
                // About one corner in ten falls near an end of the table: with n = 10 it is -2 to
                // 2 or 8 to 12, partly valid and partly not. The others are valid, except that an
                // empty table yields 0, which avoids a remainder by zero.
                return rng() % 10 == 0 ? int(rng() % 5) - 2 + (rng() % 2 ? n : 0) : n ? int(rng() % unsigned(n)) : 0;
            };
            o.faces.AddFace(corner(), corner(), corner());
        }
        const reshaper::tPick pick = {int(rng() % 2), int(rng() % 2)};
        // Copied before either routine runs, so both start from identical input.
        tObject plain = o;
        const bool expected = PlainBreakVertices(plain, pick);
        ASSERT_EQ(reshaper::BreakVertices(o, pick), expected);
        ASSERT_EQ(o.vertices.count, plain.vertices.count);
        EXPECT_EQ(o.requireFlags, plain.requireFlags);
        for (int i = 0; i < o.vertices.count; ++i)
            EXPECT_EQ(std::memcmp(&o.vertices.items[i], &plain.vertices.items[i], sizeof(tNormalVertex)), 0)
                << "vertex " << i;
        for (int f = 0; f < faces; ++f)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(o.faces.items[f].vertexIndex[c], plain.faces.items[f].vertexIndex[c]) << f << " " << c;
    }
}

// ---- the tool through the plug-in ----

class BreakToolTest : public rstest::ReshaperTest {
protected:
    void SetUp() override { Activate("Break"); }
    void Bar(int value) {
        // The responder runs after this method has returned, so it captures the value by copy.
        host.Respond(SR_GET_BAR_VALUE, [value](const qltest::RequestCall&) -> uintptr_t {
            // Going through DWORD keeps a negative value to 32 bits: -2 is handed over as
            // 0xFFFFFFFE, without sign extension into a wider uintptr_t.
            return static_cast<uintptr_t>(static_cast<DWORD>(value));
        });
    }
    // The click, one undo entry named "Break", and undo and redo exact.
    void ExpectUndoable(const qltest::SceneSnapshot& before) {
        // Expects exactly one entry, so nothing before the click may have recorded an undo step.
        ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Break");
        // Taken before the undo, as the state that the redo has to restore. The scene is left
        // redone, which the face-level test counts on when it undoes once more.
        const qltest::SceneSnapshot after = qltest::SnapshotScene(scene);
        scene.UndoStack()->PerformUndo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
        scene.UndoStack()->PerformRedo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(after, qltest::SnapshotScene(scene)));
    }
};

TEST_F(BreakToolTest, PreModeLabelsThePointsBar) {
    // SetUp has already activated the tool, so it is put away and the recorded calls are dropped;
    // otherwise that first activation would be counted too.
    scene.Tools().ActivateProc(nullptr);
    host.Clear();
    int value = -1;
    host.Respond(SR_SET_BAR, [&value](const qltest::RequestCall& c) -> uintptr_t {
        // Reads the number during the call, since the recorded call keeps only its address and the
        // cell may be gone afterwards.
        value = *reinterpret_cast<const int*>(c.a4);
        return 0;
    });
    Activate("Break");
    const auto calls = host.CallsTo(SR_SET_BAR);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(calls[0].a3), " Points");
    EXPECT_EQ(value, 1);
    EXPECT_EQ(calls[0].a5, 0u);
}

TEST_F(BreakToolTest, VertexLevelSplitsTheVertexUnderTheCursor) {
    SetLevel(LV_VERTICES);
    const int i = Add(MakeFan());
    Obj(i).Mark();
    qltest::ViewDriver view(scene, qltest::FrontView());
    // In this view 100 pixels make one unit and (150, 150) is the origin, so the hover finds
    // vertex 0. The snapshot follows the hover, so that the marks it leaves are not taken for a
    // result of the click.
    view.Hover(150, 150);
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(view.Click(Left, 150, 150), PR_REDRAW);
    // Only the centre is split: 5 vertices and 3 copies for its four corners.
    EXPECT_EQ(Obj(i).vertices.count, 8);
    EXPECT_TRUE(prompts.texts().empty());
    ExpectSoundFlatMesh(Obj(i));
    ExpectUndoable(before);
}

TEST_F(BreakToolTest, VertexLevelWithNothingToSplitSaysSoPerObject) {
    SetLevel(LV_VERTICES);
    qltest::SetSelectedMode(true);
    const int a = Add(MakeSquare("a"));
    const int b = Add(MakeSquare("b"));
    for (int i : {a, b}) {
        Obj(i).Mark();
        // Vertex 1 has a single corner, so each object has a picked vertex but nothing to split.
        Obj(i).vertices.items[1].Select();
    }
    qltest::ViewDriver view(scene, qltest::FrontView());
    // This pixel is at (2.4, -1.4), off both squares, so the outcome rests on the selection and
    // not on the cursor.
    EXPECT_EQ(view.Click(Left, 390, 290), PR_REDRAW);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{kNothing, kNothing}));
    EXPECT_EQ(prompts.last()->style, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(Obj(a).vertices.count, 4);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1) << "the snapshot stays";
}

TEST_F(BreakToolTest, FaceLevelPutsTheVertexWhereTheFaceWasClicked) {
    SetLevel(LV_FACES);
    const int i = Add(MakeSquare());
    Obj(i).Mark();
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Hover(240, 140);  // (0.9, 0.1): near corner 1 of face 0
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(view.Click(Left, 240, 140), PR_REDRAW);
    ASSERT_EQ(Obj(i).vertices.count, 5);
    EXPECT_EQ(Obj(i).faces.count, 4);
    EXPECT_TRUE(Near({0.9f, 0.1f, 0}, Obj(i).vertices.items[4].position));
    ExpectSoundFlatMesh(Obj(i));
    ExpectUndoable(before);

    // In selected mode every selected face gets its vertex at the centre.
    scene.UndoStack()->PerformUndo(&scene.Params());
    qltest::SetSelectedMode(true);
    Obj(i).faces.items[0].Select();
    Obj(i).faces.items[1].Select();
    view.Click(Left, 240, 140);
    // One new vertex for each selected face makes 6. The click is the same as before, yet face 0
    // now gets its centre instead of (0.9, 0.1).
    ASSERT_EQ(Obj(i).vertices.count, 6);
    EXPECT_TRUE(Near({0.666666f, 0.333333f, 0}, Obj(i).vertices.items[4].position));
    EXPECT_TRUE(Near({0.333333f, 0.666666f, 0}, Obj(i).vertices.items[5].position));
}

// One bar setting with the expected totals after the click; first is where vertex 4, the first one
// appended, has to be.
struct tEdgeCase {
    int bar;
    bool shift;
    int vertices;
    int faces;
    tPOINT first;
};

TEST_F(BreakToolTest, EdgeLevelTakesThePointCountFromTheBar) {
    const tEdgeCase cases[] = {
        {3, true, 7, 8, {0.25f, 0.25f, 0}}, {3, false, 7, 8, {0.25f, 0.25f, 0}},
        {1, false, 5, 4, {0.3f, 0.3f, 0}},  // under the cursor
        {1, true, 5, 4, {0.5f, 0.5f, 0}},   // in the middle
        {0, false, 5, 4, {0.3f, 0.3f, 0}},  {-2, true, 5, 4, {0.5f, 0.5f, 0}},
    };
    for (const tEdgeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.bar << " shift " << c.shift);
        // ExpectUndoable wants a single undo entry, so the cases must not build on each other's
        // scene.
        scene.Reset();
        SetLevel(LV_EDGES);
        Bar(c.bar);
        const int i = Add(MakeSquare());
        Obj(i).Mark();
        qltest::ViewDriver view(scene, qltest::FrontView());
        // Shift is held for the hover as well as for the click, so both events describe the same
        // gesture.
        view.Hover(180, 120, {.shift = c.shift});  // (0.3, 0.3) on the diagonal
        const auto before = qltest::SnapshotScene(scene);
        EXPECT_EQ(view.Click(Left, 180, 120, {.shift = c.shift}), PR_REDRAW);
        ASSERT_EQ(Obj(i).vertices.count, c.vertices);
        EXPECT_EQ(Obj(i).faces.count, c.faces);
        EXPECT_TRUE(Near(c.first, Obj(i).vertices.items[4].position));
        // The bar's value is stored as it came, even 0 or -2, although the break itself then makes
        // one point.
        EXPECT_EQ(scene.Params().chunkSize, c.bar);
        ExpectSoundFlatMesh(Obj(i));
        ExpectUndoable(before);
    }
}

TEST_F(BreakToolTest, EdgeLevelInSelectedModeRefusesPerMarkedObject) {
    SetLevel(LV_EDGES);
    qltest::SetSelectedMode(true);
    Bar(1);
    for (const char* name : {"a", "b"}) {
        const int i = Add(MakeSquare(name));
        Obj(i).Mark();
        // These two are the ends of a real edge, so the refusal comes from selected mode and not
        // from a lack of something to break.
        Obj(i).vertices.items[0].Mark();
        Obj(i).vertices.items[2].Mark();
    }
    Add(MakeSquare("unmarked"));
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Hover(390, 290);
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(view.Click(Left, 390, 290), PR_REDRAW);
    // Two messages for three objects, as the one that is not marked is passed over.
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{kMultiple, kMultiple}));
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(BreakToolTest, ObjectAndSplineLevelsAndTheUVMapperViewAreRefused) {
    const int i = Add(MakeFan());
    Obj(i).Mark();
    // The centre has four corners to split, so a result of 0 below is due to the level or the
    // view. Vertex level itself works in the front view, which leaves the UV view as the reason in
    // the last case.
    Obj(i).vertices.items[0].Mark();
    struct {
        int level;
        qlmViewDescriptor view;
    } cases[] = {
        {LV_OBJECTS, qltest::FrontView()},
        {LV_SPLINES, qltest::FrontView()},
        {LV_SPLINE_VERTICES, qltest::FrontView()},
        {LV_VERTICES, qltest::UVView()},
    };
    POINT mouse = {150, 150};
    int keys = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        SetLevel(c.level);
        const auto before = qltest::SnapshotScene(scene);
        // Calls the exported handler directly, so no hover can change the marks first.
        EXPECT_EQ(rstest::Export<DWORD (*)(tProcParams*)>("BreakOnLButtonDown")(Direct(&c.view, &mouse, &keys)), 0u);
        // A refusal comes before the undo step is recorded, unlike a click that finds nothing to
        // break, which leaves one entry.
        EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    }
}

// Outside the UV Mapper view the mapper object is left alone: its selected
// face stays whole while the same click breaks another object's.
TEST_F(BreakToolTest, TheMapperObjectIsLeftOutsideTheUVMapperView) {
    SetLevel(LV_FACES);
    qltest::SetSelectedMode(true);
    const int m = Add(MakeFan());
    // The name alone makes this fan the mapper object; in all else the two objects are alike.
    std::snprintf(Obj(m).name, sizeof Obj(m).name, "%s", "UVMapperDATA");
    const int o = Add(MakeFan());
    for (int i : {m, o}) {
        Obj(i).Mark();
        Obj(i).faces.items[0].Select();
    }
    qlmViewDescriptor front = qltest::FrontView();
    POINT mouse = {150, 150};
    int keys = 0;
    EXPECT_EQ(rstest::Export<DWORD (*)(tProcParams*)>("BreakOnLButtonDown")(Direct(&front, &mouse, &keys)), PR_REDRAW);
    EXPECT_EQ(Obj(m).faces.count, 4);
    EXPECT_EQ(Obj(m).vertices.count, 5);
    // One selected face turns into three, so four faces become six, while the mapper object keeps
    // its four.
    EXPECT_EQ(Obj(o).faces.count, 6);
    qltest::SetSelectedMode(false);
}

}  // namespace
