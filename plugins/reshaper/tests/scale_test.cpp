// Scale through the built plug-in: drags and snaps to factors, Shift, the
// typed percentage, Ctrl during and after a drag, a factor of 0, the frame.
#include <cmath>
#include <string>

#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/state.h"
#include "platform/keys.h"
#include "reshaper/logic/scale_tool.h"
#include "reshaper_fixture.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace {

using qltest::Left;
using rstest::Near;

class ScaleTest : public rstest::ReshaperTest {
protected:
    void SetUp() override {
        Activate("Scale");
        SetLevel(LV_VERTICES);
    }
    // A vertex at (1, 1, 1): pixel (250, 50) of the Front view.
    int AddCorner() {
        // With Axis at the origin, a vertex at (1, 1, 1) ends at the scale factors themselves, so
        // tests can read the factor of each axis straight from its position.
        const int i = Add(rstest::MakePoints("corner", {{1, 1, 1}}));
        Obj(i).Mark();
        return i;
    }
    void Snap(int percent) {
        host.Respond(SR_GET_BAR_VALUE, [percent](const qltest::RequestCall&) -> uintptr_t { return percent; });
    }
    void TypePercent(int percent) {
        // Stands in for the percentage dialog: a3 carries the question, and a4 points to an int
        // that holds the preset on entry and takes the answer. A negative percent means Cancel and
        // returns before the int is written, so the preset stays in place.
        host.Respond(SR_INPUT_INT, [this, percent](const qltest::RequestCall& c) -> uintptr_t {
            asked = reinterpret_cast<const char*>(c.a3);
            preset = *reinterpret_cast<int*>(c.a4);
            if (percent < 0) return IDCANCEL;
            *reinterpret_cast<int*>(c.a4) = percent;
            return IDOK;
        });
    }
    tPOINT Corner(int i) { return Obj(i).vertices.items[0].position; }
    std::string asked;
    int preset = 0;
};

TEST_F(ScaleTest, PreModeLabelsTheSnapBar) {
    // SetUp has already activated the tool, so the call made by its PreMode is on record before
    // the test body starts.
    const auto calls = host.CallsTo(SR_SET_BAR);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(calls[0].a3), "% snapping");
}

struct tDragCase {
    int viewMode;
    int editMode;
    int dx, dy;  // one drag event, pixels (dy > 0 is upward)
    bool shift;
    tPOINT factor;
};

TEST_F(ScaleTest, DragsToFactors) {
    // With Shift the three axis factors are replaced by their mean: (1.01 + 1 + 1) / 3 is about
    // 1.00333 on every axis.
    const float mean = (1.01f + 1 + 1) * 0.33333334f;
    // Ten pixels in one event change the factor by 10 / 1000 = 0.01. The view decides which axis
    // is meant: a vertical drag scales Y from the front but Z from the top, and a horizontal one
    // scales X from the front but Z from the left. In the user view nothing is scaled.
    const tDragCase cases[] = {
        {VM_FRONT, EM_HORIZONTAL, 10, 0, false, {1.01f, 1, 1}},
        {VM_FRONT, EM_HORIZONTAL, -10, 0, false, {0.99f, 1, 1}},
        {VM_FRONT, EM_HORIZONTAL, 10, 0, true, {mean, mean, mean}},
        {VM_FRONT, EM_VERTICAL, 0, 10, false, {1, 1.01f, 1}},
        {VM_FRONT, EM_VIEW_PLANE, 0, 10, false, {1.01f, 1.01f, 1}},
        {VM_FRONT, EM_DEPTH, 0, 10, false, {1, 1, 1.01f}},
        {VM_TOP, EM_VERTICAL, 0, 10, false, {1, 1, 1.01f}},
        {VM_LEFT, EM_HORIZONTAL, 10, 0, false, {1, 1, 1.01f}},
        {VM_USER, EM_HORIZONTAL, 10, 0, false, {1, 1, 1}},
    };
    for (const tDragCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.viewMode << " mode " << c.editMode << " dx " << c.dx);
        scene.Reset();
        CurrentState.SetEditMode(c.editMode);
        const int i = AddCorner();
        qltest::ViewDriver view(scene, qltest::MakeView(c.viewMode));
        const POINT at = view.PixelOf({1, 1, 1});
        view.Press(Left, at.x, at.y, {.shift = c.shift});
        // The travel is made in a single move because each event multiplies the vertex by its own
        // factor: two moves of 5 pixels would give 1.005 * 1.005 = 1.010025 instead of 1.01. Pixel
        // y grows downward, hence the minus.
        view.MoveTo(at.x + c.dx, at.y - c.dy, {.shift = c.shift});
        // Released at the last position, so the release adds no travel of its own.
        view.Release(Left, at.x + c.dx, at.y - c.dy, {.shift = c.shift});
        EXPECT_TRUE(Near(c.factor, Corner(i), 1e-5f));
    }
}

TEST_F(ScaleTest, SnapStepsPerTwentyPixelsAboveThePress) {
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    // Each full 20 pixels count as one step of 10 %, and a part of a step is dropped: 45 pixels
    // make two steps and 120 %, 15 make none, and 60 downward make three and 70 %. At 400
    // downward, twenty steps would pass below zero, and the factor is held at 10 %.
    struct {
        int up;  // pixels above the press at the end
        float factor;
        const char* text;
    } cases[] = {{45, 1.2f, "Scaled: 120%"},
                 {15, 1.0f, "Scaled: 100%"},
                 {-60, 0.7f, "Scaled: 70%"},
                 {-400, 0.1f, "Scaled: 10%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.up);
        scene.Reset();
        Snap(10);
        const int i = AddCorner();
        qltest::ViewDriver view(scene, qltest::FrontView());
        view.Press(Left, 250, 50);
        // Through several events, past the end and back: the total follows the position.
        DWORD r = 0;
        // For 45 pixels the heights are 22, 45, 67 and 90, and the move after the loop returns to
        // 45. Going from four steps back to two has to bring the factor from 1.4 to 1.2, so the
        // total depends on the distance from the press and not on the path.
        for (int k = 1; k <= 4; ++k) r = view.MoveTo(250, 50 - c.up * k / 2);
        r = view.MoveTo(250, 50 - c.up);
        EXPECT_TRUE(r & PR_STATUS_TEXT);
        EXPECT_EQ(std::string(CurrentState.GetMessageA()), c.text);
        // Z stays 1, as the view plane of the front view holds only X and Y.
        EXPECT_TRUE(Near({c.factor, c.factor, 1}, Corner(i), 1e-5f));
        view.Release(Left, 250, 50 - c.up);
    }
}

// The status names the nearest whole percent of the factor: nine steps of
// 10 % below 100 % make 0.099999964 in single precision, shown as 10 %, not
// truncated to 9 %.
TEST_F(ScaleTest, SnapStatusShowsTheNearestWholePercent) {
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    Snap(10);
    const int i = AddCorner();
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Press(Left, 250, 50);
    EXPECT_TRUE(view.MoveTo(250, 50 + 9 * 20) & PR_STATUS_TEXT);
    EXPECT_EQ(std::string(CurrentState.GetMessageA()), "Scaled: 10%");
    EXPECT_TRUE(Near({0.1f, 0.1f, 1}, Corner(i), 1e-5f));
    view.Release(Left, 250, 50 + 9 * 20);
}

TEST_F(ScaleTest, CtrlTypedFiftyHalvesOnAllAxesOnce) {
    for (int level : {int{LV_VERTICES}, int{LV_OBJECTS}, -int{LV_VERTICES}}) {
        // Negative: in extended mode, where the typed value acts as typed too.
        SCOPED_TRACE(level);
        const bool extended = level < 0;
        level = extended ? -level : level;
        // The extended flag is cleared first and set only where wanted, so no pass inherits it
        // from the one before.
        const DWORD mode = CurrentState.GetMode() & ~MODE_EXTENDED;
        CurrentState.SetMode(extended ? mode | MODE_EXTENDED : mode);
        scene.Reset();
        SetLevel(level);
        // This mode limits a drag to the screen's horizontal axis. The typed percentage must
        // ignore that and scale all three axes.
        CurrentState.SetEditMode(EM_HORIZONTAL);
        const int i = Add(rstest::MakeMesh("m", {{1, 1, 1}, {1.2f, 1, 1}, {1, 1.2f, 1}}));
        Obj(i).Mark();
        qltest::ViewDriver view(scene, qltest::FrontView());
        TypePercent(50);
        view.Press(Left, 250, 50, {.ctrl = true});
        EXPECT_EQ(asked, "3D-Scale factor (in percents):");
        EXPECT_EQ(preset, 100);
        for (int y = 40; y >= 10; y -= 10) view.MoveTo(250, y, {.ctrl = true});
        view.Release(Left, 250, 10, {.ctrl = true});
        // 50 % about the origin takes (1, 1, 1) to (0.5, 0.5, 0.5). Applying it a second time
        // would give 0.25.
        EXPECT_TRUE(Near({0.5f, 0.5f, 0.5f}, Corner(i)));
        EXPECT_EQ(CurrentState.GetLevel(), level);
    }
}

// A factor of 0 would put every scaled vertex on the centre, and no later scaling could separate
// them again. The typed and the dragged zero both have to leave the vertex exactly where it was.
TEST_F(ScaleTest, FactorZeroIsRefused) {
    CurrentState.SetEditMode(EM_HORIZONTAL);
    const int i = AddCorner();
    qltest::ViewDriver view(scene, qltest::FrontView());
    TypePercent(0);
    view.Press(Left, 250, 50, {.ctrl = true});
    view.Release(Left, 250, 50, {.ctrl = true});
    EXPECT_EQ(Corner(i), (tPOINT{1, 1, 1}));
    // A drag event of exactly -1000 pixels would give the factor 0.
    view.Press(Left, 250, 50);
    // From 250 to -750 is -1000 pixels in one event: 1 - 1000 / 1000 = 0.
    view.MoveTo(-750, 50);
    view.Release(Left, -750, 50);
    EXPECT_EQ(Corner(i), (tPOINT{1, 1, 1}));
    TypePercent(-1);  // Cancel
    view.Press(Left, 250, 50, {.ctrl = true});
    EXPECT_EQ(Corner(i), (tPOINT{1, 1, 1}));
}

TEST_F(ScaleTest, CtrlDuringADragDoesNotCollapse) {
    CurrentState.SetEditMode(EM_HORIZONTAL);
    const int i = AddCorner();
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Press(Left, 250, 50);
    // Ctrl goes down only after the press, so these moves have to scale as a plain drag does. Two
    // events of 10 pixels give 1.01 * 1.01 = 1.0201.
    view.MoveTo(260, 50, {.ctrl = true});
    view.MoveTo(270, 50, {.ctrl = true});
    view.Release(Left, 270, 50, {.ctrl = true});
    EXPECT_TRUE(Near({1.01f * 1.01f, 1, 1}, Corner(i), 1e-5f));
}

TEST_F(ScaleTest, CtrlAtTheReleaseReleasesTheDrag) {
    SetLevel(LV_OBJECTS);
    CurrentState.SetMode(CurrentState.GetMode() | MODE_EXTENDED);
    const int i = Add(rstest::MakeMesh("m", {{-0.2f, -0.2f, 0}, {0.2f, -0.2f, 0}, {0, 0.2f, 0}}));
    qltest::ViewDriver view(scene, qltest::FrontView());
    EXPECT_EQ(view.Press(Left, 150, 150), PR_REDRAW);
    // Checked while the drag is on, so that the zeros expected after the release show a real
    // clean-up.
    EXPECT_NE(scene.Objects()->scratch[1], 0u);
    view.MoveTo(160, 150);
    // A value is planted here so that the reset to 0 at the release can be seen, whatever the drag
    // itself stored.
    scene.dragValue1 = 3;
    // Ctrl at the release must not keep the tool from ending the drag: the scratch words and the
    // drag value go back to 0 and the vertex marks are cleared. Other result bits may be set as
    // well, hence the mask.
    EXPECT_EQ(view.Release(Left, 160, 150, {.ctrl = true}) & PR_UPDATE_BLOCKS, PR_UPDATE_BLOCKS);
    for (uintptr_t w : scene.Objects()->scratch) EXPECT_EQ(w, 0u);
    EXPECT_EQ(scene.dragValue1, 0.0f);
    EXPECT_FALSE(Obj(i).vertices.items[0].Marked());
}

TEST_F(ScaleTest, FaceLevelDragDoesNothingAfterTheSnapshot) {
    SetLevel(LV_FACES);
    const int i = Add(rstest::MakeMesh("m", {{-0.2f, -0.2f, 0}, {0.2f, -0.2f, 0}, {0, 0.2f, 0}}));
    Obj(i).Mark();
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Drag(Left, 150, 150, 200, 100);
    // The press still records its undo entry at face level, although the drag moves no vertex.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_EQ(Obj(i).vertices.items[2].position, (tPOINT{0, 0.2f, 0}));
}

TEST_F(ScaleTest, FramePositionByMode) {
    SetLevel(LV_OBJECTS);
    // Placed away from the scene origin, so that scaling about Axis and scaling about the origin
    // give different frame positions.
    Axis = {1, 0, 0};
    // The frame starts at x = 0.5 and the drag gives 1.01. About Axis at x = 1 it goes to 1 -
    // 0.505 = 0.495, about the scene origin to 0.505, and in the local mode it stays at 0.5.
    struct {
        int editMode;
        bool extended;
        float frameX;
    } cases[] = {
        {EM_LOCAL_X, false, 0.5f},                 // the frame stays
        {EM_HORIZONTAL, false, 1 - 0.5f * 1.01f},  // about Axis
        {EM_HORIZONTAL, true, 0.5f * 1.01f},       // about the scene origin
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.editMode << " " << c.extended);
        scene.Reset();
        CurrentState.SetEditMode(c.editMode);
        CurrentState.SetMode(c.extended ? (CurrentState.GetMode() | MODE_EXTENDED)
                                        : (CurrentState.GetMode() & ~MODE_EXTENDED));
        tObject o = rstest::MakeMesh("m", {{0.3f, -0.2f, 0}, {0.7f, -0.2f, 0}, {0.5f, 0.2f, 0}});
        // Only the frame is moved. The vertices were already given in scene coordinates around x =
        // 0.5, so the mesh is centred on its frame.
        SetMatrixPosition(o.matrix, {0.5f, 0, 0});
        const int i = Add(o);
        qltest::ViewDriver view(scene, qltest::FrontView());
        view.Press(Left, 200, 150);
        view.MoveTo(210, 150);
        view.Release(Left, 210, 150);
        EXPECT_NEAR(GetMatrixPosition(Obj(i).matrix).x, c.frameX, 1e-5f);
        if (c.editMode == EM_LOCAL_X) {
            // Scaled along X about the object's own origin.
            EXPECT_NEAR(Obj(i).vertices.items[1].position.x, 0.5f + 0.2f * 1.01f, 1e-5f);
        }
    }
}

// In extended mode at object level only the objects the press picked move
// their frame (about the scene origin); an object the weights reach but the
// press did not pick keeps its frame, as its mesh does.
TEST_F(ScaleTest, ExtendedModeScalesOnlyThePickedObjectsFrames) {
    SetLevel(LV_OBJECTS);
    CurrentState.SetEditMode(EM_HORIZONTAL);
    CurrentState.SetMode(CurrentState.GetMode() | MODE_EXTENDED);
    qltest::ViewDriver view(scene, qltest::FrontView());
    tObject picked =
        rstest::MakeMesh("picked", {view.PointAt(190, 150), view.PointAt(210, 150), view.PointAt(200, 140)});
    SetMatrixPosition(picked.matrix, {0.5f, 0, 0});
    tObject other = rstest::MakeMesh("other", {view.PointAt(20, 20), view.PointAt(40, 20), view.PointAt(30, 10)});
    SetMatrixPosition(other.matrix, {0.7f, 0, 0});
    const int a = Add(picked), b = Add(other);
    // Inside the first triangle, which spans pixel rows 140 to 150, and far from the second one
    // near the view's corner.
    view.Press(Left, 200, 147);
    view.MoveTo(210, 147);
    view.Release(Left, 210, 147);
    EXPECT_NEAR(GetMatrixPosition(Obj(a).matrix).x, 0.5f * 1.01f, 1e-5f);
    // Scaled along with the other, this frame would stand at 0.707.
    EXPECT_NEAR(GetMatrixPosition(Obj(b).matrix).x, 0.7f, 1e-6f);
    CurrentState.SetMode(CurrentState.GetMode() & ~MODE_EXTENDED);
}

// In extended mode in a local-axis mode the vertices scale about the object's
// own origin, as outside extended mode, whatever the global Axis is.
TEST_F(ScaleTest, ExtendedLocalModeScalesAboutTheObjectsOwnOrigin) {
    CurrentState.SetEditMode(EM_LOCAL_X);
    CurrentState.SetMode(CurrentState.GetMode() | MODE_EXTENDED);
    // A centre that must not be used: about it the vertex would go from 0.5 to 0.495.
    Axis = {1, 0, 0};
    qltest::ViewDriver view(scene, qltest::FrontView());
    const tPOINT start = view.PointAt(200, 150);
    tObject o = rstest::MakePoints("p", {start});
    SetMatrixPosition(o.matrix, {start.x - 0.2f, start.y, start.z});
    const int i = Add(o);
    view.Press(Left, 200, 150);
    view.MoveTo(200, 140);  // 10 pixels up: a factor of 1.01 along the object's X
    view.Release(Left, 200, 140);
    // The vertex starts 0.2 to the right of its object's origin, and only that distance is scaled:
    // 0.3 + 0.2 * 1.01 = 0.502. Scaling about the scene origin would give 0.505.
    EXPECT_NEAR(Obj(i).vertices.items[0].position.x, start.x - 0.2f + 0.2f * 1.01f, 1e-5f);
    EXPECT_NEAR(GetMatrixPosition(Obj(i).matrix).x, start.x - 0.2f, 1e-6f);
    Axis = {0, 0, 0};
    CurrentState.SetMode(CurrentState.GetMode() & ~MODE_EXTENDED);
}

}  // namespace
