// The overlay of the Line and Plane picks: registered in the wire-render
// list while the tool is active, drawn from the picks (and the mouse while it
// moves), nothing in the 3D view, gone when the tool is left.
#include <QImage>

#include "dravel/procslist.h"
#include "dravel/state.h"
#include "fennick/dc.h"
#include "lineup/logic/pick_tools.h"
#include "lineup_fixture.h"
#include "sdk/eventlists.h"
#include "sdk/levels.h"
#include "sdk/results.h"

namespace {

using qltest::Left;

class OverlayTest : public lutest::LineupTest {
protected:
    OverlayTest() : image(400, 300, QImage::Format_RGB32), dc(&image) { image.fill(Qt::black); }

    int Registered(const char* name) { return scene.Lists()->GetList(EL_WIRE_RENDER)->Find(name); }
    // The wire-render Post procedures as a view's redraw runs them.
    DWORD Redraw(qlmViewDescriptor* view) {
        image.fill(Qt::black);
        tProcParams* p = Direct(view, 0, 0);
        p->mousePoint = nullptr;
        p->dc = &dc;
        const DWORD r = scene.Lists()->GetList(EL_WIRE_RENDER)->ProcessPost(p);
        p->dc = nullptr;
        return r;
    }
    // Ink near the middle of the segment a-b.
    bool InkBetween(POINT a, POINT b) const {
        const int mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        for (int y = my - 3; y <= my + 3; ++y)
            for (int x = mx - 3; x <= mx + 3; ++x)
                if (image.pixel(x, y) != qRgb(0, 0, 0)) return true;
        return false;
    }
    bool AnyInk() const {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(0, 0, 0)) return true;
        return false;
    }
    void Pick(qltest::ViewDriver& view, const tPOINT& p) {
        const POINT px = view.PixelOf(p);
        view.Click(Left, px.x, px.y);
    }

    QImage image;
    CDC dc;
    const tPOINT a = {-1, 1, 0}, b = {1, 1, 0}, c = {0, -1, 0};
};

TEST_F(OverlayTest, LineShowsTheRubberLineThenThePickedLineAndGoesAwayWithTheTool) {
    AddMarked({a, b, c});
    SetLevel(LV_VERTICES);
    Activate("Line");
    EXPECT_GE(Registered(lineup::kLineDrawingName), 0);
    qltest::ViewDriver front(scene, qltest::FrontView());
    front.SetDC(&dc);
    Pick(front, a);
    image.fill(Qt::black);
    EXPECT_EQ(front.MoveTo(350, 250) & PR_OVERLAY, PR_OVERLAY);
    EXPECT_TRUE(InkBetween(front.PixelOf(a), {350, 250}));
    EXPECT_EQ(scene.Objects()->scratch[3], 0u);  // the request lasts for the move only
    front.SetDC(nullptr);

    qlmViewDescriptor view = front.View();
    EXPECT_EQ(Redraw(&view), PR_OVERLAY);
    EXPECT_FALSE(AnyInk());  // one pick and no mouse: nothing to join
    Pick(front, b);
    EXPECT_EQ(Redraw(&view), PR_OVERLAY);
    EXPECT_TRUE(InkBetween(front.PixelOf(a), front.PixelOf(b)));
    qlmViewDescriptor v3d = qltest::View3D();
    EXPECT_EQ(Redraw(&v3d), 0u);
    EXPECT_FALSE(AnyInk());

    Activate("Axis");  // Line's PostMode runs
    EXPECT_LT(Registered(lineup::kLineDrawingName), 0);
    EXPECT_EQ(Redraw(&view), 0u);
    EXPECT_FALSE(AnyInk());
}

TEST_F(OverlayTest, PlaneDrawsAGrowingTriangle) {
    AddMarked({a, b, c});
    SetLevel(LV_VERTICES);
    Activate("Plane");
    EXPECT_GE(Registered(lineup::kPlaneDrawingName), 0);
    qltest::ViewDriver front(scene, qltest::FrontView());
    Pick(front, a);
    qlmViewDescriptor view = front.View();
    EXPECT_EQ(Redraw(&view), PR_OVERLAY);
    EXPECT_FALSE(AnyInk());  // one pick and no mouse: nothing to join
    Pick(front, b);
    EXPECT_EQ(Redraw(&view), PR_OVERLAY);
    EXPECT_FALSE(AnyInk());  // two picks wait for the mouse to stand in for the third
    front.SetDC(&dc);
    image.fill(Qt::black);
    const POINT m = {200, 260};
    front.MoveTo(m.x, m.y);
    const POINT pa = front.PixelOf(a), pb = front.PixelOf(b);
    EXPECT_TRUE(InkBetween(pa, pb));
    EXPECT_TRUE(InkBetween(pb, m));
    EXPECT_TRUE(InkBetween(m, pa));
    front.SetDC(nullptr);
    Pick(front, c);
    Redraw(&view);
    const POINT pc = front.PixelOf(c);
    EXPECT_TRUE(InkBetween(pb, pc));
    EXPECT_TRUE(InkBetween(pc, pa));
    // With three picks a mouse move draws nothing more.
    EXPECT_EQ(front.MoveTo(10, 10) & PR_OVERLAY, 0u);
    Activate("View");  // Plane's PostMode runs
    EXPECT_LT(Registered(lineup::kPlaneDrawingName), 0);
}

TEST_F(OverlayTest, PicksThatNoLongerExistDrawNothing) {
    const int o = AddMarked({a, b, c});
    SetLevel(LV_VERTICES);
    Activate("Line");
    qltest::ViewDriver front(scene, qltest::FrontView());
    Pick(front, c);
    Pick(front, b);
    Obj(o).DeleteVertex(2);
    qlmViewDescriptor view = front.View();
    EXPECT_EQ(Redraw(&view), PR_OVERLAY);
    EXPECT_FALSE(AnyInk());
    scene.Objects()->DeleteObject(o);
    EXPECT_EQ(Redraw(&view), PR_OVERLAY);
    EXPECT_FALSE(AnyInk());
}

}  // namespace
