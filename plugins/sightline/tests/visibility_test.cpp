// The visibility tools at each level, in normal and selected mode, with the
// exact undo of their snapshot; the objects dialogs of Enable and UnHide and
// what their Cancel takes back; the global axis tools.
#include <string>

#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel/view.h"
#include "platform/keys.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "sightline_fixture.h"
#include "support/tool_fixtures.h"

namespace {

using qltest::Left;

class VisibilityTest : public sltest::SightlineTest {
protected:
    // a: marked; b: selected; c: hidden.  Faces and vertices carry every
    // state some tool acts on.
    void BuildScene(qltest::ViewDriver& view) {
        TwoObjects(view);
        Add(sltest::MakeMesh("c", {{5, 5, 0}, {6, 5, 0}, {5, 6, 0}}));
        tObject& a = Obj(0);
        a.Mark();
        Obj(1).Select();
        Obj(2).Hide();
        a.faces.items[0].Mark();
        a.faces.items[0].Disable();
        a.faces.items[1].Select();
        Obj(1).faces.items[0].Hide();
        a.vertices.items[0].Mark();
        a.vertices.items[0].Disable();
        a.vertices.items[1].Select();
        a.vertices.items[2].Hide();
        Obj(1).vertices.items[0].Mark();
    }
    // The host's objects dialogs: OK applies the action to every object listed.
    void AnswerDialogs(uintptr_t answer) {
        host.Respond(SR_ENABLE_OBJECTS, [this, answer](const qltest::RequestCall&) {
            if (answer == IDOK) scene.Objects()->EnableAll();
            return answer;
        });
        host.Respond(SR_UNHIDE_OBJECTS, [this, answer](const qltest::RequestCall&) {
            if (answer == IDOK) scene.Objects()->UnHideAll();
            return answer;
        });
    }
};

struct ToolCase {
    const char* tool;
    int level;
    DWORD result;
};

TEST_F(VisibilityTest, EveryToolAtEveryLevelChangesTheSceneAndUndoesExactly) {
    const ToolCase cases[] = {
        {"Disable", LV_OBJECTS, 0x400}, {"Disable", LV_FACES, 0x400},  {"Disable", LV_VERTICES, 0x400},
        {"Disable", LV_EDGES, 0x400},   {"Enable", LV_OBJECTS, 0x400}, {"Enable", LV_FACES, 0x400},
        {"Enable", LV_VERTICES, 0x403}, {"Enable", LV_EDGES, 0x403},   {"Hide", LV_OBJECTS, 0x400},
        {"Hide", LV_FACES, 0x400},      {"Hide", LV_VERTICES, 0x400},  {"Hide", LV_EDGES, 0x400},
        {"UnHide", LV_OBJECTS, 0x400},  {"UnHide", LV_FACES, 0x400},   {"UnHide", LV_VERTICES, 0x400},
        {"UnHide", LV_EDGES, 0x400},
    };
    AnswerDialogs(IDOK);
    for (const ToolCase& c : cases) {
        for (bool selected : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.tool << " level " << c.level << " selected " << selected);
            scene.Tools().ActivateProc(nullptr);
            scene.Reset();
            SetLevel(c.level);
            qltest::SetSelectedMode(selected);
            qltest::ViewDriver view(scene, qltest::FrontView());
            BuildScene(view);
            view.Hover(200, 145);  // the program marks what lies under the pointer
            const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
            Activate(c.tool);
            // At the object level Enable and UnHide act once on activation already.
            const bool actsOnStart =
                c.level == LV_OBJECTS && (std::string(c.tool) == "Enable" || std::string(c.tool) == "UnHide");
            if (actsOnStart) {
                ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
                scene.UndoStack()->PerformUndo(&scene.Params());
                ASSERT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
                scene.UndoStack()->ReleaseBuffers();
            }
            EXPECT_EQ(view.Click(Left, 200, 145) & 0xFFFF, c.result);
            ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
            EXPECT_STREQ(scene.UndoStack()->GetUndoName(), c.tool);
            // (Enable and UnHide of objects found nothing left to do after activation.)
            if (!actsOnStart) {
                EXPECT_FALSE(qltest::SameScene(before, qltest::SnapshotScene(scene))) << "nothing changed";
            }
            scene.UndoStack()->PerformUndo(&scene.Params());
            EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
        }
    }
}

TEST_F(VisibilityTest, SelectorsActOnTheRightElements) {
    qltest::ViewDriver view(scene, qltest::FrontView());
    BuildScene(view);
    // Disable in selected mode at the face level: selected, not hidden faces,
    // marks and selection cleared.
    SetLevel(LV_FACES);
    qltest::SetSelectedMode(true);
    Obj(1).faces.items[0].Select();  // hidden as well: stays as it is
    Activate("Disable");
    view.Click(Left, 200, 145);
    EXPECT_EQ(Obj(0).faces.items[1].flags & EF_STATES, EF_DISABLED);
    EXPECT_EQ(Obj(0).faces.items[0].flags & EF_STATES, EF_MARKED | EF_DISABLED);
    EXPECT_EQ(Obj(1).faces.items[0].flags & EF_STATES, EF_SELECTED | EF_HIDDEN);

    // Hide at the vertex level leaves the vertices of unmarked objects alone.
    SetLevel(LV_VERTICES);
    qltest::SetSelectedMode(false);
    Activate("Hide");
    view.Click(Left, 200, 145);
    EXPECT_EQ(Obj(0).vertices.items[0].flags & EF_STATES, EF_HIDDEN);
    EXPECT_EQ(Obj(1).vertices.items[0].flags & EF_STATES, EF_MARKED);

    // Enable at the face level with Ctrl in selected mode takes marked faces too.
    scene.Reset();
    BuildScene(view);
    SetLevel(LV_FACES);
    qltest::SetSelectedMode(true);
    Obj(0).faces.items[1].Disable();
    Activate("Enable");
    view.Click(Left, 200, 145, {.ctrl = true});
    EXPECT_EQ(Obj(0).faces.items[0].flags & EF_STATES, 0u);
    EXPECT_EQ(Obj(0).faces.items[1].flags & EF_STATES, 0u);
}

TEST_F(VisibilityTest, OtherLevelsDoNothing) {
    qltest::ViewDriver view(scene, qltest::FrontView());
    BuildScene(view);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    SetLevel(LV_SPLINES);
    for (const char* tool : {"Disable", "Enable", "Hide", "UnHide"}) {
        SCOPED_TRACE(tool);
        Activate(tool);
        EXPECT_EQ(view.Click(Left, 200, 145) & 0xFFFF, 0u);
    }
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(VisibilityTest, WithUndoOffTheToolsActAndRecordNothing) {
    for (const char* tool : {"Disable", "Enable", "Hide", "UnHide"}) {
        SCOPED_TRACE(tool);
        scene.Tools().ActivateProc(nullptr);
        scene.Reset();
        SetLevel(LV_VERTICES);
        qltest::ViewDriver view(scene, qltest::FrontView());
        BuildScene(view);
        Backup(BT_FLAGS, "Earlier", 0, Direct(&view.View(), nullptr, nullptr));
        CurrentState.undoDepth = 0;
        view.Hover(200, 145);
        const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
        Activate(tool);
        EXPECT_NE(view.Click(Left, 200, 145) & 0xFFFF, 0u);
        EXPECT_FALSE(qltest::SameScene(before, qltest::SnapshotScene(scene))) << "nothing changed";
        EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Earlier");
    }
}

TEST_F(VisibilityTest, CancelTakesBackOnlyWhatTheToolRecorded) {
    qltest::ViewDriver view(scene, qltest::FrontView());
    BuildScene(view);
    SetLevel(LV_OBJECTS);
    AnswerDialogs(IDCANCEL);
    // An earlier change with its own undo step.
    Backup(BT_FLAGS, "Earlier", 0, Direct(&view.View(), nullptr, nullptr));
    Obj(0).UnMark();
    view.Hover(200, 145);
    const qltest::SceneSnapshot changed = qltest::SnapshotScene(scene);

    for (const char* tool : {"Enable", "UnHide"}) {
        SCOPED_TRACE(tool);
        Activate(tool);  // the dialog on activation, cancelled
        EXPECT_EQ(view.Click(Left, 200, 145) & 0xFFFF, 0u);
        EXPECT_TRUE(qltest::SameScene(changed, qltest::SnapshotScene(scene)));
        ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Earlier");
        EXPECT_EQ(scene.UndoStack()->RedoCount(), 0);
    }

    // Without undo no block is made, and Cancel must not undo the earlier step.
    CurrentState.undoDepth = 0;
    for (const char* tool : {"Enable", "UnHide"}) {
        SCOPED_TRACE(tool);
        Activate(tool);
        view.Click(Left, 200, 145);
        EXPECT_TRUE(qltest::SameScene(changed, qltest::SnapshotScene(scene)));
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Earlier");
    }
}

TEST_F(VisibilityTest, GlobalAxisTools) {
    qltest::ViewDriver view(scene, qltest::FrontView());
    BuildScene(view);
    Activate("PlaceAxis");
    EXPECT_EQ(view.Click(Left, 250, 100) & 0xFFFF, PR_REBUILD);
    EXPECT_FLOAT_EQ(Axis.x, 1.0f);
    EXPECT_FLOAT_EQ(Axis.y, 0.5f);

    // Reset Axis is a push button: it acts on activation, with no undo step.
    const qlmProcsSet reset = sltest::BindProcedure("ResetAxis");
    ASSERT_NE(reset.preMode, nullptr);
    EXPECT_EQ(reset.preMode(Direct(&view.View(), nullptr, nullptr)), PR_REDRAW);
    EXPECT_EQ(Axis, (tPOINT{0, 0, 0}));

    // Center Axis moves the frame of the chosen objects to their centres.
    SetMatrixPosition(Obj(1).matrix, {9, 9, 9});
    Activate("CenterAxis");
    EXPECT_EQ(view.Click(Left, 200, 145) & 0xFFFFF, PR_REDRAW);
    const tPOINT centre = Obj(0).GetCenterPoint();
    EXPECT_EQ(GetMatrixPosition(Obj(0).matrix), centre);
    EXPECT_EQ(GetMatrixPosition(Obj(1).matrix), (tPOINT{9, 9, 9}));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
}

}  // namespace
