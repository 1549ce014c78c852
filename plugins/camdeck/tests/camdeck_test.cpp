// The view tools of camdeck.qlp as the program runs them: the handler sets
// come from its toolbar, the tools are activated in a scene controller and
// driven like an editing view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QToolBar>
#include <cmath>
#include <memory>

#include "camdeck/logic/view_ops.h"
#include "core/scene/scene.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "fennick/direct3d.h"
#include "platform/module.h"
#include "sdk/plugin.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/fake_host.h"
#include "support/scripted_prompts.h"
#include "support/tool_fixtures.h"
#include "support/view_driver.h"

namespace {

using qltest::Left;
using qltest::Right;

constexpr DWORD kViewChanged = PR_VIEW_ONLY | PR_REDRAW;
const qltest::Keys kAlt{.alt = true};

int gArgc = 1;
char gName[] = "test_plugins_camdeck";
char* gArgv[] = {gName, nullptr};

QApplication& App() {
    static QApplication* app = new QApplication(gArgc, gArgv);  // lives to the end of the run
    return *app;
}

QLModule Camdeck() {
    static QLModule module = [] {
        std::string error;
        QLModule m = platform::loadModule(std::string(QUILLON_BIN_DIR) + "/Plugins/camdeck.qlp", error);
        if (!m) ADD_FAILURE() << error;
        return m;
    }();
    return module;
}

template <class T>
T Export(const char* name) {
    return reinterpret_cast<T>(platform::moduleExport(Camdeck(), name));
}

class CamdeckTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        scene.SetBusy(0);
        host.Attach(scene);
        prompts.allowUnusedAnswers();
        ASSERT_EQ(Export<tIndexWordProc>(ql_export::GetProcsAmount)(0), 1u);
        frame = std::make_unique<QWidget>();
        QToolBar* bar = nullptr;
        ASSERT_EQ(Export<tOnLoadToolBarProc>(ql_export::OnLoadToolBar)(0, &bar, frame.get(), nullptr, Camdeck()), 1u);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->windowTitle(), "View Tools");
        const QList<QAction*> actions = bar->actions();
        ASSERT_EQ(actions.size(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(actions[i]->property(QL_BUTTON_ID).toInt(), 40 + i);
            EXPECT_TRUE(actions[i]->isCheckable());
            sets[i] = reinterpret_cast<qlmProcsSet*>(actions[i]->property(QL_BUTTON_DATA).toULongLong());
            ASSERT_NE(sets[i], nullptr);
            sets[i]->ownerId = 7000 + i;
        }
    }
    void TearDown() override {
        scene.Tools().ActivateProc(nullptr);
        for (qlmProcsSet* s : sets) delete s;
    }

    enum Tool { Zoom, Pan, Fit, Scroll, BackImage };
    void Use(Tool t) { scene.Tools().ActivateProc(sets[t]); }
    int AddBox(const char* name, tPOINT min, tPOINT max, DWORD flags) {
        tObject o(name);
        o.vertices.AddVertex(min, {0, 0, 1});
        o.vertices.AddVertex(max, {0, 0, 1});
        o.flags = flags;
        return scene.Objects()->AddObject(&o);
    }

    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    CScene scene;
    qltest::FakeHost host;
    std::unique_ptr<QWidget> frame;
    qlmProcsSet* sets[5] = {};
};

void ExpectPixel(const qlmViewDescriptor& v, const tPOINT& p, int x, int y) {
    const POINT s = ConvertToScreen(p.x, p.y, p.z, &v);
    EXPECT_NEAR(s.x, x, 1);
    EXPECT_NEAR(s.y, y, 1);
}

TEST_F(CamdeckTest, ToolbarSetsAreAltForZoomPanFit) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sets[i]->alternate, i < 3 ? 1 : 0) << i;
    EXPECT_NE(sets[Zoom]->onLButtonUp, nullptr);
    EXPECT_NE(sets[Zoom]->onMouseMoveLBD, nullptr);
    EXPECT_NE(sets[Zoom]->onRButtonDown, nullptr);
    EXPECT_EQ(sets[Zoom]->onLButtonDown, nullptr);
    EXPECT_NE(sets[Scroll]->preMode, nullptr);
    EXPECT_NE(sets[Scroll]->postMode, nullptr);
    EXPECT_NE(sets[Scroll]->onMouseMove, nullptr) << "a tool that stays chosen";
    EXPECT_NE(sets[Zoom]->cursorIdle, nullptr);
}

// A click zooms in by 1.2 around the cursor, a right click out by 0.8
// around the clicked point: that point ends in the middle of the view.
TEST_F(CamdeckTest, ZoomClicksAroundThePoint) {
    Use(Zoom);
    qltest::ViewDriver front(scene, qltest::FrontView());
    const tPOINT p = front.PointAt(300, 100);
    EXPECT_EQ(front.Click(Left, 300, 100, kAlt) & kViewChanged, kViewChanged);
    EXPECT_FLOAT_EQ(front.View().scale, 120.0f);
    ExpectPixel(front.View(), p, 200, 150);

    const tPOINT q = front.PointAt(50, 250);
    EXPECT_EQ(front.Press(Right, 50, 250, kAlt) & kViewChanged, kViewChanged);
    front.Release(Right, 50, 250, kAlt);
    EXPECT_FLOAT_EQ(front.View().scale, 96.0f);
    ExpectPixel(front.View(), q, 200, 150);
}

// A rectangle fills the view, dragged either way.
TEST_F(CamdeckTest, ZoomRectangleEitherWay) {
    Use(Zoom);
    qltest::ViewDriver a(scene, qltest::TopView());
    qltest::ViewDriver b(scene, qltest::TopView());
    const tPOINT middle = a.PointAt(200, 150);
    a.Drag(Left, 150, 100, 250, 200, 4, kAlt);
    b.Drag(Left, 250, 200, 150, 100, 4, kAlt);
    EXPECT_FLOAT_EQ(a.View().scale, 300.0f);  // min(400 / 100, 300 / 100) x 100
    EXPECT_EQ(std::memcmp(&a.View(), &b.View(), sizeof(qlmViewDescriptor)), 0);
    ExpectPixel(a.View(), middle, 200, 150);
}

// Pan keeps the grabbed point under the mouse.
TEST_F(CamdeckTest, PanDragsTheView) {
    Use(Pan);
    qltest::ViewDriver left(scene, qltest::LeftView());
    const tPOINT grabbed = left.PointAt(100, 100);
    EXPECT_NE(left.Drag(Left, 100, 100, 160, 130, 3, kAlt) & kViewChanged, 0u);
    EXPECT_FLOAT_EQ(left.View().scale, 100.0f);
    ExpectPixel(left.View(), grabbed, 160, 130);
}

// In the user view Pan moves the camera by previous - cursor and Zoom does
// nothing; the handlers are called as the scene calls them.
TEST_F(CamdeckTest, UserViewPanMovesTheCamera) {
    qlmViewDescriptor view = qltest::UserView();
    view.engineState.cameraFrom = {0, 0, 10};
    view.engineState.cameraAt = {0, 0, 0};
    const qlmViewDescriptor before = view;
    POINT mouse = {100, 100};
    tPOINT cursor = {1, 2, 0}, previous = {3, 1, 0}, press = {0, 0, 0};
    tProcParams p = scene.Params();
    p.view = &view;
    p.mousePoint = &mouse;
    p.cursorPoint = &cursor;
    p.previousPoint = &previous;
    p.pressPoint = &press;
    EXPECT_EQ(sets[Zoom]->onLButtonUp(&p), 0u);
    EXPECT_EQ(sets[Zoom]->onRButtonDown(&p), 0u);
    EXPECT_EQ(std::memcmp(&view, &before, sizeof(view)), 0);
    sets[Pan]->onLButtonDown(&p);
    EXPECT_EQ(sets[Pan]->onMouseMoveLBD(&p), kViewChanged);
    EXPECT_FLOAT_EQ(view.engineState.cameraFrom.x, 2);
    EXPECT_FLOAT_EQ(view.engineState.cameraFrom.y, -1);
    EXPECT_FLOAT_EQ(view.engineState.cameraAt.x, 2);
    EXPECT_FLOAT_EQ(view.engineState.cameraAt.z, 0);
}

// Fit leaves a 10 % margin around the taken objects' box (here the
// selected one, in selection mode: hovering changes what is marked).
TEST_F(CamdeckTest, FitFramesTheTakenObjects) {
    qltest::SetSelectedMode(true);
    AddBox("chosen", {0, 0, 0}, {1, 2, 0}, EF_SELECTED);
    AddBox("far", {10, 10, 0}, {11, 11, 0}, 0);
    Use(Fit);
    qltest::ViewDriver front(scene, qltest::FrontView());
    EXPECT_EQ(front.Click(Left, 10, 200, kAlt) & kViewChanged, kViewChanged);
    EXPECT_FLOAT_EQ(front.View().scale, 135.0f);  // 0.9 x 300 pixels / 2 units
    ExpectPixel(front.View(), {0.5f, 1, 0}, 200, 150);
    ExpectPixel(front.View(), {0, 2, 0}, 200 - 68, 15);

    front.Press(Right, 10, 200, kAlt);
    front.Release(Right, 10, 200, kAlt);
    ExpectPixel(front.View(), {5.5f, 5.5f, 0}, 200, 150);  // all objects

    scene.Objects()->UnSelectAll();
    scene.Objects()->UnMarkAll();
    const qlmViewDescriptor before = front.View();
    EXPECT_EQ(front.Click(Left, 10, 200, kAlt), 0u) << "nothing taken, nothing changes";
    EXPECT_EQ(std::memcmp(&front.View(), &before, sizeof(before)), 0);
}

TEST_F(CamdeckTest, FitInTheUserViewMovesTheCameraBack) {
    qlmViewDescriptor view = qltest::UserView();
    view.engineState.cameraFrom = {0, 0, 50};
    view.engineState.cameraAt = {0, 0, 40};
    view.engineState.fieldOfView = 90;
    camdeck::FitBox(view, {-1, -1, -1}, {1, 1, 1});
    const float f = std::sqrt(12.0f) / 2;  // half the diagonal over tan(45 degrees)
    EXPECT_FLOAT_EQ(view.engineState.cameraAt.z, 0);
    EXPECT_NEAR(view.engineState.cameraFrom.z, f, 1e-5);
    EXPECT_NEAR(view.engineState.cameraFrom.x, 0, 1e-6);
}

// Resting 5 pixels from the right border starts the 50 ms timer, whose ticks
// scroll by (24 - 5) / 4 = 4 pixels; the middle of the view stops it.
TEST_F(CamdeckTest, ScrollNearTheBorder) {
    int period = 0, killed = -1;
    host.Respond(SR_ADD_TIMER, [&](const qltest::RequestCall& c) {
        period = *reinterpret_cast<int*>(c.a5);
        return uintptr_t(3);
    });
    host.Respond(SR_KILL_TIMER, [&](const qltest::RequestCall& c) {
        killed = *reinterpret_cast<int*>(c.a4);
        return uintptr_t(0);
    });
    Use(Scroll);
    EXPECT_EQ(CurrentState.params.procLists->lists[EL_MOUSEMOVE].Count(), 1);
    qltest::ViewDriver front(scene, qltest::FrontView());
    front.Hover(395, 150);
    ASSERT_EQ(host.Count(SR_ADD_TIMER), 1);
    const qltest::RequestCall add = host.CallsTo(SR_ADD_TIMER)[0];
    EXPECT_EQ(period, 50);
    auto tick = reinterpret_cast<tProcedure>(add.a4);
    ASSERT_NE(tick, nullptr);
    const float x0 = front.View().offset[0];
    EXPECT_EQ(tick(&scene.Params()), kViewChanged);
    EXPECT_FLOAT_EQ(front.View().offset[0], x0 + 4 / 100.0f);
    front.Hover(390, 150);
    EXPECT_EQ(host.Count(SR_ADD_TIMER), 1) << "a running timer runs on";

    front.Hover(200, 150);
    ASSERT_EQ(host.Count(SR_KILL_TIMER), 1);
    EXPECT_EQ(killed, 3);
    Use(BackImage);
    EXPECT_EQ(CurrentState.params.procLists->lists[EL_MOUSEMOVE].Count(), 0);
}

// The view gets no mouse move once the pointer has left it (over a bar, or
// out of the window): the timer looks where the cursor is on the screen,
// and a cursor outside the active view stops the scrolling.
TEST_F(CamdeckTest, ScrollStopsWhenTheCursorLeavesTheView) {
    host.Respond(SR_ADD_TIMER, [](const qltest::RequestCall&) { return uintptr_t(3); });
    host.Respond(SR_KILL_TIMER, [](const qltest::RequestCall&) { return uintptr_t(0); });
    frame->setGeometry(100, 100, 800, 600);
    CDirect3D engine;
    engine.window = frame.get();
    struct EngineScope {
        tProcParams& params;
        CDirect3D* old;
        ~EngineScope() { params.engine = old; }
    } scope{scene.Params(), scene.Params().engine};
    scene.Params().engine = &engine;
    Use(Scroll);
    qltest::ViewDriver front(scene, qltest::FrontView());
    front.Hover(395, 150);
    ASSERT_EQ(host.Count(SR_ADD_TIMER), 1);
    auto tick = reinterpret_cast<tProcedure>(host.CallsTo(SR_ADD_TIMER)[0].a4);
    ASSERT_NE(tick, nullptr);
    QCursor::setPos(frame->mapToGlobal(QPoint(395, 150)));
    const float x0 = front.View().offset[0];
    EXPECT_EQ(tick(&scene.Params()), kViewChanged) << "the cursor rests at the border";
    QCursor::setPos(frame->mapToGlobal(QPoint(500, 150)));  // right of the view, no event for it
    EXPECT_EQ(tick(&scene.Params()), 0u);
    EXPECT_FLOAT_EQ(front.View().offset[0], x0 + 4 / 100.0f) << "scrolled once only";
    EXPECT_EQ(host.Count(SR_KILL_TIMER), 1);
}

TEST(ScrollDirection, BordersAndCorners) {
    struct {
        POINT m;
        int direction;
        int distance;
    } cases[] = {
        {{5, 5}, 0, 0},     {{5, 295}, 6, 5},   {{3, 150}, 7, 3},    {{395, 10}, 2, 7},  {{395, 290}, 4, 7},
        {{395, 150}, 3, 5}, {{200, 19}, 1, 19}, {{200, 285}, 5, 15}, {{200, 150}, 0, 0},
    };
    for (const auto& c : cases) {
        int distance = -1;
        EXPECT_EQ(camdeck::ScrollDirection(c.m, 400, 300, distance), c.direction) << c.m.x << "," << c.m.y;
        EXPECT_EQ(distance, c.distance) << c.m.x << "," << c.m.y;
    }
    EXPECT_EQ(camdeck::ScrollStep(0), 6);
    EXPECT_EQ(camdeck::ScrollStep(19), 1);
}

// BackImage: a left drag moves the image, a right drag scales it, never
// above 2.0.
TEST_F(CamdeckTest, BackImageMovesAndScales) {
    Use(BackImage);
    qltest::ViewDriver front(scene, qltest::FrontView());
    front.View().engineState.backImageScale = 1.0f;
    front.View().engineState.stateByte1 = 4;  // speed factor (4 + 1) x 0.2 = 1
    front.Drag(Left, 100, 100, 150, 80, 1);
    EXPECT_NE(front.View().engineState.background & BG_IMAGE_PLACED, 0u);
    EXPECT_NEAR(front.View().engineState.backImageOffset[0], 50 * 0.002f, 1e-6);
    EXPECT_NEAR(front.View().engineState.backImageOffset[1], -20 * 0.002f, 1e-6);

    front.Drag(Right, 100, 100, 100, 60, 1);  // up 40 pixels: x (1 - 40 x 0.0025)
    EXPECT_NEAR(front.View().engineState.backImageScale, 0.9f, 1e-6);
    front.Drag(Right, 100, 0, 100, 1000, 1);
    EXPECT_FLOAT_EQ(front.View().engineState.backImageScale, 2.0f);
    front.Drag(Right, 100, 1000, 100, 0, 1);
    EXPECT_LT(front.View().engineState.backImageScale, 0.0f) << "no lower bound";
}

}  // namespace
