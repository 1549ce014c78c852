// The faces Fill Spline, Flat and Single build toward the view they were
// made in, in each of the six flat views and whichever way the user went
// round: every new face's outward normal (GetNormal) points at the viewer.
#include <string>
#include <vector>

#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "shapeforge_fixture.h"
#include "support/tool_fixtures.h"

namespace {

using qltest::Left;

constexpr int kFlatViews[] = {VM_TOP, VM_BOTTOM, VM_LEFT, VM_RIGHT, VM_FRONT, VM_BACK};

// Pixels of a pentagon with one reflex corner, clockwise on the screen, and
// the same corners the other way round.
const std::vector<POINT> kClockwise = {{100, 100}, {220, 100}, {220, 200}, {160, 150}, {100, 200}};
const std::vector<POINT> kCounterClockwise(kClockwise.rbegin(), kClockwise.rend());

// How many of the object's faces have an outward normal toward the viewer of
// the view, and how many at all.
struct tFacing {
    int toward = 0, faces = 0;
};
tFacing Facing(const tObject& o, int viewMode) {
    tFacing r;
    for (int f = 0; f < o.faces.count; ++f) {
        const int* c = o.faces.items[f].vertexIndex;
        const tPOINT n = GetNormal(o.vertices.items[c[0]].position, o.vertices.items[c[1]].position,
                                   o.vertices.items[c[2]].position);
        r.toward += DotProduct(n, ViewDepth(viewMode)) > 0.99f;
        ++r.faces;
    }
    return r;
}

class FacingTest : public sftest::ShapeforgeTest {};

TEST_F(FacingTest, NewFacesFaceTheViewTheyWereMadeIn) {
    for (int mode : kFlatViews) {
        for (const std::vector<POINT>* order : {&kClockwise, &kCounterClockwise}) {
            const std::string way = order == &kClockwise ? "clockwise" : "counter-clockwise";
            SCOPED_TRACE(testing::Message() << "view " << mode << ", " << way);
            qltest::ViewDriver view(scene, qltest::MakeView(mode));

            // Fill Spline on a closed spline through the corners, at some
            // depth off the view plane.
            scene.Reset();
            SetLevel(LV_SPLINES);
            Activate("FillSpline");
            tVertReference* s = Splines().CreateNewSpline();
            for (const POINT& p : *order) s->AddVertex(view.PointAt(p.x, p.y) + ViewDepth(mode) * 0.75f);
            s->closed = 1;
            const POINT edge = {((*order)[0].x + (*order)[1].x) / 2, ((*order)[0].y + (*order)[1].y) / 2};
            view.Click(Left, edge.x, edge.y);
            ASSERT_EQ(Count(), 1);
            const tFacing fill = Facing(Obj(0), mode);
            EXPECT_EQ(fill.faces, 3);
            EXPECT_EQ(fill.toward, fill.faces) << "Fill Spline";
            for (int i = 0; i < Obj(0).vertices.count; ++i)
                EXPECT_GT(DotProduct(Obj(0).vertices.items[i].normal, ViewDepth(mode)), 0.99f) << "vertex " << i;

            // Flat, dragged down to the right or down to the left: the grid
            // as built runs one way round or the other.
            scene.Reset();
            Activate("Flat");
            const bool right = order == &kClockwise;
            const POINT from = {right ? 100 : 220, 100}, to = {right ? 220 : 100, 200};
            view.Drag(Left, from.x, from.y, to.x, to.y, 3);
            ASSERT_EQ(Count(), 1);
            const tFacing flat = Facing(Obj(0), mode);
            EXPECT_EQ(flat.faces, 18);
            EXPECT_EQ(flat.toward, flat.faces) << "Flat";

            // Single: three free points clicked into a marked object.
            scene.Reset();
            Add(tObject("target"));
            Obj(0).Mark();
            SetLevel(LV_VERTICES);
            Activate("Single");
            for (int k : {0, 1, 2}) view.Click(Left, (*order)[k].x, (*order)[k].y);
            ASSERT_EQ(Obj(0).faces.count, 1);
            EXPECT_EQ(Facing(Obj(0), mode).toward, 1) << "Single";
        }
    }
}

}  // namespace
