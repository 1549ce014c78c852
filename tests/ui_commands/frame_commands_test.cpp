// The editing-state commands as plain functions: edit modes with Tab cycles,
// level switches with their selection conversion, and the button states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene/scene.h"
#include "dravel/state.h"
#include "sdk/levels.h"
#include "ui/commands/frame_commands.h"

namespace {

// Counts the button refreshes the scene asks for.
class CountingFrame : public ISceneFrame {
public:
    void RefreshLevelButtons() override { ++levelRefreshes; }
    void RefreshEditModeButtons() override { ++editModeRefreshes; }
    int levelRefreshes = 0;
    int editModeRefreshes = 0;
};

// One row: the command, the mode before it, the mode expected after it and whether the step has to
// report a change.
struct EditModeCase {
    int id;
    int mode;
    int expected;
    bool changed;
};

TEST(EditModeCommands, EveryButtonAndKeyFromEveryRelevantMode) {
    // Horizontal and vertical work as two switches that are both on in the view plane: pressing
    // horizontal there leaves vertical alone, and pressing it in vertical mode brings the view
    // plane back. From depth, which has neither, the pressed one stands alone. The last two rows
    // show that a mode outside the cycles passes through unchanged and still counts as a change.
    const EditModeCase cases[] = {
        {ID_EDITMODE_LOCAL_X, EM_VIEW_PLANE, EM_LOCAL_X, true},
        {ID_EDITMODE_LOCAL_Y, EM_LOCAL_X, EM_LOCAL_Y, true},
        {ID_EDITMODE_LOCAL_Z, EM_DEPTH, EM_LOCAL_Z, true},
        // horizontal: pressed again alone keeps the mode and raises nothing
        {ID_EDITMODE_HORIZONTAL, EM_HORIZONTAL, EM_HORIZONTAL, false},
        {ID_EDITMODE_HORIZONTAL, EM_DEPTH, EM_HORIZONTAL, true},
        {ID_EDITMODE_HORIZONTAL, EM_VIEW_PLANE, EM_VERTICAL, true},
        {ID_EDITMODE_HORIZONTAL, EM_VERTICAL, EM_VIEW_PLANE, true},
        {ID_EDITMODE_HORIZONTAL, EM_LOCAL_X, EM_VIEW_PLANE, true},
        {ID_EDITMODE_VERTICAL, EM_VERTICAL, EM_VERTICAL, false},
        {ID_EDITMODE_VERTICAL, EM_DEPTH, EM_VERTICAL, true},
        {ID_EDITMODE_VERTICAL, EM_VIEW_PLANE, EM_HORIZONTAL, true},
        {ID_EDITMODE_VERTICAL, EM_HORIZONTAL, EM_VIEW_PLANE, true},
        {ID_EDITMODE_DEPTH, EM_HORIZONTAL, EM_DEPTH, true},
        {ID_VIEW_AXES, EM_LOCAL_Y, EM_VIEW_PLANE, true},
        {ID_LOCAL_AXES, EM_HORIZONTAL, EM_LOCAL_X, true},
        {ID_LOCAL_AXES, EM_VERTICAL, EM_LOCAL_Y, true},
        {ID_LOCAL_AXES, EM_DEPTH, EM_LOCAL_Z, true},
        {ID_LOCAL_AXES, EM_VIEW_PLANE, EM_LOCAL_Z, true},
        {ID_NEXT_EDIT_MODE, 7, 7, true},
        {ID_PREV_EDIT_MODE, -1, -1, true},
    };
    for (const EditModeCase& c : cases) {
        const tEditModeStep step = EditModeStep(c.id, c.mode);
        EXPECT_TRUE(step.known);
        EXPECT_EQ(step.mode, c.expected) << c.id << " from " << c.mode;
        EXPECT_EQ(step.changed, c.changed) << c.id << " from " << c.mode;
    }
    // A command of another group comes back as not known instead of as a step that changes
    // nothing.
    EXPECT_FALSE(EditModeStep(ID_LEVEL_FACES, EM_LOCAL_X).known);
}

TEST(EditModeCommands, TabAndShiftTabRunTheCyclesOfEachAxisSet) {
    // Follows the step from the start until it comes round again and lists the modes passed. The
    // limit of eight entries ends a cycle that never returns to its start, so such a mistake gives
    // a wrong list and not an endless loop.
    auto cycle = [](int start, int (*step)(int)) {
        std::vector<int> seen{start};
        for (int mode = step(start); mode != start && seen.size() < 8; mode = step(mode)) seen.push_back(mode);
        return seen;
    };
    // The local axes are modes 0 to 2 and the view axes 3 to 6; neither cycle may cross into the
    // other, and the backward lists are the forward ones read the other way round from the same
    // start.
    EXPECT_EQ(cycle(EM_LOCAL_X, NextEditMode), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(cycle(EM_HORIZONTAL, NextEditMode), (std::vector<int>{3, 4, 6, 5}));
    EXPECT_EQ(cycle(EM_LOCAL_X, PrevEditMode), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(cycle(EM_HORIZONTAL, PrevEditMode), (std::vector<int>{3, 5, 6, 4}));
}

TEST(EditModeCommands, ButtonChecksAndVisibleSets) {
    const int buttons[] = {ID_EDITMODE_LOCAL_X,    ID_EDITMODE_LOCAL_Y,  ID_EDITMODE_LOCAL_Z,
                           ID_EDITMODE_HORIZONTAL, ID_EDITMODE_VERTICAL, ID_EDITMODE_DEPTH};
    auto checked = [&](int mode) {
        std::vector<int> on;
        for (int id : buttons)
            if (IsEditModeButtonChecked(id, mode)) on.push_back(id);
        return on;
    };
    EXPECT_EQ(checked(EM_LOCAL_Y), (std::vector<int>{ID_EDITMODE_LOCAL_Y}));
    EXPECT_EQ(checked(EM_VIEW_PLANE), (std::vector<int>{ID_EDITMODE_HORIZONTAL, ID_EDITMODE_VERTICAL}));
    EXPECT_EQ(checked(EM_DEPTH), (std::vector<int>{ID_EDITMODE_DEPTH}));
    // The second argument tells whether the local axes are in use: then the button that leads to
    // the view axes is shown and the one that leads to the local axes is not.
    EXPECT_TRUE(IsEditModeButtonShown(ID_VIEW_AXES, true));
    EXPECT_FALSE(IsEditModeButtonShown(ID_LOCAL_AXES, true));
    EXPECT_TRUE(IsEditModeButtonShown(ID_EDITMODE_DEPTH, false));
    EXPECT_FALSE(IsEditModeButtonShown(ID_EDITMODE_LOCAL_X, false));
}

TEST(EditModeCommands, RunRaisesTheRefreshOnlyWhenTheModeMoves) {
    CScene scene;
    scene.ClearBusy();
    CountingFrame frame;
    scene.SetFrame(&frame);
    tState& state = CurrentState;
    state.SetEditMode(EM_HORIZONTAL);
    // The result says that the command was recognised, not that the mode moved: horizontal pressed
    // in horizontal mode gives true and no refresh.
    EXPECT_TRUE(RunEditModeCommand(scene, state, ID_EDITMODE_HORIZONTAL));
    EXPECT_EQ(frame.editModeRefreshes, 0);
    EXPECT_TRUE(RunEditModeCommand(scene, state, ID_NEXT_EDIT_MODE));
    EXPECT_EQ(state.GetEditMode(), EM_VERTICAL);
    EXPECT_EQ(frame.editModeRefreshes, 1);
    EXPECT_FALSE(RunEditModeCommand(scene, state, 4000));
    // The state is global and outlives the test, so it is left in a fixed mode. The frame is
    // declared after the scene and destroyed before it, so it has to be detached first.
    state.SetEditMode(EM_VIEW_PLANE);
    scene.SetFrame(nullptr);
}

struct LevelCase {
    int id;
    int toolLevel;
    int level;
    int toolAfter;
    int levelAfter;
    tSelectionConversion conversion;
};

TEST(LevelCommands, TableFromCommandAndLevelsToNewLevelsAndConversion) {
    using C = tSelectionConversion;
    // The vertex, edge and face commands set the tool level but leave the selection level alone
    // while it is at objects, and then nothing is converted. Otherwise faces to vertices or edges
    // gives kToVertices, and vertices or edges to faces gives kToFaces. The spline command works
    // as a switch, from objects to splines and from splines back to objects.
    const LevelCase cases[] = {
        {ID_LEVEL_VERTICES, LV_SPLINES, LV_SPLINES, LV_SPLINE_VERTICES, LV_SPLINE_VERTICES, C::kNone},
        {ID_LEVEL_VERTICES, LV_FACES, LV_FACES, LV_VERTICES, LV_VERTICES, C::kToVertices},
        {ID_LEVEL_VERTICES, LV_FACES, LV_OBJECTS, LV_VERTICES, LV_OBJECTS, C::kNone},  // objects level stays
        {ID_LEVEL_EDGES, LV_VERTICES, LV_VERTICES, LV_EDGES, LV_EDGES, C::kNone},
        {ID_LEVEL_EDGES, LV_FACES, LV_FACES, LV_EDGES, LV_EDGES, C::kToVertices},
        {ID_LEVEL_EDGES, LV_EDGES, LV_OBJECTS, LV_EDGES, LV_OBJECTS, C::kNone},
        {ID_LEVEL_FACES, LV_VERTICES, LV_VERTICES, LV_FACES, LV_FACES, C::kToFaces},
        {ID_LEVEL_FACES, LV_EDGES, LV_EDGES, LV_FACES, LV_FACES, C::kToFaces},
        {ID_LEVEL_FACES, LV_OBJECTS, LV_OBJECTS, LV_FACES, LV_OBJECTS, C::kNone},
        {ID_LEVEL_OBJECTS, LV_FACES, LV_FACES, LV_OBJECTS, LV_OBJECTS, C::kUnmarkObjects},
        {ID_LEVEL_OBJECTS, LV_SPLINES, LV_SPLINES, LV_OBJECTS, LV_OBJECTS, C::kNone},
        {ID_LEVEL_SPLINES, LV_VERTICES, LV_VERTICES, LV_SPLINE_VERTICES, LV_SPLINE_VERTICES, C::kNone},
        {ID_LEVEL_SPLINES, LV_EDGES, LV_EDGES, LV_SPLINES, LV_SPLINES, C::kNone},
        {ID_LEVEL_SPLINES, LV_OBJECTS, LV_OBJECTS, LV_SPLINES, LV_SPLINES, C::kNone},
        {ID_LEVEL_SPLINES, LV_SPLINES, LV_SPLINES, LV_OBJECTS, LV_OBJECTS, C::kNone},
        {ID_LEVEL_SPLINES, LV_SPLINE_VERTICES, LV_SPLINE_VERTICES, LV_VERTICES, LV_SPLINE_VERTICES, C::kNone},
        {ID_LEVEL_SPLINES, LV_NONE, LV_FACES, LV_NONE, LV_FACES, C::kNone},
    };
    for (const LevelCase& c : cases) {
        const tLevelStep step = LevelStep(c.id, c.toolLevel, c.level);
        EXPECT_EQ(step.toolLevel, c.toolAfter) << c.id << " " << c.toolLevel << "/" << c.level;
        EXPECT_EQ(step.level, c.levelAfter) << c.id << " " << c.toolLevel << "/" << c.level;
        EXPECT_EQ(step.conversion, c.conversion) << c.id << " " << c.toolLevel << "/" << c.level;
    }
    EXPECT_FALSE(LevelStep(ID_FULL_SCREEN, LV_FACES, LV_FACES).known);
}

TEST(LevelCommands, ButtonsFollowTheToolLevel) {
    struct Case {
        int toolLevel;
        bool splines;
        int group;
    };
    for (const Case& c :
         {Case{LV_SPLINES, true, ID_LEVEL_OBJECTS}, Case{LV_SPLINE_VERTICES, true, ID_LEVEL_VERTICES},
          Case{LV_EDGES, false, ID_LEVEL_EDGES}, Case{LV_OBJECTS, false, ID_LEVEL_OBJECTS}, Case{LV_NONE, false, 0}}) {
        // The spline button is separate from the group, so spline vertices press both it and the
        // vertex button; with no level the group button is 0.
        const tLevelButtons b = LevelButtons(c.toolLevel);
        EXPECT_EQ(b.splines, c.splines) << c.toolLevel;
        EXPECT_EQ(b.groupButton, c.group) << c.toolLevel;
    }
}

// A marked square with its first face selected.
class LevelRunTest : public ::testing::Test {
protected:
    // Corners 0 to 3 form a square cut along 0-2 into the faces 0-1-2 and 0-2-3, so the two faces
    // differ only by corner 1 or 3. The local object ends with the constructor, so the mark and
    // the selection are set on the one the scene holds.
    LevelRunTest() {
        scene.ClearBusy();
        scene.SetFrame(&frame);
        tObject o("square");
        o.vertices.AddVertex({0, 0, 0}, {0, 0, 1});
        o.vertices.AddVertex({1, 0, 0}, {0, 0, 1});
        o.vertices.AddVertex({1, 1, 0}, {0, 0, 1});
        o.vertices.AddVertex({0, 1, 0}, {0, 0, 1});
        o.faces.AddFace(0, 1, 2);
        o.faces.AddFace(0, 2, 3);
        scene.Objects()->AddObject(&o);
        Square().Mark();
        Square().faces.items[0].Select();
    }
    // Both levels live in the global state, so each test has to leave them at objects for the
    // next. The frame member is destroyed before the scene and is detached here while both still
    // exist.
    ~LevelRunTest() override {
        scene.SetFrame(nullptr);
        CurrentState.toolLevel = LV_OBJECTS;
        CurrentState.SetLevel(LV_OBJECTS);
    }
    tObject& Square() { return scene.Objects()->objects[0]; }
    std::vector<bool> SelectedVertices() {
        std::vector<bool> s;
        for (int i = 0; i < Square().vertices.count; ++i) s.push_back(Square().vertices.items[i].Selected());
        return s;
    }

    CScene scene;
    CountingFrame frame;
};

TEST_F(LevelRunTest, VerticesFromFacesConvertsAndFacesBackConvertsAgain) {
    CurrentState.toolLevel = LV_FACES;
    CurrentState.SetLevel(LV_FACES);
    ASSERT_TRUE(RunLevelCommand(scene, CurrentState, ID_LEVEL_VERTICES));
    EXPECT_EQ(CurrentState.GetLevel(), LV_VERTICES);
    EXPECT_EQ(CurrentState.toolLevel, LV_VERTICES);
    // Face 0 hands its selection to its corners 0, 1 and 2 and loses its own; corner 3 belongs to
    // face 1 only.
    EXPECT_EQ(SelectedVertices(), (std::vector<bool>{true, true, true, false}));
    EXPECT_FALSE(Square().faces.items[0].Selected());
    EXPECT_EQ(frame.levelRefreshes, 1);

    ASSERT_TRUE(RunLevelCommand(scene, CurrentState, ID_LEVEL_FACES));
    EXPECT_EQ(CurrentState.GetLevel(), LV_FACES);
    // Corners 0, 1 and 2 were selected, which covers face 0; face 1 also needs corner 3 and stays
    // out.
    EXPECT_TRUE(Square().faces.items[0].Selected());
    EXPECT_FALSE(Square().faces.items[1].Selected());
    EXPECT_EQ(SelectedVertices(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(LevelRunTest, ObjectsLevelUnmarksAfterAMeshLevelAndVerticesThereOnlyMoveTheToolLevel) {
    CurrentState.toolLevel = LV_FACES;
    CurrentState.SetLevel(LV_FACES);
    ASSERT_TRUE(RunLevelCommand(scene, CurrentState, ID_LEVEL_OBJECTS));
    EXPECT_EQ(CurrentState.GetLevel(), LV_OBJECTS);
    EXPECT_FALSE(Square().Marked());
    EXPECT_TRUE(Square().faces.items[0].Selected()) << "no conversion at the objects level";

    // The selection level stays at objects, so the selected face must not turn into vertices even
    // though the tool level changes.
    ASSERT_TRUE(RunLevelCommand(scene, CurrentState, ID_LEVEL_VERTICES));
    EXPECT_EQ(CurrentState.GetLevel(), LV_OBJECTS);
    EXPECT_EQ(CurrentState.toolLevel, LV_VERTICES);
    EXPECT_TRUE(Square().faces.items[0].Selected());
}

}  // namespace
