// magnet.qlp as the program runs it: probed and placed by the procedure
// loader, its toolbar registered, its buttons clicked, and a tool driven in
// a scene controller like an editing view, with the snapping hooks in the
// event lists in front of the tool.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>

#include "core/scene/scene.h"
#include "dravel/global.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "platform/keys.h"
#include "sdk/eventlists.h"
#include "support/fake_host.h"
#include "support/placed_plugins.h"
#include "support/scripted_prompts.h"
#include "support/tool_fixtures.h"
#include "support/view_driver.h"
#include "ui/bars/qt_bar_host.h"

using qlm::CQtToolBarWindow;

namespace {

using qltest::Left;

enum Button { Splines = 0, Vertices = 1, Edges = 2, Grid = 3, Separator = 4, ThreeD = 5, NoDepth = 6 };

// The tool in front of which the hooks run: it keeps the cursor point it sees.
tPOINT gSeen;
int gCalls = 0;
DWORD Record(tProcParams* p) {
    gSeen = *p->cursorPoint;
    ++gCalls;
    return 0;
}

class MagnetTest : public ::testing::Test {
protected:
    MagnetTest() {
        scene.SetBusy(0);
        host.Attach(scene);
        prompts.allowUnusedAnswers();
        Axis = {0, 0, 0};
        bar = placed.Bar("Snapping Tools");
        tool.onMouseMove = tool.onMouseMoveLBD = tool.onLButtonDown = Record;
        tool.ownerId = 9000;
        gCalls = 0;
        gSeen = {-99, -99, -99};
    }
    ~MagnetTest() override { Axis = {0, 0, 0}; }

    void Use(std::initializer_list<Button> buttons) {
        for (Button b : buttons) qltest::PlacedPlugins::Click(bar, b);
    }
    bool Checked(Button b) { return qltest::PlacedPlugins::Button(bar, b)->isChecked(); }
    // Lists (by number) that hold a procedure of that name.
    std::vector<int> ListsWith(const char* name) {
        std::vector<int> lists;
        for (int i = 0; i < EVENT_LIST_COUNT; ++i)
            if (scene.Lists()->GetList(i)->Find(name) >= 0) lists.push_back(i);
        return lists;
    }
    void AddTriangle(tPOINT a, tPOINT b, tPOINT c) {
        tObject o = qltest::MakeMeshObject("tri", {a, b, c});
        scene.Objects()->AddObject(&o);
    }
    // The cursor point the tool sees at a pointer move (twice, so that the
    // previous point is the pointer's own).
    tPOINT SeenAt(qltest::ViewDriver& view, int x, int y) {
        view.Hover(x, y);
        view.Hover(x, y);
        return gSeen;
    }

    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    CScene scene;
    qltest::FakeHost host;
    qltest::PlacedPlugins placed{scene, {"magnet.qlp"}};
    QToolBar* bar = nullptr;
    qlmProcsSet tool = {};
};

TEST_F(MagnetTest, ToolbarOfSixCheckButtons) {
    ASSERT_EQ(placed.probed, 1);
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), 7);
    EXPECT_TRUE(actions[Separator]->isSeparator());
    const char* tips[] = {"Snapping to splines' vertices",
                          "Toggle snapping to vertices",
                          "Toggle snapping to edges",
                          "Toggle snapping to grid",
                          "",
                          "Toggle 3D snapping",
                          "Toggle NO-depth snapping"};
    int command = 40;
    for (int i = 0; i < 7; ++i) {
        if (i == Separator) continue;
        SCOPED_TRACE(i);
        EXPECT_TRUE(actions[i]->isCheckable());
        EXPECT_FALSE(actions[i]->isChecked());
        EXPECT_EQ(actions[i]->property(QL_BUTTON_ID).toInt(), command++);
        EXPECT_EQ(CQtToolBarWindow::ToolTipOf(actions[i]).toStdString(), tips[i]);
        const qlmProcsSet* set = qltest::PlacedPlugins::Set(bar, i);
        ASSERT_NE(set, nullptr);
        EXPECT_NE(set->preMode, nullptr);
        EXPECT_NE(set->postMode, nullptr);
        EXPECT_EQ(set->onLButtonDown, nullptr);
        EXPECT_NE(set->ownerId, 0);
    }
}

TEST_F(MagnetTest, NoToolbarWithoutAFrame) {
    QLModule module = placed.plugins.Plugins()[0].module;
    auto load = reinterpret_cast<tOnLoadToolBarProc>(placed.plugins.Plugins()[0].GetProc("OnLoadToolBar"));
    ASSERT_NE(load, nullptr);
    QToolBar* none = nullptr;
    EXPECT_EQ(load(0, &none, nullptr, nullptr, module), 0u);
    EXPECT_EQ(none, nullptr);
    ASSERT_FALSE(prompts.texts().empty());
    EXPECT_EQ(prompts.texts().back(), "Resources not found or Editor window was not created!");
    EXPECT_EQ(prompts.last()->caption, "Internal Error:");
}

// The three vertex kinds share one hook name; it goes with the last of them.
TEST_F(MagnetTest, HooksComeAndGoWithTheButtons) {
    const std::vector<int> five = {EL_LBUTTONDOWN, EL_RBUTTONDOWN, EL_MOUSEMOVE_LBD, EL_MOUSEMOVE_RBD, EL_MOUSEMOVE};
    Use({Vertices});
    EXPECT_TRUE(Checked(Vertices));
    EXPECT_EQ(ListsWith("Vertex Snapper"), five);
    const CProcsList& down = *scene.Lists()->GetList(EL_LBUTTONDOWN);
    const tResidentProc* hook = down.Get(down.Find("Vertex Snapper"));
    EXPECT_NE(hook->pre, nullptr);
    EXPECT_EQ(hook->post, nullptr);
    Use({Edges, Vertices});
    EXPECT_FALSE(Checked(Vertices));
    EXPECT_EQ(ListsWith("Vertex Snapper"), five) << "edge snapping is still on";
    Use({Splines, Edges});
    EXPECT_EQ(ListsWith("Vertex Snapper"), five);
    Use({Grid, Splines});
    EXPECT_TRUE(ListsWith("Vertex Snapper").empty());
    EXPECT_EQ(ListsWith("Grid Snapper"), five);
    const tResidentProc* grid = down.Get(down.Find("Grid Snapper"));
    EXPECT_NE(grid->post, nullptr) << "before and after the button-down handlers";
    Use({ThreeD, NoDepth, Grid, ThreeD, NoDepth});
    for (int i = 0; i < EVENT_LIST_COUNT; ++i) EXPECT_EQ(scene.Lists()->GetList(i)->Count(), 0) << i;
}

struct KindCase {
    const char* name;
    std::initializer_list<Button> buttons;
    int viewMode;
    int x, y;
    tPOINT expected;
};

// Each kind on its own: the tool's cursor point lands on the target, the
// depth coordinate coming from the previous point unless 3D snapping is on.
TEST_F(MagnetTest, EachKindPutsTheCursorOnItsTarget) {
    AddTriangle({0, 0, 0.03f}, {1, 0, 0.03f}, {0, 1, 0.03f});  // Front: (150, 150) (250, 150) (150, 50)
    AddTriangle({3, 0.03f, 0}, {3, 0.03f, 1}, {4, 0.03f, 0});  // Top: (450, 150) (450, 250) (550, 150)
    tVertReference* spline = scene.Splines()->CreateNewSpline();
    spline->AddVertex({-1, -1, 0});
    scene.Tools().ActivateProc(&tool);
    const KindCase cases[] = {
        {"vertex", {Vertices}, VM_FRONT, 252, 151, {1, 0, 0}},
        {"vertex 3D", {Vertices, ThreeD}, VM_FRONT, 252, 151, {1, 0, 0.03f}},
        {"edge", {Edges}, VM_FRONT, 200, 153, {0.5f, 0, 0}},
        {"edge 3D", {Edges, ThreeD}, VM_FRONT, 200, 152, {0.5f, 0, 0.03f}},
        {"spline", {Splines}, VM_FRONT, 51, 249, {-1, -1, 0}},
        {"vertex in Top", {Vertices}, VM_TOP, 452, 151, {3, 0, 0}},
        {"vertex in Top 3D", {Vertices, ThreeD}, VM_TOP, 452, 151, {3, 0.03f, 0}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        Use(c.buttons);
        scene.previousPoint = {0, 0, 0};
        qltest::ViewDriver view(scene, qltest::MakeView(c.viewMode));
        const tPOINT seen = SeenAt(view, c.x, c.y);
        EXPECT_NEAR(seen.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(seen.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(seen.z, c.expected.z, 1e-5f);
        Use(c.buttons);  // off again
    }
    EXPECT_EQ(scene.Lists()->GetList(EL_MOUSEMOVE)->Count(), 0);
}

// Far off the view plane a vertex snaps only in no-depth mode.
TEST_F(MagnetTest, NoDepthSnapsVerticesBehindThePlane) {
    AddTriangle({0, 0, -2}, {1, 0, -2}, {0, 1, -2});
    scene.Tools().ActivateProc(&tool);
    qltest::ViewDriver front(scene, qltest::FrontView());
    Use({Vertices});
    tPOINT seen = SeenAt(front, 252, 151);
    EXPECT_FLOAT_EQ(seen.x, 1.02f) << "no target: the pointer's own point";
    Use({NoDepth});
    seen = SeenAt(front, 252, 151);
    EXPECT_EQ(seen, (tPOINT{1, 0, 0}));
    Use({ThreeD});
    seen = SeenAt(front, 252, 151);
    EXPECT_EQ(seen, (tPOINT{1, 0, -2}));
}

TEST_F(MagnetTest, GridMovesThePointerOntoTheLines) {
    scene.Tools().ActivateProc(&tool);
    qltest::ViewDriver front(scene, qltest::FrontView());
    Use({Grid});
    const tPOINT seen = SeenAt(front, 102, 58);
    EXPECT_NEAR(seen.x, -0.5f, 1e-5f);  // pixel 100
    EXPECT_NEAR(seen.y, 0.9f, 1e-5f);   // pixel 60
    front.Press(Left, 119, 121);
    const std::vector<POINT>& moves = prompts.backend().cursorMoves();
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().x, 1);
    EXPECT_EQ(moves.back().y, -1);
    front.Release(Left, 120, 120);
}

// In each of the six plane views the snapped cursor point lies under the
// snapped pixel, on a grid crossing as the view draws it (the default view:
// lines every 10 pixels, 0.1 units, pixel 150 at the origin), and the depth
// coordinate stays the view's.
TEST_F(MagnetTest, GridLandsUnderThePointerInEveryView) {
    scene.Tools().ActivateProc(&tool);
    Use({Grid});
    const struct {
        int viewMode;
        tPOINT expected;  // at pixel (100, 60)
    } cases[] = {
        {VM_TOP, {-0.5f, 0, -0.9f}}, {VM_BOTTOM, {-0.5f, 0, 0.9f}}, {VM_LEFT, {0, 0.9f, -0.5f}},
        {VM_RIGHT, {0, 0.9f, 0.5f}}, {VM_FRONT, {-0.5f, 0.9f, 0}},  {VM_BACK, {0.5f, 0.9f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewMode);
        qltest::ViewDriver view(scene, qltest::MakeView(c.viewMode));
        const tPOINT seen = SeenAt(view, 102, 58);
        EXPECT_NEAR(seen.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(seen.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(seen.z, c.expected.z, 1e-5f);
        const POINT drawn = view.PixelOf(seen);
        EXPECT_EQ(drawn.x, 100);
        EXPECT_EQ(drawn.y, 60);
    }
}

// A press at vertex level starts on the marked vertex: the screen pointer
// goes onto it and the tool gets its position; not with Ctrl held.
TEST_F(MagnetTest, PressStartsOnTheMarkedVertex) {
    AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    tObject& o = scene.Objects()->objects[0];
    o.Mark();
    CurrentState.SetLevel(LV_VERTICES);
    CurrentState.toolLevel = LV_VERTICES;
    scene.Tools().ActivateProc(&tool);
    qltest::ViewDriver front(scene, qltest::FrontView());
    Use({Vertices});
    front.Press(Left, 252, 151);
    EXPECT_TRUE(o.vertices.items[1].Marked()) << "marked by the hover";
    EXPECT_EQ(gSeen, (tPOINT{1, 0, 0}));
    EXPECT_EQ(scene.pressPoint, (tPOINT{1, 0, 0}));
    ASSERT_EQ(prompts.backend().cursorMoves().size(), 1u);
    EXPECT_EQ(prompts.backend().cursorMoves()[0].x, -2);
    EXPECT_EQ(prompts.backend().cursorMoves()[0].y, -1);
    EXPECT_FLOAT_EQ(Axis.z, 0.0f);
    front.Release(Left, 252, 151);

    front.Press(Left, 252, 151, {.ctrl = true});
    EXPECT_FLOAT_EQ(gSeen.x, 1.02f);
    EXPECT_EQ(prompts.backend().cursorMoves().size(), 1u);
    front.Release(Left, 252, 151);
}

}  // namespace
