// The six surface tools through the built plug-in and the view driver:
// vertex and face counts and positions per tool, the refusals and their
// messages, the size limit, and undo.
#include <cmath>
#include <string>
#include <vector>

#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel/view.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "shapeforge/logic/surface_size.h"
#include "shapeforge/logic/surfaces.h"
#include "shapeforge_fixture.h"
#include "support/tool_fixtures.h"

namespace {

using qltest::Left;
using sftest::Near;

class SurfaceTest : public sftest::ShapeforgeTest {
protected:
    qltest::ViewDriver front{scene, qltest::FrontView()};

    // A click on the middle of the spline's first edge.
    DWORD ClickEdge(qltest::ViewDriver& view, const tVertReference* s) {
        // The spline needs at least two vertices, since the second node is read without a test.
        // The midpoint keeps the click away from the end vertices, which other splines may share.
        const tPOINT a = s->first->vertex->position, b = s->first->next->vertex->position;
        const POINT p = view.PixelOf((a + b) * 0.5f);
        return view.Click(Left, p.x, p.y);
    }
    // Looks through everything shown so far for an exact match. A test that checks several cases
    // must clear the prompts between them, or an old message would satisfy a later check.
    bool Shown(const std::string& text) {
        for (const std::string& t : prompts.texts())
            if (t == text) return true;
        return false;
    }
    // Every face turned towards the viewer of the view.
    bool AllFacing(const tObject& o, int viewMode) {
        // Visibility depends on the order of a face's corners, so one face wound the wrong way is
        // enough to fail.
        for (int f = 0; f < o.faces.count; ++f) {
            const tFace& face = o.faces.items[f];
            if (!IsFaceVisible(o.vertices.items[face.vertexIndex[0]].position,
                               o.vertices.items[face.vertexIndex[1]].position,
                               o.vertices.items[face.vertexIndex[2]].position, viewMode))
                return false;
        }
        return true;
    }
};

// Adds up the cross product lengths, which is twice the area of the faces. Lengths have no sign,
// so a face that overlaps another or lies outside the outline makes the sum too large and doesn't
// cancel out.
float TwiceArea(const tObject& o) {
    float sum = 0;
    for (int f = 0; f < o.faces.count; ++f) {
        const tFace& face = o.faces.items[f];
        const tPOINT a = o.vertices.items[face.vertexIndex[0]].position;
        const tPOINT b = o.vertices.items[face.vertexIndex[1]].position;
        const tPOINT c = o.vertices.items[face.vertexIndex[2]].position;
        sum += VectLen(CrossProduct(b - a, c - a));
    }
    return sum;
}

// ---- Fill Spline ----

struct tFillCase {
    const char* what;
    std::vector<tPOINT> points;
    // A polygon of n vertices is cut into n - 2 triangles, so the six-sided L gives 4.
    int faces;
    // Doubled to match the cross products: the L covers 0.5 + 0.25 = 0.75, which is written as
    // 1.5.
    float twiceArea;
};

TEST_F(SurfaceTest, FillMakesOneFacePerVertexLessTwoOverTheWholeInside) {
    const tFillCase cases[] = {
        {"triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1, 1.0f},
        {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2, 2.0f},
        {"L shape", {{0, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 1, 0}, {0, 1, 0}}, 4, 1.5f},
        {"clockwise square", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, 2, 2.0f},
    };
    Activate("FillSpline");
    for (const tFillCase& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Reset();
        SetLevel(LV_SPLINES);
        tVertReference* s = Splines().CreateNewSpline();
        for (const tPOINT& p : c.points) s->AddVertex(p);
        // Closing is a flag on the spline; the first vertex is not added again at the end, so the
        // vertex count stays that of the list.
        s->closed = 1;
        EXPECT_EQ(ClickEdge(front, s), PR_REDRAW);
        ASSERT_EQ(Count(), 1);
        const tObject& o = Obj(0);
        EXPECT_STREQ(o.name, "Surface");
        // Filling adds no vertices of its own, even for the L shape with its inward corner.
        ASSERT_EQ(o.vertices.count, static_cast<int>(c.points.size()));
        EXPECT_EQ(o.faces.count, c.faces);
        EXPECT_TRUE(sftest::FacesValid(o));
        EXPECT_NEAR(TwiceArea(o), c.twiceArea, 1e-5f);
        EXPECT_TRUE(AllFacing(o, VM_FRONT));
        // The vertices are the spline's, in the spline's (counter-clockwise) order.
        int k = 0;
        // Read from the spline as it now runs and not from the case's list, because the tool may
        // turn a spline before building.
        for (const tSplineNode* n = s->first; n; n = n->next)
            EXPECT_TRUE(Near(n->vertex->position, o.vertices.items[k++].position));
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Fill Spline");
        EXPECT_EQ(lastName, "Surface");
    }
}

TEST_F(SurfaceTest, FillRefusals) {
    Activate("FillSpline");
    tVertReference* open = AddSpline({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    ClickEdge(front, open);
    EXPECT_TRUE(Shown("Closed spline required for this operation.Close the spline and try again."));
    // A refused spline must not stay picked, or a later click could go on with it.
    EXPECT_EQ(Splines().clickedSpline, nullptr);

    scene.Reset();
    // Clears the earlier message, so the one checked next has to come from this spline.
    prompts.backend().clear();
    tVertReference* two = AddSpline({{0, 0, 0}, {1, 0, 0}}, true);
    ClickEdge(front, two);
    EXPECT_TRUE(Shown("Too few vertices in spline. Three vertex is minimum."));
    EXPECT_EQ(Splines().clickedSpline, nullptr);

    scene.Reset();
    // The edges (0, 0)-(1, 1) and (1, 0)-(0, 1) cross at (0.5, 0.5).
    tVertReference* bowtie = AddSpline({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, true);
    ClickEdge(front, bowtie);
    EXPECT_TRUE(Shown("Error: Spline have selfcrossings."));

    front.Click(Left, 390, 290);
    EXPECT_TRUE(Shown("Click on an edge of any spline"));
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(SurfaceTest, CancelInTheNameDialogBuildsNothingAndDropsTheSnapshot) {
    Activate("FillSpline");
    // The spline itself is fine; only the answer in the dialog stops the build.
    NameAnswers(IDCANCEL);
    tVertReference* s = AddSpline({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true);
    ClickEdge(front, s);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(UndoCount(), 0);
}

// The vertices of a spline in its order.
std::vector<const tSplineVertex*> Order(const tVertReference* s) {
    // Collects the vertex addresses, so two results are equal only if the same vertices come in
    // the same order; equal positions would not be enough. The last node has no next even in a
    // closed spline, which is what ends the walk.
    std::vector<const tSplineVertex*> v;
    for (const tSplineNode* n = s->first; n; n = n->next) v.push_back(n->vertex);
    return v;
}

// Either way round: the one the tool turns before it builds comes back.
TEST_F(SurfaceTest, FillThatBuildsNothingLeavesTheSplineRunningAsItRan) {
    struct {
        const char* what;
        std::vector<tPOINT> points;
        int nameResult;
    } const cases[] = {
        {"cancelled, as the tool runs it", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, IDCANCEL},
        {"cancelled, turned before the build", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, IDCANCEL},
        {"self-crossing, as the tool runs it", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}, {-1, 1, 0}}, IDOK},
        {"self-crossing, turned before the build", {{-1, 1, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, IDOK},
    };
    Activate("FillSpline");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Reset();
        SetLevel(LV_SPLINES);
        // The self-crossing cases answer OK, so it is the crossing and not the dialog that stops
        // them.
        NameAnswers(c.nameResult);
        tVertReference* s = Splines().CreateNewSpline();
        for (const tPOINT& p : c.points) s->AddVertex(p);
        s->closed = 1;
        // Taken before the click, since the tool turns the spline in place and must turn it back
        // when it gives up.
        const std::vector<const tSplineVertex*> drawn = Order(s);
        ClickEdge(front, s);
        EXPECT_EQ(Count(), 0);
        EXPECT_EQ(UndoCount(), 0);
        EXPECT_EQ(Order(s), drawn);
    }
}

// ---- Ruled ----

TEST_F(SurfaceTest, RuledCountsAndCorners) {
    // The face count is the number of edges on both splines together: 2 + 4 = 6 for the open pair,
    // and 4 + 4 = 8 for the closed pair, where the closing edges count too.
    struct {
        const char* what;
        std::vector<tPOINT> a, b;
        bool closedA, closedB;
        int faces;
    } cases[] = {
        {"open 3 and open 5",
         {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
         {{-1, 1, 0}, {-0.5f, 1, 0}, {0, 1, 0}, {0.5f, 1, 0}, {1, 1, 0}},
         false,
         false,
         6},
        {"closed 4 and closed 4",
         {{-1, -1, 0}, {1, -1, 0}, {1, 0, 0}, {-1, 0, 0}},
         {{-0.5f, 0.2f, 0}, {0.5f, 0.2f, 0}, {0.5f, 1, 0}, {-0.5f, 1, 0}},
         true,
         true,
         8},
    };
    Activate("Ruled");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Reset();
        SetLevel(LV_SPLINES);
        tVertReference* a = Splines().CreateNewSpline();
        for (const tPOINT& p : c.a) a->AddVertex(p);
        a->closed = c.closedA;
        tVertReference* b = Splines().CreateNewSpline();
        for (const tPOINT& p : c.b) b->AddVertex(p);
        b->closed = c.closedB;
        // The first click only remembers the spline and moves on to the second step; the second
        // click builds and returns to idle.
        EXPECT_EQ(ClickEdge(front, a), 0u);
        EXPECT_EQ(CurrentState.GetState(), ST_STEP1);
        EXPECT_EQ(ClickEdge(front, b), PR_REDRAW);
        EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
        ASSERT_EQ(Count(), 1);
        const tObject& o = Obj(0);
        EXPECT_STREQ(o.name, "surface");
        // The surface uses only the vertices of the two splines, 3 + 5 = 8 in the first case.
        ASSERT_EQ(o.vertices.count, static_cast<int>(c.a.size() + c.b.size()));
        EXPECT_EQ(o.faces.count, c.faces);
        EXPECT_TRUE(sftest::FacesValid(o));
        for (size_t i = 0; i < c.a.size(); ++i) EXPECT_TRUE(Near(c.a[i], o.vertices.items[i].position));
        // The second spline's vertices come after the first one's, hence the offset by the size of
        // `a`.
        for (size_t i = 0; i < c.b.size(); ++i) EXPECT_TRUE(Near(c.b[i], o.vertices.items[c.a.size() + i].position));
        // Faces start at the first vertices of both splines; each face has
        // one edge on a spline and two between them.
        EXPECT_EQ(o.faces.items[0].vertexIndex[0], 0);
        // The index right after the first spline's vertices is the second spline's start: 3 in the
        // open case, 4 in the closed one.
        EXPECT_EQ(o.faces.items[0].vertexIndex[1], static_cast<int>(c.a.size()));
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Ruled Surface");
    }
}

TEST_F(SurfaceTest, RuledSameSplineTwiceAndMisses) {
    Activate("Ruled");
    tVertReference* a = AddSpline({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    ClickEdge(front, a);
    // Picking the same spline again ends the operation, so the next pick starts from the first
    // step.
    ClickEdge(front, a);
    EXPECT_TRUE(Shown("Click on different splines."));
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    // In the idle state a miss brings up a message.
    front.Click(Left, 390, 290);
    EXPECT_TRUE(Shown("Click on an edge of any spline"));
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(UndoCount(), 0);
}

// A spline of no length makes every step go along the other one, past its
// last node: the walk stops at the missing node and goes on along the first.
TEST_F(SurfaceTest, RuledWalkStopsAtAMissingNextNode) {
    // Three vertices at one point give two edges and a total length of zero, so a walk that
    // compares the share of length covered has nothing to measure on this side. The builder is
    // called directly because such a spline has no edge to click.
    tVertReference* a = AddSpline({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    tVertReference* b = AddSpline({{-1, 1, 0}, {1, 1, 0}});
    ASSERT_EQ(shapeforge::BuildRuledSurface(scene.Objects(), a, b, host.Function()), 0);
    const tObject& o = Obj(0);
    // 3 + 2 = 5 vertices, and one face per edge: 2 + 1 = 3.
    EXPECT_EQ(o.vertices.count, 5);
    EXPECT_EQ(o.faces.count, 3);
    EXPECT_TRUE(sftest::FacesValid(o));
    // Both open and of no length at all: nothing to walk on either.
    tVertReference* c = AddSpline({{0, 0, 0}, {0, 0, 0}});
    // The builder returns the new object's index, 1 here since the first surface is still in the
    // scene.
    ASSERT_EQ(shapeforge::BuildRuledSurface(scene.Objects(), a, c, host.Function()), 1);
    EXPECT_TRUE(sftest::FacesValid(Obj(1)));
}

// ---- Tabulated ----

TEST_F(SurfaceTest, TabulatedStraightPathWithAndWithoutCtrl) {
    Activate("Tabulated");
    // The path is straight and has no corner to turn at, so Ctrl must make no difference to the
    // result.
    for (bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl);
        scene.Reset();
        SetLevel(LV_SPLINES);
        // The middle vertex is raised in z, which the front view doesn't show; the checks below
        // make sure the copies keep that depth.
        tVertReference* s = AddSpline({{-0.5f, -1, 0}, {0, -1, 0.2f}, {0.5f, -1, 0}});
        tVertReference* p = AddSpline({{1, -1, 0}, {1, 0, 0}, {1, 1, 0}});
        ClickEdge(front, s);
        // ClickEdge takes no modifier keys, so the midpoint of the path's first edge is worked out
        // here.
        const tPOINT mid = (p->first->vertex->position + p->first->next->vertex->position) * 0.5f;
        const POINT px = front.PixelOf(mid);
        front.Click(Left, px.x, px.y, {.ctrl = ctrl});
        ASSERT_EQ(Count(), 1);
        const tObject& o = Obj(0);
        EXPECT_STREQ(o.name, "Surface");
        // Three section vertices at each of the three path vertices.
        ASSERT_EQ(o.vertices.count, 9);
        EXPECT_EQ(o.faces.count, 8);  // 2 * 2 cells * 2
        EXPECT_TRUE(sftest::FacesValid(o));
        for (int k = 0; k < 3; ++k) {
            // The path lies at x = 1, but the rows stay at the section's own x. The path gives
            // only the shift, one unit up for each row.
            EXPECT_TRUE(Near({-0.5f, -1.0f + k, 0}, o.vertices.items[k * 3].position));
            EXPECT_TRUE(Near({0, -1.0f + k, 0.2f}, o.vertices.items[k * 3 + 1].position));
        }
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Tabulated surface");
    }
}

TEST_F(SurfaceTest, TabulatedTurnsHalfTheBendAtTheCornerAndTheRestAtTheEnd) {
    // The section runs along x, and the path goes up and then right, so there is one bend of 90
    // degrees, at the path's middle vertex.
    tVertReference* s = AddSpline({{-0.5f, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}});
    tVertReference* p = AddSpline({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    for (int rotate : {1, 0}) {
        SCOPED_TRACE(rotate);
        const int i = shapeforge::BuildTabulatedSurface(scene.Objects(), s, p, &front.View(), rotate, host.Function());
        // A negative result means a refusal, and the index could not be used below.
        ASSERT_GE(i, 0);
        const tObject& o = Obj(i);
        // The direction of a row, from its first vertex to its last. Rows are three vertices long,
        // so row 2 runs from 6 to 8.
        auto direction = [&](int row) {
            tPOINT d = o.vertices.items[row * 3 + 2].position - o.vertices.items[row * 3].position;
            NormalizeVector(d);
            return d;
        };
        const float bend = static_cast<float>(M_PI / 2);
        // The arc cosine gives the size of the turn but not its sense.
        const float turned1 = std::acos(GetCosAB(direction(1), {1, 0, 0}));
        const float turned2 = std::acos(GetCosAB(direction(2), {1, 0, 0}));
        // With turning on, row 1 stands at 45 degrees, halfway between the two path edges, and row
        // 2 at the full 90. With it off both rows keep the section's direction.
        EXPECT_NEAR(turned1, rotate ? bend / 2 : 0, 1e-4f);
        EXPECT_NEAR(turned2, rotate ? bend : 0, 1e-4f);
        // Each row keeps the section's size.
        EXPECT_NEAR(Dist3D(o.vertices.items[6].position, o.vertices.items[8].position), 1.0f, 1e-4f);
        if (!rotate) {
            // The unturned last row is the section moved by the whole path, so (-0.5, 0) + (1, 1)
            // = (0.5, 1).
            EXPECT_TRUE(Near({0.5f, 1, 0}, o.vertices.items[6].position));
        }
    }
    // One vertex has no edge, so the builder refuses with -1 and a message.
    tVertReference* single = AddSpline({{0, 0, 0}});
    EXPECT_EQ(shapeforge::BuildTabulatedSurface(scene.Objects(), single, p, &front.View(), 1, host.Function()), -1);
    EXPECT_TRUE(Shown("Invalid splines for that operation: At least two vertices is required in each spline"));
}

// ---- Revolution ----

TEST_F(SurfaceTest, RevolutionCountsWithAndWithoutCaps) {
    // The open spline has 5 vertices and 4 edges, so 12 segments give 60 vertices and 4 * 12 * 2 =
    // 96 faces. A cap adds one centre vertex and 12 faces: 61 and 108 with one, 62 and 120 with
    // both. The closed one has 4 vertices and 4 edges, which gives 48 and 96, and it has no ends
    // to cap.
    struct {
        const char* what;
        bool closed;
        int capAnswers[2];
        int vertices, faces, questions;
    } cases[] = {
        {"open, both caps", false, {IDYES, IDYES}, 62, 120, 2},
        {"open, no caps", false, {IDNO, IDNO}, 60, 96, 2},
        {"open, start cap", false, {IDYES, IDNO}, 61, 108, 2},
        {"closed", true, {0, 0}, 48, 96, 0},
    };
    Activate("Revolution");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Reset();
        SetLevel(LV_SPLINES);
        // The questions are counted case by case, so those of the case before have to go.
        prompts.backend().clear();
        tVertReference* s = c.closed ? AddSpline({{1, -1, 0}, {1.5f, -1, 0}, {1.5f, 1, 0}, {1, 1, 0}}, true)
                                     : AddSpline({{1, -1, 0}, {1, -0.5f, 0}, {1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}});
        // Queued ahead of the clicks, because the questions come up while the second click is
        // handled. The closed spline asks nothing.
        if (!c.closed) prompts.answer(c.capAnswers[0]).answer(c.capAnswers[1]);
        // This click picks the spline and builds nothing yet; the next one gives the centre.
        EXPECT_EQ(ClickEdge(front, s), 0u);
        EXPECT_EQ(front.Click(Left, 200, 100), PR_REDRAW | PR_LEVEL_CHANGED);  // centre (0.5, 0.5)
        ASSERT_EQ(Count(), 1);
        const tObject& o = Obj(0);
        EXPECT_EQ(o.vertices.count, c.vertices);
        EXPECT_EQ(o.faces.count, c.faces);
        EXPECT_TRUE(sftest::FacesValid(o));
        EXPECT_EQ(static_cast<int>(prompts.messages().size()), c.questions);
        if (c.questions) {
            EXPECT_EQ(prompts.messages()[0].text, "Cap Start?");
            EXPECT_EQ(prompts.messages()[1].text, "Cap End?");
            EXPECT_EQ(prompts.messages()[1].caption, "surface features");
        }
        EXPECT_EQ(shownHorizontal, 12);
        EXPECT_EQ(lastName, "Surface of Revolution");
        // The object's frame sits at the clicked centre and not at the origin or on the spline.
        EXPECT_TRUE(Near({0.5f, 0.5f, 0}, GetMatrixPosition(o.matrix)));
        // Segment 1 is the spline turned by 30 degrees about the centre.
        const int n = c.closed ? 4 : 5;
        const float a = static_cast<float>(M_PI / 6);
        // The first vertex (1, -1) seen from the centre is (0.5, -1.5). Turned by 30 degrees and
        // moved back it lands near (1.683, -0.549).
        const tPOINT p = s->first->vertex->position - tPOINT{0.5f, 0.5f, 0};
        EXPECT_TRUE(
            Near({0.5f + p.x * std::cos(a) - p.y * std::sin(a), 0.5f + p.x * std::sin(a) + p.y * std::cos(a), 0},
                 o.vertices.items[n].position));
        // The two cap centres follow the 60 ring vertices. The spline lies flat at z = 0, so both
        // fall on the same point.
        if (c.vertices == 62) {
            EXPECT_TRUE(Near({0.5f, 0.5f, 0}, o.vertices.items[60].position));
            EXPECT_TRUE(Near({0.5f, 0.5f, 0}, o.vertices.items[61].position));
        }
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Revolution Surface");
    }
}

TEST_F(SurfaceTest, RevolutionSegmentLimitsAndTheSizeCap) {
    Activate("Revolution");
    // Closed, so no cap questions come up and no answers have to be queued.
    tVertReference* s = AddSpline({{1, -1, 0}, {1.5f, -1, 0}, {1.5f, 1, 0}, {1, 1, 0}}, true);
    // Counts of 1 and below are refused without the size message, and the two large ones with it.
    // Four vertices times the largest int no longer fits an int, so the size has to be worked out
    // in a wider type or checked before multiplying.
    for (int segments : {1, 0, -5, 1000000, 2147483647}) {
        SCOPED_TRACE(segments);
        prompts.backend().clear();
        NameAnswers(IDOK, segments);
        ClickEdge(front, s);
        front.Click(Left, 200, 100);
        EXPECT_EQ(Count(), 0);
        EXPECT_EQ(UndoCount(), 0);
        EXPECT_EQ(Shown(shapeforge::kSurfaceTooBigText), segments > 1);
    }
}

// ---- Edge-defined ----

class EdgeDefinedTest : public SurfaceTest {
protected:
    // The corner (t, h) of a 3 x 4 grid with spacing 0.5 from (-0.5, -0.5).
    static tPOINT Grid(int t, int h) { return {t * 0.5f - 0.5f, h * 0.5f - 0.5f, 0}; }
    // Four borders over shared corner vertices: op1 A->B (3 vertices), op2
    // B->C (4), op3 D->C (3), op4 A->D (4); `reversed` flips op2 and op4.
    void Build(bool reversed, bool sharedB = true) {
        // The four corners are created once and handed to two borders each. The tool needs that
        // sharing, not just equal positions.
        tSplineVertex* A = Splines().NewVertex(Grid(0, 0));
        tSplineVertex* B = Splines().NewVertex(Grid(2, 0));
        tSplineVertex* C = Splines().NewVertex(Grid(2, 3));
        tSplineVertex* D = Splines().NewVertex(Grid(0, 3));
        auto spline = [&](std::vector<tSplineVertex*> vs) {
            tVertReference* s = Splines().CreateNewSpline();
            for (tSplineVertex* v : vs) s->AddVertex(v);
            return s;
        };
        auto mid = [&](int t, int h) { return Splines().NewVertex(Grid(t, h)); };
        // When not shared, this is a second vertex at exactly the same place as B, so only the
        // identity of the vertex can tell the borders apart.
        tSplineVertex* B2 = sharedB ? B : Splines().NewVertex(Grid(2, 0));
        op[0] = spline({A, mid(1, 0), B});
        op[1] = reversed ? spline({C, mid(2, 2), mid(2, 1), B2}) : spline({B2, mid(2, 1), mid(2, 2), C});
        op[2] = spline({D, mid(1, 3), C});
        op[3] = reversed ? spline({D, mid(0, 2), mid(0, 1), A}) : spline({A, mid(0, 1), mid(0, 2), D});
    }
    void PickAll() {
        // Picked in the order 1 to 4, following the outline, which is the order the tool asks for.
        for (tVertReference* s : op) ClickEdge(front, s);
    }
    // The splines belong to the scene, so the pointers are good only until the next Reset; Build
    // fills them in again.
    tVertReference* op[4] = {};
};

TEST_F(EdgeDefinedTest, PatchOverFourBordersInEitherDirection) {
    Activate("EdgeDefined");
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        scene.Reset();
        SetLevel(LV_SPLINES);
        // Rebuilt for each direction, since Reset has removed the earlier borders.
        Build(reversed);
        PickAll();
        EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
        ASSERT_EQ(Count(), 1);
        const tObject& o = Obj(0);
        EXPECT_STREQ(o.name, "Surface");
        // A 3 by 4 grid has 12 vertices, and its 2 * 3 cells of two faces each make 12 faces as
        // well.
        ASSERT_EQ(o.vertices.count, 12);
        EXPECT_EQ(o.faces.count, 12);
        EXPECT_TRUE(sftest::FacesValid(o));
        // Rows follow op1 and are three long. Ten of the vertices lie on the borders, while (1, 1)
        // and (1, 2) are inside and have to be worked out by the tool.
        for (int h = 0; h < 4; ++h)
            for (int t = 0; t < 3; ++t) EXPECT_TRUE(Near(Grid(t, h), o.vertices.items[h * 3 + t].position));
        // The first face covers half of the first cell: two neighbours in row 0 and the start of
        // row 1. It is the same in both directions, so flipping a border does not flip the faces.
        EXPECT_EQ(o.faces.items[0].vertexIndex[0], 0);
        EXPECT_EQ(o.faces.items[0].vertexIndex[1], 1);
        EXPECT_EQ(o.faces.items[0].vertexIndex[2], 3);
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Edge-defined surface");
    }
}

TEST_F(EdgeDefinedTest, BordersThatDoNotShareTheirCornersAreRefused) {
    Activate("EdgeDefined");
    // The borders run the right way but op1 and op2 end at different vertex entries.
    Build(false, false);
    PickAll();
    EXPECT_TRUE(Shown("Operands 1 and 2 are not sequental. Try again, picking the splines sequentally."));
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(UndoCount(), 0);
    // A miss changes nothing and shows nothing.
    const size_t shown = prompts.messages().size();
    // Puts the tool in the middle of its picks by hand, since the refusal above has ended them.
    CurrentState.SetState(ST_STEP2);
    front.Click(Left, 390, 290);
    EXPECT_EQ(CurrentState.GetState(), ST_STEP2);
    EXPECT_EQ(prompts.messages().size(), shown);
}

TEST_F(EdgeDefinedTest, CancelledBuildLeavesTheBordersAsTheyRan) {
    // op2 and op4 run against the patch's order: the builder turns them, and
    // turns them back when nothing is built.
    Activate("EdgeDefined");
    SetLevel(LV_SPLINES);
    NameAnswers(IDCANCEL);
    Build(true);
    std::vector<std::vector<const tSplineVertex*>> drawn;
    // Taken before the picks, as the builder turns op2 and op4 in place.
    for (const tVertReference* s : op) drawn.push_back(Order(s));
    PickAll();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(UndoCount(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Order(op[i]), drawn[i]) << "border " << i + 1;
}

// ---- Flat ----

TEST_F(SurfaceTest, FlatGridFromADraggedRectangleInFrontAndTopViews) {
    // With h extra rows and v extra columns the grid has (h + 2) * (v + 2) vertices and 2 * (h +
    // 1) * (v + 1) faces. For 1 and 3 that is 3 * 5 = 15 and 2 * 2 * 4 = 16; for 0 and 0 just the
    // four corners and two faces.
    struct {
        int viewMode;
        int horizontal, vertical;
        int vertices, faces;
    } cases[] = {
        {VM_FRONT, kKeep, kKeep, 16, 18}, {VM_TOP, kKeep, kKeep, 16, 18},
        {VM_FRONT, 1, 3, 15, 16},         {VM_TOP, 0, 0, 4, 2},
        {VM_LEFT, 2, 1, 12, 12},
    };
    Activate("Flat");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewMode << " " << c.horizontal << "x" << c.vertical);
        scene.Reset();
        NameAnswers(IDOK, c.horizontal, c.vertical, "Grid");
        qltest::ViewDriver view(scene, qltest::MakeView(c.viewMode));
        // The corners in scene units, taken from the same pixels as the drag below.
        const tPOINT p0 = view.PointAt(100, 100), p1 = view.PointAt(220, 250);
        view.Drag(Left, 100, 100, 220, 250, 3);
        ASSERT_EQ(Count(), 1);
        const tObject& o = Obj(0);
        EXPECT_STREQ(o.name, "Grid");
        EXPECT_EQ(shownHorizontal, 2);
        EXPECT_EQ(shownVertical, 2);
        ASSERT_EQ(o.vertices.count, c.vertices);
        EXPECT_EQ(o.faces.count, c.faces);
        EXPECT_TRUE(sftest::FacesValid(o));
        // The rectangle is dragged in three different views, so the winding has to follow the view
        // and can't be fixed.
        EXPECT_TRUE(AllFacing(o, c.viewMode));
        // Vertex 0 is where the button went down and the last vertex is where it came up.
        EXPECT_TRUE(Near(p0, o.vertices.items[0].position));
        EXPECT_TRUE(Near(p1, o.vertices.items[o.vertices.count - 1].position));
        // Columns step across, rows step down, evenly.
        const int h = c.horizontal == kKeep ? 2 : c.horizontal, v = c.vertical == kKeep ? 2 : c.vertical;
        // Brought into the plane of the view, so one pair of checks serves the three views.
        const tPOINT2D q0 = Make2D(p0, c.viewMode), q1 = Make2D(p1, c.viewMode);
        const tPOINT2D second = Make2D(o.vertices.items[1].position, c.viewMode);
        // A row holds v + 2 vertices, so this index is the start of the second row, for example 5
        // when v is 3.
        const tPOINT2D nextRow = Make2D(o.vertices.items[v + 2].position, c.viewMode);
        EXPECT_NEAR(second.x - q0.x, (q1.x - q0.x) / (v + 1), 1e-4f);
        EXPECT_NEAR(nextRow.y - q0.y, (q1.y - q0.y) / (h + 1), 1e-4f);
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Flat Surface");
    }
}

TEST_F(SurfaceTest, FlatRefusals) {
    Activate("Flat");
    // No extent in pixels: no dialog.
    front.Drag(Left, 100, 100, 100, 250, 3);
    EXPECT_EQ(host.Count(SR_NAME_OBJECT), 0);
    // Negative steps, and grids past the limit (overflowing int included).
    for (int steps : {-1, 5000, 2147483647}) {
        SCOPED_TRACE(steps);
        prompts.backend().clear();
        // The negative case sets only the horizontal count to -1 and leaves 3 for the other, so
        // one bad count must be enough to refuse.
        NameAnswers(IDOK, steps, steps > 0 ? steps : 3);
        front.Drag(Left, 100, 100, 200, 250, 3);
        // Only the oversized grids explain themselves: 5000 steps each way would be 5002 * 5002,
        // about 25 million vertices. At the largest int, adding the border rows would already
        // overflow.
        EXPECT_EQ(Shown(shapeforge::kSurfaceTooBigText), steps > 0);
    }
    NameAnswers(IDCANCEL);
    front.Drag(Left, 100, 100, 200, 250, 3);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(SurfaceTest, FlatReleaseWithoutItsPointsOrViewAsksNothingAndRecordsNothing) {
    Activate("Flat");
    // An entry from before, which a refused release must neither remove nor cover with one of its
    // own.
    Backup(BT_FLAGS, "Earlier", 0, &scene.Params());
    NameAnswers(IDOK);
    // The handler is taken from the module and called directly, so that the test can hand it a
    // block with a pointer missing.
    auto release = sftest::Export<tProcedure>("FlatOnLButtonUp");
    qlmViewDescriptor view = qltest::FrontView();
    POINT mouse = {200, 250};
    int keys = 0;
    for (int drop = 0; drop < 3; ++drop) {
        SCOPED_TRACE(drop);
        // The block is filled in again on each pass, so exactly one pointer is missing at a time.
        tProcParams* p = Direct(&view, &mouse, &keys);
        *p->pressPoint = front.PointAt(100, 100);
        *p->cursorPoint = front.PointAt(200, 250);
        if (drop == 0) p->view = nullptr;
        if (drop == 1) p->pressPoint = nullptr;
        if (drop == 2) p->cursorPoint = nullptr;
        EXPECT_EQ(release(p), 0u);
    }
    EXPECT_EQ(host.Count(SR_NAME_OBJECT), 0);
    EXPECT_EQ(Count(), 0);
    // Still just the earlier entry after three refusals.
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Earlier");
    // With all three the release builds and records its step.
    tProcParams* p = Direct(&view, &mouse, &keys);
    EXPECT_EQ(release(p), PR_REDRAW);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(UndoCount(), 2);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Flat Surface");
}

// ---- undo ----

TEST_F(SurfaceTest, UndoAndRedoGiveBackTheScenesBytes) {
    Activate("Flat");
    // An object that was there before, so undo has to bring back a scene with contents and not
    // merely an empty one.
    Add(qltest::MakeMeshObject("keep", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    front.Drag(Left, 100, 100, 200, 250, 3);
    ASSERT_EQ(Count(), 2);
    const qltest::SceneSnapshot after = qltest::SnapshotScene(scene);
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    scene.UndoStack()->PerformRedo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(after, qltest::SnapshotScene(scene)));
}

}  // namespace
