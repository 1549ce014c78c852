// Single, All, None, Invert, UV Mapped and By Material on a small scene with
// hidden and disabled elements, at every level, through the plug-in's
// exports; each records its snapshot as the tools' rule says.
#include <string>

#include "dravel/state.h"
#include "dravel/undo.h"
#include "picker_fixture.h"
#include "platform/keys.h"
#include "sdk/levels.h"
#include "sdk/requests.h"
#include "support/tool_fixtures.h"

namespace {

using pktest::States;

// Fixture for the tools that work on a whole scene with one click. A test builds the three
// objects, sets the level, runs a tool by its export name through Call, and then compares flag
// strings. In these strings each element gives four places for marked, selected, disabled and
// hidden, with a dash for a flag not set and a space after each element, so the trailing space in
// an expected value matters.
class WholeToolsTest : public pktest::PickerTest {
protected:
    // "a" (marked) and "b" (not marked, selected) have four vertices in two
    // faces with the states plain-marked, marked+hidden, marked+disabled and
    // none; "c" is marked and hidden.
    void BuildScene() {
        for (const char* name : {"a", "b", "c"}) {
            tObject o = qltest::MakePointsObject(name, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
            o.faces.AddFace(0, 1, 2);
            o.faces.AddFace(2, 1, 3);
            o.faces.AddFace(0, 2, 3);
            o.faces.AddFace(3, 1, 0);
            // The same four states go to the vertices and to the faces, so one expected string
            // serves both levels. Index 3 carries no flag and shows whether a tool needs the mark.
            const DWORD states[4] = {EF_MARKED, EF_MARKED | EF_HIDDEN, EF_MARKED | EF_DISABLED, 0};
            for (int i = 0; i < 4; ++i) o.vertices.items[i].flags = states[i];
            for (int i = 0; i < 4; ++i) o.faces.items[i].flags = states[i];
            Add(o);
        }
        // Object flags are set after all three are added. The tests rely on a being marked but not
        // selected and b being selected but not marked, which tells the two ways of qualifying
        // apart.
        Obj(0).flags = EF_MARKED;
        Obj(1).flags = EF_SELECTED;
        Obj(2).flags = EF_MARKED | EF_HIDDEN;
    }
    // The states of the objects, or of one object's vertices or faces.
    std::string ObjectStates() {
        std::string s;
        for (int i = 0; i < 3; ++i) s += States(Obj(i)) + " ";
        return s;
    }
    template <class T>
    std::string TableStates(const T& table) {
        std::string s;
        for (int i = 0; i < table.count; ++i) s += States(table.items[i]) + " ";
        return s;
    }
    // Levels other than faces read the vertices.
    std::string ElementStates(int object, int level) {
        return level == LV_FACES ? TableStates(Obj(object).faces) : TableStates(Obj(object).vertices);
    }
    int UndoCount() { return scene.UndoStack()->UndoCount(); }
};

// One row of the table test: the tool and its setting, then the exact return value and the flag
// strings expected afterwards. The elements of object c are not compared.
struct tCase {
    const char* tool;
    int level;
    bool selectedMode;
    DWORD result;
    const char* objects;  // the objects' states after the tool
    const char* a;        // object a's vertices or faces
    const char* b;        // object b's
};

TEST_F(WholeToolsTest, EveryToolAtEveryLevel) {
    // Untouched element states. They hold for b as well, since BuildScene gives a and b the same
    // flags.
    const char* plainA = "M--- M--H M-D- ---- ";
    const char* plainObjects = "M--- -S-- M--H ";
    const tCase cases[] = {
        // Single toggles every marked, not hidden element; objects or all tables.
        {"SingleOnRButtonDown", LV_OBJECTS, false, 0x104, "MS-- -S-- M--H ", plainA, plainA},
        {"SingleOnRButtonDown", LV_VERTICES, false, 0x100, plainObjects, "MS-- M--H MSD- ---- ",
         "MS-- M--H MSD- ---- "},
        {"SingleOnRButtonDown", LV_EDGES, false, 0x100, plainObjects, "MS-- M--H MSD- ---- ", "MS-- M--H MSD- ---- "},
        {"SingleOnRButtonDown", LV_FACES, false, 0x100, plainObjects, "MS-- M--H MSD- ---- ", "MS-- M--H MSD- ---- "},
        {"SingleOnRButtonDown", LV_SPLINES, false, 0, plainObjects, plainA, plainA},
        // All, None and Invert: at element levels the marked objects, and the
        // selected ones in selected mode; hidden and disabled elements too.
        {"AllOnRButtonDown", LV_OBJECTS, false, 0x104, "MS-- -S-- MS-H ", plainA, plainA},
        {"AllOnRButtonDown", LV_VERTICES, false, 0x103, plainObjects, "MS-- MS-H MSD- -S-- ", plainA},
        {"AllOnRButtonDown", LV_FACES, true, 0x103, plainObjects, "MS-- MS-H MSD- -S-- ", "MS-- MS-H MSD- -S-- "},
        {"AllOnRButtonDown", LV_EDGES, false, 0, plainObjects, plainA, plainA},
        {"NoneOnRButtonDown", LV_OBJECTS, false, 0x103, "M--- ---- M--H ", plainA, plainA},
        {"InvertOnRButtonDown", LV_OBJECTS, false, 0x104, "MS-- ---- MS-H ", plainA, plainA},
        {"InvertOnRButtonDown", LV_VERTICES, true, 0x100, plainObjects, "MS-- MS-H MSD- -S-- ", "MS-- MS-H MSD- -S-- "},
        {"InvertOnRButtonDown", LV_FACES, false, 0x100, plainObjects, "MS-- MS-H MSD- -S-- ", plainA},
        {"InvertOnRButtonDown", LV_EDGES, false, 0, plainObjects, plainA, plainA},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " level " << c.level << " sel " << c.selectedMode);
        // Tools change flags in place, so each row starts from a rebuilt scene. Otherwise Obj(0)
        // to Obj(2) would carry the selection left by the row before.
        scene.Reset();
        BuildScene();
        SetLevel(c.level);
        CurrentState.SetMode(c.selectedMode ? MODE_SELECTED : 0);
        // Read after the scene is built, so the check below measures what the tool alone adds.
        // Rows with result 0 expect the extra snapshot too.
        const int undo = UndoCount();
        EXPECT_EQ(Call(c.tool), c.result);
        EXPECT_EQ(UndoCount(), undo + 1) << "the snapshot comes before the level is looked at";
        EXPECT_EQ(ObjectStates(), c.objects);
        // Edges and splines have no table of their own here and are checked on the vertices.
        // Single at edge level, for example, turns vertex 0 from M--- into MS-- and vertex 2 from
        // M-D- into MSD-, while the hidden vertex 1 and the unmarked vertex 3 stay as they were.
        const int elements = c.level == LV_FACES ? LV_FACES : LV_VERTICES;
        EXPECT_EQ(ElementStates(0, elements), c.a);
        EXPECT_EQ(ElementStates(1, elements), c.b);
    }
}

// The case table runs None at object level only; this covers an element level, where the object's
// own state decides whether its table is cleared.
TEST_F(WholeToolsTest, NoneDeselectsTheQualifyingTables) {
    BuildScene();
    // Both tables start fully selected, hidden and disabled vertices included, so a table that was
    // skipped can be told from one that was cleared.
    Obj(0).vertices.SelectAll();
    Obj(1).vertices.SelectAll();
    SetLevel(LV_VERTICES);
    EXPECT_EQ(Call("NoneOnRButtonDown"), 0x103u);
    EXPECT_EQ(ElementStates(0, LV_VERTICES), "M--- M--H M-D- ---- ");
    EXPECT_EQ(ElementStates(1, LV_VERTICES), "MS-- MS-H MSD- -S-- ") << "b is not marked, SEL mode is off";
}

TEST_F(WholeToolsTest, InvertAsksEveryObjectForAnUpdate) {
    BuildScene();
    SetLevel(LV_FACES);
    Call("InvertOnRButtonDown");
    // The comparison is exact, so a further request bit would fail it. It includes b, which is not
    // marked, and c, which is hidden.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Obj(i).requireFlags, RQ_UPDATE) << i;
}

TEST_F(WholeToolsTest, UVMappedSelectsFacesWithAnyCoordinate) {
    BuildScene();
    // One coordinate that is not zero, of either sign and at any corner, is enough. Faces 0 and 3
    // of a get none and must stay unselected. Face 1 is hidden, so hidden faces are not excluded
    // either.
    Obj(0).faces.items[1].v[1] = 0.25f;  // only the second corner's V
    Obj(0).faces.items[2].u[0] = -1.0f;  // a disabled face: not excluded
    Obj(1).faces.items[1].u[2] = 1.0f;   // b is not marked
    SetLevel(LV_FACES);
    EXPECT_EQ(Call("UVMappedOnRButtonDown"), 0x103u);
    EXPECT_EQ(ElementStates(0, LV_FACES), "M--- MS-H MSD- ---- ");
    EXPECT_EQ(ElementStates(1, LV_FACES), "M--- M--H M-D- ---- ");
    // With Control held the same faces lose their selection, so this step depends on the one
    // before it.
    EXPECT_EQ(Call("UVMappedOnRButtonDown", MK_CONTROL), 0x103u);
    EXPECT_EQ(ElementStates(0, LV_FACES), "M--- M--H M-D- ---- ");

    // Only at face level, and then without a snapshot.
    const int undo = UndoCount();
    SetLevel(LV_VERTICES);
    EXPECT_EQ(Call("UVMappedOnRButtonDown"), 0u);
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(WholeToolsTest, ByMaterialPicksThroughTheRequest) {
    BuildScene();
    // Faces 0 and 3 of both objects get material 2, faces 1 and 2 get material 1.
    for (int o = 0; o < 2; ++o)
        for (int f = 0; f < 4; ++f) Obj(o).faces.items[f].materialIndex = f == 3 ? 2 : (f == 0 ? 2 : 1);
    Obj(0).faces.items[3].flags = 0;
    // Face 0 of a now matches the material but is hidden, and face 3 matches without being marked.
    // The first must be skipped and the second taken.
    Obj(0).faces.items[0].flags = EF_HIDDEN;
    // Marked as well as disabled, so that the disabled flag is what keeps b out.
    Obj(1).flags = EF_MARKED | EF_DISABLED;
    SetLevel(LV_FACES);
    std::string prompt, button;
    // Plays the host's material picker: it keeps the two texts for the checks below, writes the
    // chosen index through the pointer in a4 and returns 1 for an accepted pick.
    host.Respond(SR_PICK_MATERIAL, [&](const qltest::RequestCall& c) -> uintptr_t {
        prompt = reinterpret_cast<const char*>(c.a3);
        button = reinterpret_cast<const char*>(c.a5);
        int* index = reinterpret_cast<int*>(c.a4);
        EXPECT_EQ(*index, 0);
        *index = 2;
        return 1;
    });
    const int undo = UndoCount();
    EXPECT_EQ(Call("ByMaterialPreMode"), 0x80100u);
    EXPECT_EQ(prompt, "The faces assigned to desired material will be selected.\nPick desired material.");
    EXPECT_EQ(button, "Select by this material");
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(ElementStates(0, LV_FACES), "---H M--H M-D- -S-- ");
    EXPECT_EQ(ElementStates(1, LV_FACES), "M--- M--H M-D- ---- ") << "a disabled object";
    EXPECT_TRUE(HasAny(Obj(0).requireFlags, RQ_REBUILD));

    // A cancelled pick changes nothing; its snapshot stays.
    host.Clear();
    // The reply 2 stands for a cancelled pick, where the accepted one returned 1.
    host.Answer(SR_PICK_MATERIAL, 2);
    // Drops the selection of face 3 left by the first pick; otherwise the final count could not
    // show that the cancelled call selected nothing.
    Obj(0).faces.UnSelectAll();
    EXPECT_EQ(Call("ByMaterialPreMode"), 0u);
    EXPECT_EQ(UndoCount(), undo + 2);
    EXPECT_EQ(Obj(0).faces.CountHasFlag(0, 1, 0, 0), 0);
}

// Unlike the tools in the case table, this one checks the level before it records a snapshot or
// asks the host, so a refusal leaves one message and nothing else.
TEST_F(WholeToolsTest, ByMaterialRefusesOtherLevels) {
    BuildScene();
    SetLevel(LV_VERTICES);
    const int undo = UndoCount();
    EXPECT_EQ(Call("ByMaterialPreMode"), 0u);
    // An assertion that stops the test, because the next lines index the first message.
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "You can apply this tool on faces level only.");
    EXPECT_EQ(prompts.messages()[0].caption, "Can not select");
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_EQ(host.Count(SR_PICK_MATERIAL), 0);
}

// An undo depth of 0 turns off the snapshot but not the tool: the result is the same 0x104 as in
// the case table.
TEST_F(WholeToolsTest, NoSnapshotWithoutUndoLevels) {
    BuildScene();
    CurrentState.undoDepth = 0;
    SetLevel(LV_OBJECTS);
    EXPECT_EQ(Call("AllOnRButtonDown"), 0x104u);
    EXPECT_EQ(UndoCount(), 0);
}

}  // namespace
