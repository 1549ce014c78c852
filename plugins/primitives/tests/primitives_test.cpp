// primitives.qlp as the program runs it: probed and placed by the procedure
// loader (the menu command, then the toolbar), each tool picked from the
// toolbar and driven by clicks in a scene controller, the name and counts
// answered in the host's name dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QToolBar>
#include <cstring>
#include <string>

#include "core/scene/scene.h"
#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel_ui/plugin_dialog.h"
#include "fennick/dc.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/fake_host.h"
#include "support/placed_plugins.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "support/view_driver.h"

using qlm::CQtToolBarWindow;

namespace {

using qltest::Left;
using qltest::Right;

// Repeats the tools' own constant, which is local to tools.cpp. The tests mask with it, so further
// result bits may be set.
constexpr DWORD kCancelled = PR_VIEW_ONLY | PR_REDRAW;
// The values are button indices for Click and Set, so the order has to follow PRIMITIVES_TOOLS.
enum Tool { Cube, Sphere, Cylinder, Cone, Torus, Tube, Capsule, PatchedBox };

// Runs the plugin against a scene and a fake host that answers the bar and name requests from the
// members below. A test sets bar1 and bar2, picks a tool, changes the dialog's answers if needed
// and then clicks in a view. The members are destroyed in reverse order, so the placed plugins go
// before the host, the scene and the profile they were placed with.
class PrimitivesTest : public ::testing::Test {
protected:
    PrimitivesTest() {
        scene.SetBusy(0);
        host.Attach(scene);
        prompts.allowUnusedAnswers();
        // The handlers capture this and read the members at each request, so a test may change
        // them at any time after construction.
        host.Respond(SR_GET_BAR_VALUE, [this](const qltest::RequestCall& c) -> uintptr_t {
            const int index = c.a4 ? *reinterpret_cast<int*>(c.a4) : 0;
            // A negative bar value is widened here and cut back to 32 bits by BarValue, so it
            // arrives unchanged.
            return static_cast<uintptr_t>(index == 1 ? bar2 : bar1);
        });
        host.Respond(SR_NAME_OBJECT, [this](const qltest::RequestCall& c) -> uintptr_t {
            // Saved before the buffer is overwritten, to show which name the tool proposed.
            offeredName = reinterpret_cast<char*>(c.a3);
            // 64 is the size of the tools' name buffer.
            std::snprintf(reinterpret_cast<char*>(c.a3), 64, "%s", name.c_str());
            if (c.a4) *reinterpret_cast<int*>(c.a4) = answered1;
            // The cone sends no second count, so a5 is null for it.
            if (c.a5) *reinterpret_cast<int*>(c.a5) = answered2;
            return static_cast<uintptr_t>(nameAnswer);
        });
    }

    // Kept out of the constructor so that a test can write the profile before the plugin is
    // placed.
    void Place() {
        placed = std::make_unique<qltest::PlacedPlugins>(scene, std::initializer_list<const char*>{"primitives.qlp"});
        bar = placed->Bar("Geometry");
    }
    // Copies the bars into the dialog's answers, as if the user confirmed them untouched. Bars
    // must therefore be set before Pick, and differing answers after it.
    void Pick(Tool t) {
        qltest::PlacedPlugins::Click(bar, t);
        answered1 = bar1;
        answered2 = bar2;
    }
    tObjectSet& Objects() { return *scene.Objects(); }

    qltest::TempProfile profile;
    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    CScene scene;
    qltest::FakeHost host;
    std::unique_ptr<qltest::PlacedPlugins> placed;
    QToolBar* bar = nullptr;
    int bar1 = 0, bar2 = 0;            // the numeric bars
    int answered1 = 0, answered2 = 0;  // the counts the dialog gives back
    std::string name = "Wheel";
    std::string offeredName;
    int nameAnswer = IDOK;
};

TEST_F(PrimitivesTest, MenuCommandAndToolbarPlaced) {
    Place();
    ASSERT_EQ(placed->probed, 1);
    ASSERT_NE(placed->MenuProc("GeometryBar"), nullptr);
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), 8);
    const char* tips[] = {"Cube", "Sphere", "Cylinder", "Cone", "Torus", "Tube"};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i]->property(QL_BUTTON_ID).toInt(), 40 + i);
        EXPECT_EQ(actions[i]->isVisible(), i < 6) << "Capsule and Patched Box never show";
        qlmProcsSet* set = qltest::PlacedPlugins::Set(bar, i);
        // The last two have no handler set, and tips has just six entries, so the loop must go on
        // before either is used.
        if (i >= 6) {
            EXPECT_EQ(set, nullptr);
            continue;
        }
        ASSERT_NE(set, nullptr);
        EXPECT_TRUE(actions[i]->isCheckable());
        EXPECT_EQ(CQtToolBarWindow::ToolTipOf(actions[i]).toStdString(), tips[i]);
        EXPECT_NE(set->preMode, nullptr);
        EXPECT_NE(set->onLButtonDown, nullptr);
        EXPECT_NE(set->onMouseMove, nullptr);
        EXPECT_NE(set->onRButtonDown, nullptr);
        // No row of PRIMITIVES_TOOLS exports a handler for the button's release.
        EXPECT_EQ(set->onLButtonUp, nullptr);
        EXPECT_NE(set->cursorIdle, nullptr);
        EXPECT_EQ(set->cursorLeft, set->cursorIdle);
    }
}

TEST_F(PrimitivesTest, ButtonsTheProfileHides) {
    // 0x25 is binary 100101: bits 0, 2 and 5, so Cube, Cylinder and Tube stay visible.
    profile.profile().WriteProfileInt("Plugins settings\\DialogBox\\GeometryBar", "Buttons", 0x25);
    profile.profile().Flush();
    Place();
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> actions = bar->actions();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(actions[i]->isVisible(), i == 0 || i == 2 || i == 5) << i;
}

// The settings dialog changes the mask; the menu item's unload stores it.
TEST_F(PrimitivesTest, SettingsDialogStoresTheMask) {
    Place();
    tMenuProc* proc = placed->MenuProc("GeometryBar");
    ASSERT_NE(proc, nullptr);
    ASSERT_NE(proc->activate, nullptr);
    bool seen = false;
    // Queued before activate, because the dialog is answered while that call runs.
    prompts.answerDialog({"IDD_GEOMETRY_BAR", IDOK, [&](QObject* d) {
                              auto* dialog = qobject_cast<CPluginDialog*>(d);
                              // With another kind of dialog, seen stays false and the check after
                              // activate fails.
                              if (!dialog) return IDCANCEL;
                              seen = dialog->windowTitle() == "Geometry Bar Buttons:" &&
                                     dialog->ControlAs<QCheckBox>(1002)->isChecked() &&
                                     !dialog->ControlAs<QCheckBox>(1007)->isEnabled();
                              // The check boxes run from 1001 for bit 0, so 1002 is Sphere and
                              // 1004 is Cone; 1007, tested above, is Capsule.
                              dialog->ControlAs<QCheckBox>(1002)->setChecked(false);
                              dialog->ControlAs<QCheckBox>(1004)->setChecked(false);
                              return IDOK;
                          }});
    EXPECT_EQ(proc->activate(&scene.Params()), 0u);
    EXPECT_TRUE(seen);
    EXPECT_EQ(bar->actions()[1]->isVisible(), true) << "the bar is not rebuilt";
    ASSERT_NE(proc->unload, nullptr);
    proc->unload(&scene.Params());
    // Read through a second Profile on the same path, so the value must have reached the file; -1
    // would show that none was stored.
    platform::Profile reread(profile.path());
    // 0xFF without bits 1 and 3 is 0xF5. The bits of the two buttons without tools stay set.
    EXPECT_EQ(reread.GetProfileInt("Plugins settings\\DialogBox\\GeometryBar", "Buttons", -1), 0xF5);
}

// One run of a tool: the clicks in pixels, the bar values before any raising, and the object
// expected from them.
struct CreationCase {
    Tool tool;
    std::vector<POINT> clicks;
    int bar1, bar2;
    int vertices, faces;
    const char* undoName;
    tPOINT centre;
};

// Each tool: clicks in a Front view, the name from the dialog, the Part's
// counts, the object at the first click, one undo step that takes it away.
TEST_F(PrimitivesTest, EachToolCreatesOneUndoableObject) {
    Place();
    // Pixel (150, 150) is the scene's origin at 100 pixels per unit with y upwards, so (160, 140)
    // is (0.1, 0.1). The second sphere and second cylinder start below the minimums: the
    // cylinder's 2 and -3 become 3 and 0, which leaves two rings of 3 and two cap centres, 8
    // vertices in all.
    const CreationCase cases[] = {
        {Cube, {{150, 150}, {250, 150}}, 0, 0, 8, 12, "Create Cube", {0, 0, 0}},
        {Sphere, {{150, 150}, {250, 150}}, 16, 8, 130, 256, "Create Sphere", {0, 0, 0}},
        {Sphere, {{150, 150}, {250, 150}}, 3, 5, 18, 32, "Create Sphere", {0, 0, 0}},
        {Cylinder, {{160, 140}, {260, 140}}, 16, 1, 50, 96, "Create Cylinder", {0.1f, 0.1f, 0}},
        {Cylinder, {{160, 140}, {260, 140}}, 2, -3, 8, 12, "Create Cylinder", {0.1f, 0.1f, 0}},
        {Cone, {{150, 150}, {200, 150}}, 5, 0, 7, 10, "Create Cone", {0, 0, 0}},
        {Torus, {{150, 150}, {250, 150}, {270, 150}}, 8, 16, 128, 256, "Create Torus", {0, 0, 0}},
        {Tube, {{150, 150}, {200, 150}, {250, 150}, {350, 150}}, 16, 4, 192, 384, "Create Tube", {0, 0, 0}},
    };
    for (const CreationCase& c : cases) {
        SCOPED_TRACE(c.undoName);
        // Set before Pick, which copies them into the answers.
        bar1 = c.bar1;
        bar2 = c.bar2;
        Pick(c.tool);
        qltest::ViewDriver front(scene, qltest::FrontView());
        DWORD last = 0;
        // Only the last click's result is kept, as the earlier ones just advance the step and
        // return 0.
        for (const POINT& p : c.clicks) last = front.Click(Left, p.x, p.y);
        EXPECT_NE(last & PR_REDRAW, 0u);
        ASSERT_EQ(Objects().count, 1);
        const tObject& o = Objects().objects[0];
        // The cube asks for no name, so the dialog's "Wheel" never reaches it.
        EXPECT_STREQ(o.name, c.tool == Cube ? "Cube" : "Wheel");
        EXPECT_EQ(o.vertices.count, c.vertices);
        EXPECT_EQ(o.faces.count, c.faces);
        const tPOINT at = GetMatrixPosition(o.matrix);
        EXPECT_NEAR(at.x, c.centre.x, 1e-5f);
        EXPECT_NEAR(at.y, c.centre.y, 1e-5f);
        EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
        ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), c.undoName);
        scene.UndoStack()->PerformUndo(&scene.Params());
        EXPECT_EQ(Objects().count, 0);
        // Empties the undo stack, so that each case can expect exactly one step.
        scene.UndoStack()->ReleaseBuffers();
        qltest::PlacedPlugins::Click(bar, c.tool);  // up again
    }
    // Eight cases less the cube, which opens no dialog.
    EXPECT_EQ(host.Count(SR_NAME_OBJECT), 7);
}

// The radii come from the clicks: a sphere of radius 1 around (0, 0, 0), a
// cylinder standing along the Front view's depth, a torus turned into the
// view plane.
TEST_F(PrimitivesTest, RadiiFromTheClicksAndTurnedForTheView) {
    Place();
    bar1 = 8;
    bar2 = 4;
    Pick(Sphere);
    qltest::ViewDriver front(scene, qltest::FrontView());
    front.Click(Left, 150, 150);
    front.Click(Left, 250, 150);
    ASSERT_EQ(Objects().count, 1);
    // 100 pixels between the clicks make a radius of 1, so each vertex lies at that distance from
    // the centre.
    for (int i = 0; i < Objects().objects[0].vertices.count; ++i)
        EXPECT_NEAR(VectLen(Objects().objects[0].vertices.items[i].position), 1.0f, 1e-5f);
    Pick(Cylinder);
    front.Click(Left, 150, 150);
    front.Click(Left, 200, 150);
    ASSERT_EQ(Objects().count, 2);
    const tPOINT top = Objects().objects[1].vertices.items[1].position;
    // The clicks are 50 pixels apart, hence 0.5; along z, because the Front view looks down that
    // axis.
    EXPECT_NEAR(std::fabs(top.z), 0.5f, 1e-5f);
    EXPECT_NEAR(top.y, 0.0f, 1e-5f);
    Pick(Torus);
    bar1 = 8;
    bar2 = 16;
    // Pick has already copied the earlier 8 and 4, so the answers for the torus are set by hand.
    answered1 = 8;
    answered2 = 16;
    qltest::ViewDriver topView(scene, qltest::TopView());
    for (int x : {150, 250, 270}) topView.Click(Left, x, 150);
    ASSERT_EQ(Objects().count, 3);
    // The third click is 20 pixels from the second, a minor radius of 0.2, and a ring lying flat
    // rises no further than that in y.
    for (int i = 0; i < Objects().objects[2].vertices.count; ++i)
        EXPECT_NEAR(Objects().objects[2].vertices.items[i].position.y, 0.0f, 0.2f + 1e-5f) << "flat in the Top view";
}

TEST_F(PrimitivesTest, TooSmallCancelledAndTooManyAddNothing) {
    Place();
    qltest::ViewDriver front(scene, qltest::FrontView());
    Pick(Cube);
    // Both clicks fall on the same point, so the distance is 0 and the cube is refused.
    front.Click(Left, 150, 150);
    EXPECT_EQ(front.Click(Left, 150, 150), 0u);
    EXPECT_EQ(prompts.texts().back(), "Too small cube!");
    EXPECT_EQ(Objects().count, 0);
    front.Click(Left, 180, 150);  // the tool still waits for its second click
    EXPECT_EQ(Objects().count, 1);
    // Drops the cube's undo step, so that the counts of 0 below speak for the later tools alone.
    scene.UndoStack()->ReleaseBuffers();

    Pick(Sphere);
    nameAnswer = IDCANCEL;
    front.Click(Left, 150, 150);
    EXPECT_EQ(front.Click(Left, 250, 150) & kCancelled, kCancelled);
    EXPECT_EQ(offeredName, "Sphere") << "the name dialog starts with the shape's name";
    EXPECT_EQ(Objects().count, 1);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);

    nameAnswer = IDOK;
    Pick(Torus);
    // 65536 * 65536 is 2^32, far above the limit, and a product kept in 32 bits would wrap to 0.
    // Set after Pick, which would overwrite it.
    answered1 = answered2 = 1 << 16;
    for (int x : {150, 250, 270}) front.Click(Left, x, 150);
    EXPECT_EQ(prompts.texts().back(),
              "Too many subdivisions: the object would have more than 16777216 vertices or faces.");
    EXPECT_EQ(Objects().count, 1);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    // The torus goes idle before its dialog, so refused counts leave nothing in progress.
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
}

TEST_F(PrimitivesTest, RightClickAbandonsAndUVViewIgnores) {
    Place();
    bar1 = 8;
    bar2 = 1;
    Pick(Tube);
    qltest::ViewDriver front(scene, qltest::FrontView());
    // Centre and both radii; the tube now waits for its length.
    for (int x : {150, 200, 250}) front.Click(Left, x, 150);
    EXPECT_EQ(CurrentState.GetState(), ST_STEP3);
    // The press alone cancels, before the button is released.
    EXPECT_EQ(front.Press(Right, 300, 150) & kCancelled, kCancelled);
    front.Release(Right, 300, 150);
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    front.Click(Left, 300, 150);
    EXPECT_EQ(CurrentState.GetState(), ST_STEP1) << "a new tube begins";
    EXPECT_EQ(Objects().count, 0);

    // The PreMode of the cone ends the tube just begun, so the idle state below comes from clicks
    // the UV view ignored.
    Pick(Cone);
    qltest::ViewDriver uv(scene, qltest::UVView());
    uv.Click(Left, 150, 150);
    uv.Click(Left, 250, 150);
    EXPECT_EQ(CurrentState.GetState(), ST_IDLE);
    EXPECT_EQ(Objects().count, 0);
}

// While a creation is in progress the moves draw rubber circles around the
// first click on the view's overlay.
TEST_F(PrimitivesTest, RubberCircleFollowsTheMouse) {
    Place();
    Pick(Sphere);
    QImage overlay(400, 300, QImage::Format_ARGB32);
    // Starts fully transparent, so a pixel other than 0 has been drawn on.
    overlay.fill(0);
    CDC dc(&overlay);
    qltest::ViewDriver front(scene, qltest::FrontView());
    front.SetDC(&dc);
    // 0x30 covers the two rubber-band bits, which a move returns only while a creation is in
    // progress.
    EXPECT_EQ(front.MoveTo(250, 150) & 0x30u, 0u) << "no creation yet";
    front.Click(Left, 150, 150);
    EXPECT_EQ(front.MoveTo(200, 150) & 0x30u, 0x30u);
    // The circle spans 100 to 200 around (150, 150), so its leftmost and topmost points are
    // tested.
    EXPECT_NE(overlay.pixel(100, 150), 0u) << "radius 50 pixels";
    EXPECT_NE(overlay.pixel(150, 100), 0u);
    EXPECT_EQ(overlay.pixel(150, 150), 0u) << "hollow";
}

// The PreModes label the numeric bars.
TEST_F(PrimitivesTest, PreModesSetTheBars) {
    Place();
    // Picking the tool runs its PreMode, which sends one request per bar.
    Pick(Torus);
    const std::vector<qltest::RequestCall> calls = host.CallsTo(SR_SET_BAR);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_STREQ(reinterpret_cast<const char*>(calls[0].a3), " Straight");
    // Bar 1 is sent as 0; only the second bar passes the address of its number.
    EXPECT_EQ(calls[0].a5, 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(calls[1].a3), " Cross");
}

}  // namespace
