// Input of a real editing view: the points it hands the scene controller
// equal the view driver's for the same events; the corner button, the
// activation click, the camera views and keyboard picking.
#include <functional>

#include "dravel/objectset.h"
#include "platform/keys.h"
#include "sdk/results.h"
#include "ui/view/view_descriptor.h"
#include "view_fixture.h"

using qltest::Keys;
using qltest::Left;
using qltest::Right;

namespace {

struct Step {
    enum Kind { Hover, Press, Move, Release, Key } kind;
    qltest::Button button = Left;
    int x = 0, y = 0;
    Keys keys = {};
    int virtualKey = 0;
};

std::vector<Step> Session() {
    return {
        {Step::Hover, Left, 50, 60},
        {Step::Press, Left, 120, 80},
        {Step::Move, Left, 140, 90},
        {Step::Move, Left, 160, 100, {.shift = true}},
        {Step::Release, Left, 160, 100, {.shift = true}},
        {Step::Press, Right, 200, 150, {.ctrl = true}},
        {Step::Move, Right, 210, 161, {.ctrl = true}},
        {Step::Release, Right, 210, 161},
        {Step::Key, Left, 0, 0, {}, 'A'},
        {Step::Key, Left, 0, 0, {.shift = true}, VK_DELETE},
        {Step::Hover, Left, 333, 222},
        {Step::Key, Left, 0, 0, {}, VK_RETURN},
        {Step::Press, Left, 300, 250, {.alt = true}},
        {Step::Move, Left, 310, 260, {.alt = true}},
        {Step::Release, Left, 310, 260, {.alt = true}},
        {Step::Press, Right, 250, 200, {.alt = true}},
        {Step::Release, Right, 250, 200, {.alt = true}},
    };
}

void InstallTool(bool altToo) {
    viewtest::InstallRecordingTool();
    if (altToo) CurrentState.altToolSet = CurrentState.toolSet;
}

std::vector<viewtest::tSeen> ThroughDriver(const qlmViewDescriptor& d, bool altTool, int* cameraEvents) {
    qltest::SceneStateGuard guard;
    CScene scene;
    scene.SetBusy(0);
    InstallTool(altTool);
    qltest::ViewDriver driver(scene, d);
    for (const Step& s : Session()) {
        switch (s.kind) {
            case Step::Hover: driver.Hover(s.x, s.y, s.keys); break;
            case Step::Press: driver.Press(s.button, s.x, s.y, s.keys); break;
            case Step::Move: driver.MoveTo(s.x, s.y, s.keys); break;
            case Step::Release: driver.Release(s.button, s.x, s.y, s.keys); break;
            case Step::Key: driver.Key(s.virtualKey, s.keys); break;
        }
    }
    *cameraEvents = driver.CameraEvents();
    return viewtest::Seen();
}

std::vector<viewtest::tSeen> ThroughView(const qlmViewDescriptor& d, bool altTool, int* cameraEvents) {
    qltest::SceneStateGuard guard;
    std::vector<viewtest::CameraCall> calls;
    CDirect3D engine;
    engine.SetBackend(std::make_unique<viewtest::CameraBackend>(&calls));
    CScene scene;
    scene.SetBusy(0);
    InstallTool(altTool);
    viewtest::TestHost host(&scene);
    auto view = viewtest::MakeView(&engine, &host, d, d.rect.right, d.rect.bottom);
    viewtest::Pointer pointer(*view);
    bool held = false;
    for (const Step& s : Session()) {
        switch (s.kind) {
            case Step::Hover: pointer.Move(s.x, s.y, s.keys); break;
            case Step::Press:
                if (!held) pointer.Move(s.x, s.y, s.keys);  // the pointer gets there first
                pointer.Press(s.button, s.x, s.y, s.keys);
                held = true;
                break;
            case Step::Move: pointer.Move(s.x, s.y, s.keys); break;
            case Step::Release:
                pointer.Release(s.button, s.x, s.y, s.keys);
                held = false;
                break;
            case Step::Key: {
                bool keypad = false;
                const int qtKey = platform::qtKeyFromVirtualKey(s.virtualKey, &keypad);
                viewtest::SendKey(*view, qtKey, {}, viewtest::Modifiers(s.keys));
                break;
            }
        }
    }
    // Each camera press or move of the driver is one engine call here (the
    // driver does not hand keys to the camera).
    *cameraEvents = 0;
    for (const viewtest::CameraCall& c : calls) *cameraEvents += c.kind != 2;
    return viewtest::Seen();
}

class ViewInput : public ::testing::Test {
protected:
    void SetUp() override {
        viewtest::EnsureApp();
        scene.SetBusy(0);
        viewtest::InstallRecordingTool();
    }
    qltest::SceneStateGuard guard;
    CDirect3D engine;
    CScene scene;
    viewtest::TestHost host{&scene};
};

}  // namespace

TEST(ViewInputPoints, RealViewDispatchesWhatTheDriverDispatches) {
    viewtest::EnsureApp();
    struct Case {
        qlmViewDescriptor view;
        bool altTool;
    };
    qlmViewDescriptor zoomed = qltest::LeftView(360, 280);
    zoomed.scale = 37.0f;
    zoomed.offset[0] = 0.25f;
    const Case cases[] = {{qltest::FrontView(), false}, {qltest::TopView(), true},   {zoomed, false},
                          {qltest::UVView(), false},    {qltest::UserView(), false}, {qltest::UserView(), true},
                          {qltest::View3D(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view.viewMode << " alt tool " << c.altTool);
        int driverCamera = 0, viewCamera = 0;
        const auto expected = ThroughDriver(c.view, c.altTool, &driverCamera);
        const auto seen = ThroughView(c.view, c.altTool, &viewCamera);
        ASSERT_EQ(seen.size(), expected.size());
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i] == expected[i]) << "event " << i;
        EXPECT_EQ(viewCamera, driverCamera);
        if (c.view.viewMode != VM_3D) {
            EXPECT_GT(seen.size(), 10u);
        }
    }
}

TEST_F(ViewInput, CornerPressOpensThePopupAndIsNotDispatched) {
    auto view = viewtest::MakeView(&engine, &host, qltest::FrontView());
    view->active = view->input = false;
    host.popupAnswer = ID_VIEW_TOP;
    viewtest::Pointer pointer(*view);
    pointer.Press(Left, 5, 5);
    pointer.Release(Left, 5, 5);
    EXPECT_EQ(host.popups, 1);
    EXPECT_EQ(view->PopupCount(), 1);
    EXPECT_EQ(viewtest::CountOf(0) + viewtest::CountOf(1), 0);
    // After the menu the view takes input; the chosen item ran.
    EXPECT_TRUE(view->active && view->input);
    EXPECT_EQ(view->Descriptor().viewMode, VM_TOP);
    EXPECT_STREQ(view->Descriptor().caption, "Top");
    host.popupAnswer = 0;
    pointer.Press(Right, 14, 0);
    pointer.Release(Right, 14, 0);
    EXPECT_EQ(host.popups, 2);
    EXPECT_EQ(viewtest::CountOf(5) + viewtest::CountOf(6), 0);
    // Just outside the button the press reaches the tool.
    pointer.Click(Left, 15, 5);
    EXPECT_EQ(viewtest::CountOf(0), 1);
    EXPECT_EQ(viewtest::CountOf(1), 1);
    EXPECT_EQ(host.popups, 2);
}

TEST_F(ViewInput, FirstClickInAnInactiveViewOnlyActivatesIt) {
    auto a = viewtest::MakeView(&engine, &host, qltest::FrontView());
    auto b = viewtest::MakeView(&engine, &host, qltest::TopView());
    host.views = {a.get(), b.get()};
    host.activeView = a.get();
    b->active = b->input = false;
    viewtest::Pointer pointer(*b);
    pointer.Move(100, 100);
    pointer.Click(Left, 100, 100);
    EXPECT_TRUE(viewtest::Seen().empty());
    EXPECT_TRUE(b->active && b->input);
    EXPECT_FALSE(a->active || a->input);
    EXPECT_EQ(b->PressPoint().x, 100);
    EXPECT_EQ(b->MousePoint().y, 100);
    pointer.Click(Left, 110, 100);
    EXPECT_EQ(viewtest::CountOf(0), 1);
    EXPECT_EQ(viewtest::CountOf(1), 1);
    // Back in the first view: again one activation click first.
    viewtest::Seen().clear();
    viewtest::Pointer(*a).Click(Left, 50, 50);
    EXPECT_TRUE(viewtest::Seen().empty());
    EXPECT_TRUE(a->active && a->input);
    EXPECT_FALSE(b->active || b->input);
}

TEST_F(ViewInput, EditorBitOrDisabledViewChangeTheFirstClick) {
    auto a = viewtest::MakeView(&engine, &host, qltest::FrontView());
    auto b = viewtest::MakeView(&engine, &host, qltest::TopView());
    host.views = {a.get(), b.get()};
    host.activeView = a.get();
    host.editor = 1;
    b->active = b->input = false;
    viewtest::Pointer(*b).Click(Left, 100, 100);
    EXPECT_EQ(viewtest::CountOf(0), 1);  // views always active: the tool gets it
    viewtest::Seen().clear();
    b->OnViewCommand(ID_VIEW_ENABLED);  // disabled: nothing at all
    viewtest::Pointer(*b).Click(Left, 100, 100);
    viewtest::SendKey(*b, Qt::Key_A, "a");
    EXPECT_TRUE(viewtest::Seen().empty());
    b->Disable();
    EXPECT_FALSE(b->enabled || b->active || b->input);
}

TEST_F(ViewInput, ThreeDViewDragsTheCameraAndKeepsItsState) {
    std::vector<viewtest::CameraCall> calls;
    engine.SetBackend(std::make_unique<viewtest::CameraBackend>(&calls));
    auto view = viewtest::MakeView(&engine, &host, qltest::View3D());
    viewtest::Pointer pointer(*view);
    pointer.Press(Left, 100, 100);
    pointer.Move(120, 90);
    pointer.Release(Left, 120, 90);
    EXPECT_TRUE(viewtest::Seen().empty());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, 0);
    EXPECT_EQ(calls[0].flags, static_cast<DWORD>(MK_LBUTTON));
    EXPECT_EQ(calls[1].point.x, 120);
    // A key no tool takes goes to the camera.
    viewtest::SendKey(*view, Qt::Key_Up);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].kind, 2);
    EXPECT_EQ(calls[2].point.x, VK_UP);
    EXPECT_EQ(viewtest::CountOf(7), 1);  // the tool saw the key first
}

TEST_F(ViewInput, BackspaceGoesToTheObjectsLevel) {
    auto view = viewtest::MakeView(&engine, &host, qltest::FrontView());
    CurrentState.SetLevel(LV_VERTICES);
    viewtest::SendKey(*view, Qt::Key_Backspace);
    EXPECT_EQ(CurrentState.GetLevel(), LV_OBJECTS);
    EXPECT_EQ(viewtest::CountOf(7), 0);
    EXPECT_GE(host.redraws, 1);
}

namespace {

// A 3 x 3 grid of vertices in the x-y plane, one apart, index 3 * row + col
// with row 0 at the top of a Front view (largest y).
tObject GridObject() {
    tObject o("grid", 9, 0);
    for (int i = 0; i < 9; ++i) o.vertices.items[i].position = {float(i % 3), float(2 - i / 3), 0};
    return o;
}

int MarkedVertex(tObjectSet& set) {
    int found = -1;
    for (int i = 0; i < set.objects[0].vertices.count; ++i)
        if (set.objects[0].vertices.items[i].Marked()) {
            EXPECT_EQ(found, -1) << "more than one marked";
            found = i;
        }
    return found;
}

}  // namespace

TEST(ViewPick, CtrlArrowsMoveTheMarkAsSeenInTheView) {
    tObjectSet set;
    tObject o = GridObject();
    o.Mark();
    set.AddObject(&o);
    tObject& g = set.objects[0];
    // Nothing marked: starts from the first visible, enabled vertex.
    g.vertices.items[0].Hide();
    ASSERT_EQ(MovePickMark(set, LV_VERTICES, VM_FRONT, false, tPickDirection::Right), 1);
    EXPECT_EQ(MarkedVertex(set), 2);  // from 1, right to 2
    ASSERT_EQ(MovePickMark(set, LV_VERTICES, VM_FRONT, false, tPickDirection::Down), 1);
    EXPECT_EQ(MarkedVertex(set), 5);
    ASSERT_EQ(MovePickMark(set, LV_VERTICES, VM_FRONT, false, tPickDirection::Left), 1);
    EXPECT_EQ(MarkedVertex(set), 4);
    ASSERT_EQ(MovePickMark(set, LV_VERTICES, VM_FRONT, false, tPickDirection::Up), 1);
    EXPECT_EQ(MarkedVertex(set), 1);
    // Up again: nothing above; the mark stays.
    EXPECT_EQ(MovePickMark(set, LV_VERTICES, VM_FRONT, false, tPickDirection::Up), 0);
    EXPECT_EQ(MarkedVertex(set), 1);
    // A disabled candidate is skipped; the next nearest in the quarter wins.
    g.vertices.items[4].Disable();
    ASSERT_EQ(MovePickMark(set, LV_VERTICES, VM_FRONT, false, tPickDirection::Down), 1);
    EXPECT_EQ(MarkedVertex(set), 7);
    // Further marked vertices are unmarked; the first marked one is current.
    g.vertices.items[8].Mark();
    ASSERT_EQ(MovePickMark(set, LV_VERTICES, VM_FRONT, false, tPickDirection::Left), 1);
    EXPECT_EQ(MarkedVertex(set), 6);
    // An object that is neither marked nor (in selected mode) selected is left alone.
    g.UnMark();
    EXPECT_EQ(MovePickMark(set, LV_VERTICES, VM_FRONT, false, tPickDirection::Right), 0);
    g.Select();
    EXPECT_EQ(MovePickMark(set, LV_VERTICES, VM_FRONT, true, tPickDirection::Right), 1);
    EXPECT_EQ(MarkedVertex(set), 7);
    // Other levels pick nothing.
    EXPECT_EQ(MovePickMark(set, LV_OBJECTS, VM_FRONT, true, tPickDirection::Right), 0);
}

TEST(ViewPick, FacesMoveByCentroidAndAnEmptyObjectEndsIt) {
    tObjectSet set;
    tObject o("faces", 6, 2);
    const tPOINT p[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
    for (int i = 0; i < 6; ++i) o.vertices.items[i].position = p[i];
    o.faces.items[0].MakeFace(0, 1, 2);
    o.faces.items[1].MakeFace(3, 4, 5);
    o.Mark();
    set.AddObject(&o);
    ASSERT_EQ(MovePickMark(set, LV_FACES, VM_FRONT, false, tPickDirection::Right), 1);
    EXPECT_TRUE(set.objects[0].faces.items[1].Marked());
    EXPECT_FALSE(set.objects[0].faces.items[0].Marked());
    // A marked object with no face at all ends the operation with 0.
    tObject empty("empty", 0, 0);
    empty.Mark();
    set.AddObject(&empty);
    EXPECT_EQ(MovePickMark(set, LV_FACES, VM_FRONT, false, tPickDirection::Left), 0);
}

TEST_F(ViewInput, CtrlArrowInAViewMovesTheMarkAndRedraws) {
    tObject o = GridObject();
    o.Mark();
    o.vertices.items[4].Mark();
    scene.Objects()->AddObject(&o);
    CurrentState.SetLevel(LV_VERTICES);
    auto view = viewtest::MakeView(&engine, &host, qltest::FrontView());
    const float offset = view->Descriptor().offset[0];
    const int redraws = host.redraws;
    viewtest::SendKey(*view, Qt::Key_Right, {}, Qt::ControlModifier);
    EXPECT_TRUE(scene.Objects()->objects[0].vertices.items[5].Marked());
    EXPECT_FALSE(scene.Objects()->objects[0].vertices.items[4].Marked());
    EXPECT_GT(host.redraws, redraws);
    EXPECT_EQ(viewtest::CountOf(7), 0);               // no tool sees it
    EXPECT_EQ(view->Descriptor().offset[0], offset);  // and it does not pan
}

TEST_F(ViewInput, ResultWordsRedrawTheViewOrAllViews) {
    auto view = viewtest::MakeView(&engine, &host, qltest::FrontView());
    static DWORD answer = 0;
    CurrentState.toolSet.onMouseMove = [](tProcParams*) -> DWORD { return answer; };
    viewtest::Pointer pointer(*view);
    pointer.Move(100, 100);
    const int redraws = host.redraws;
    answer = PR_REDRAW | PR_VIEW_ONLY;
    pointer.Move(101, 100);
    EXPECT_EQ(host.redraws, redraws);  // only this view
    EXPECT_TRUE(view->LastResult() & PR_VIEW_ONLY);
    answer = PR_SELECTION_CHANGED | PR_OVERLAY;
    pointer.Move(102, 100);
    EXPECT_EQ(host.redraws, redraws + 1);
    EXPECT_TRUE(view->LastResult() & PR_OVERLAY);
    answer = 0;
    pointer.Move(103, 100);
    EXPECT_EQ(view->LastResult(), 0u);
    EXPECT_EQ(view->MousePoint().x, 103);
}

namespace {

bool InsideView(const void* address, const CQLMView& view) {
    const char* p = static_cast<const char*>(address);
    const char* begin = reinterpret_cast<const char*>(&view);
    return p >= begin && p < begin + sizeof view;
}

}  // namespace

// The points and words a dispatch leaves in the shared block are the view's
// own, still there after the event for a timer to read, and forgotten with
// the view.
TEST_F(ViewInput, PointersLeftInTheSharedBlockOutliveTheEvent) {
    auto view = viewtest::MakeView(&engine, &host, qltest::FrontView());
    viewtest::Pointer pointer(*view);
    struct Case {
        const char* what;
        std::function<void()> send;
        POINT expected;
    };
    const Case cases[] = {
        {"move", [&] { pointer.Move(120, 80); }, {120, 80}},
        {"press", [&] { pointer.Press(Left, 130, 90); }, {130, 90}},
        {"drag", [&] { pointer.Move(140, 95); }, {140, 95}},
        {"release", [&] { pointer.Release(Left, 150, 99); }, {150, 99}},
        {"key", [&] { viewtest::SendKey(*view, Qt::Key_A); }, {140, 95}},  // the last move's point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.send();
        const tProcParams& p = CurrentState.params;
        ASSERT_NE(p.mousePoint, nullptr);
        EXPECT_TRUE(InsideView(p.mousePoint, *view));
        EXPECT_EQ(p.mousePoint->x, c.expected.x);
        EXPECT_EQ(p.mousePoint->y, c.expected.y);
        ASSERT_NE(p.keyFlags, nullptr);
        EXPECT_TRUE(InsideView(p.keyFlags, *view));
        EXPECT_EQ(p.dc, nullptr) << "the window DC lasts for the dispatch only";
    }
    view.reset();
    EXPECT_EQ(CurrentState.params.mousePoint, nullptr);
    EXPECT_EQ(CurrentState.params.keyFlags, nullptr);
    EXPECT_EQ(CurrentState.params.view, nullptr);
}

// A key hands the tool the view's pointer point itself: what the tool
// writes there is where the view's next key and the Enter press start.
TEST_F(ViewInput, KeyToolWritesTheViewsPointerPoint) {
    auto view = viewtest::MakeView(&engine, &host, qltest::FrontView());
    CurrentState.toolSet.onKey = [](tProcParams* p) -> DWORD {
        if (p->mousePoint) *p->mousePoint = POINT{33, 44};
        return 0;
    };
    viewtest::Pointer(*view).Move(100, 100);
    viewtest::SendKey(*view, Qt::Key_A);
    EXPECT_EQ(view->MousePoint().x, 33);
    EXPECT_EQ(view->MousePoint().y, 44);
}

// Under X the pop-up menu takes the release of the press that opened it:
// the view's next press and release reach the tool whatever the menu did.
TEST_F(ViewInput, ReleaseAfterTheMenuTookTheCornerReleaseReachesTheTool) {
    for (const int answer : {0, ID_VIEW_TOP}) {
        SCOPED_TRACE(answer);
        auto view = viewtest::MakeView(&engine, &host, qltest::FrontView());
        host.popupAnswer = answer;
        viewtest::Pointer(*view).Press(Left, 5, 5);  // no release: the menu had it
        viewtest::Seen().clear();
        viewtest::Pointer pointer(*view);
        pointer.Press(Left, 100, 100);
        pointer.Move(160, 140);
        pointer.Release(Left, 160, 140);
        EXPECT_EQ(viewtest::CountOf(0), 1);
        EXPECT_EQ(viewtest::CountOf(1), 1) << "the button-up of the next drag";
        host.activeView = nullptr;
    }
}
