// Split, Merge and Extract: the parts and their names, faces whose material
// has no record, the extracted object's numbering, and undo.
#include <cstring>
#include <string>
#include <vector>

#include "dravel/state.h"
#include "dravel/undo.h"
#include "fennick/direct3d.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "shapeforge/logic/material_tools.h"
#include "shapeforge_fixture.h"
#include "support/tool_fixtures.h"

namespace {

using qltest::Left;
using sftest::Near;

// Index 0 of the material table is Default, 1 is Stone and 2 is Wood, and the tests rely on that
// order: Split orders its parts by index and Extract takes index 1. An index from 3 up has no
// record. The click point (0.3, 0.3) lies inside face 0 of a box, since 0.3 + 0.3 is less than 1.
class MaterialToolTest : public sftest::ShapeforgeTest {
protected:
    MaterialToolTest() {
        scene.SetEngine(&engine);
        for (const char* name : {"Default", "Matte Material: Stone", "Textured Material: Wood"}) {
            tMaterialRecord r = {};
            // The record was zeroed first and the copy stops one byte short of the array, so the
            // name stays terminated whatever its length.
            std::strncpy(r.name, name, sizeof r.name - 1);
            engine.materials.Add(r);
        }
    }
    // The engine is a member of this class and goes before the inherited scene does, so the scene
    // must let go of the pointer here.
    ~MaterialToolTest() override { scene.SetEngine(nullptr); }

    // Three triangles of the materials given; faces 0 and 1 share vertex 1.
    int Box(const char* name, int m0, int m1, int m2) {
        // Vertices 1 and 2 belong to both face 0 and face 1, vertices 0 and 3 to one of them, and
        // 4, 5 and 6 to face 2 alone. The vertex counts expected after a split or an extract
        // follow from this sharing.
        tObject o = qltest::MakePointsObject(
            name, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0, 0}});
        o.faces.AddFace(0, 1, 2);
        o.faces.AddFace(1, 3, 2);
        o.faces.AddFace(4, 5, 6);
        o.faces.items[0].materialIndex = m0;
        o.faces.items[1].materialIndex = m1;
        o.faces.items[2].materialIndex = m2;
        return Add(o);
    }
    // Sets the reply to the text question: the form goes into the caller's 64-byte buffer and
    // `result` is returned. The text is written even for IDCANCEL, so a tool has to look at the
    // result and not at the buffer. The handler holds copies, because it runs after this call has
    // returned.
    void Form(const std::string& form, int result = IDOK) {
        host.Respond(SR_INPUT_TEXT, [form, result](const qltest::RequestCall& c) -> uintptr_t {
            std::snprintf(reinterpret_cast<char*>(c.a4), 64, "%s", form.c_str());
            return static_cast<uintptr_t>(result);
        });
    }
    // Tests hover before they take their first snapshot. The mark the hover sets is then in both
    // snapshots and doesn't show up as a change made by the tool.
    void HoverBox() {
        const POINT at = front.PixelOf({0.3f, 0.3f, 0});
        front.Hover(at.x, at.y);
    }
    // A click on the box (the hover marks it).
    DWORD ClickBox() {
        const POINT at = front.PixelOf({0.3f, 0.3f, 0});
        return front.Click(Left, at.x, at.y);
    }
    CDirect3D engine;
    qltest::ViewDriver front{scene, qltest::FrontView()};
};

TEST_F(MaterialToolTest, ShortNamesAndNameForms) {
    EXPECT_EQ(shapeforge::ShortMaterialName("Textured Material: Wood"), "Wood");
    EXPECT_EQ(shapeforge::ShortMaterialName("Matte Material:Stone"), "Stone");
    EXPECT_EQ(shapeforge::ShortMaterialName("Textured: Glass"), "Glass");
    EXPECT_EQ(shapeforge::ShortMaterialName("Matte: Red"), "Red");
    // A name without a known prefix comes back unchanged.
    EXPECT_EQ(shapeforge::ShortMaterialName("Chrome"), "Chrome");
    EXPECT_EQ(shapeforge::FillNameForm("%obj%_%mat%", "box", "Wood"), "box_Wood");
    EXPECT_EQ(shapeforge::FillNameForm("%mat% of %obj%", "box", "Wood"), "Wood of box");
    EXPECT_EQ(shapeforge::FillNameForm("part", "box", "Wood"), "part");
    // Only the first %obj% is replaced; the second one and the lone percent sign stay as text.
    EXPECT_EQ(shapeforge::FillNameForm("%obj%-%obj% 100%", "box", "Wood"), "box-%obj% 100%");
}

TEST_F(MaterialToolTest, SplitMakesOnePartPerMaterialInAscendingOrder) {
    struct {
        const char* form;
        const char* first;
        const char* second;
    } cases[] = {
        {"%obj%_%mat%", "box_Default", "box_Wood"},
        {"%mat% of %obj%", "Default of box", "Wood of box"},
        {"piece", "piece", "piece"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        scene.Reset();
        // Face 0 has material 2 and face 1 has material 0, so the order of the parts must come
        // from the index and not from the first face met: Default comes before Wood.
        Box("box", 2, 0, 2);
        // A second object after the box shows where the parts go. They take the box's place at 0
        // and 1, and "other" moves from 1 to 2.
        Add(qltest::MakeMeshObject("other", {{5, 5, 0}, {6, 5, 0}, {5, 6, 0}}));
        Obj(0).Mark();
        Activate("Split");
        Form(c.form);
        HoverBox();
        const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
        EXPECT_EQ(ClickBox() & PR_REDRAW, PR_REDRAW);
        ASSERT_EQ(Count(), 3);
        EXPECT_STREQ(Obj(0).name, c.first);
        EXPECT_STREQ(Obj(1).name, c.second);
        EXPECT_STREQ(Obj(2).name, "other");
        // Material 0: face 1 alone, its vertices numbered in order of use.
        ASSERT_EQ(Obj(0).faces.count, 1);
        ASSERT_EQ(Obj(0).vertices.count, 3);
        // Face 1 names the old vertices 1, 3 and 2, so those become 0, 1 and 2 of the part.
        EXPECT_TRUE(Near({1, 0, 0}, Obj(0).vertices.items[0].position));
        EXPECT_TRUE(Near({1, 1, 0}, Obj(0).vertices.items[1].position));
        EXPECT_EQ(Obj(1).faces.count, 2);
        // Faces 0 and 2 use vertices 0, 1, 2 and 4, 5, 6, which makes six with nothing shared.
        EXPECT_EQ(Obj(1).vertices.count, 6);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(sftest::FacesValid(Obj(i)));
        // The parts keep the material index of the source; it is not renumbered to start at 0.
        EXPECT_EQ(Obj(1).faces.items[1].materialIndex, 2);
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Split by material");
        const qltest::SceneSnapshot after = qltest::SnapshotScene(scene);
        scene.UndoStack()->PerformUndo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
        scene.UndoStack()->PerformRedo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(after, qltest::SnapshotScene(scene)));
    }
}

// A face whose material has no record keeps its place in a part of its own.
TEST_F(MaterialToolTest, SplitKeepsFacesOfUnknownMaterials) {
    // The table holds three records, so index 7 points past its end.
    Box("box", 0, 7, 0);
    Obj(0).Mark();
    Activate("Split");
    Form("%obj%_%mat%");
    ClickBox();
    ASSERT_EQ(Count(), 2);
    // With no record to take a name from, the index itself fills the %mat% place.
    EXPECT_STREQ(Obj(1).name, "box_Material 7");
    ASSERT_EQ(Obj(1).faces.count, 1);
    EXPECT_EQ(Obj(1).faces.items[0].materialIndex, 7);
    // Two faces of material 0 and one of material 7: no face was dropped or doubled.
    EXPECT_EQ(Obj(0).faces.count + Obj(1).faces.count, 3);
}

TEST_F(MaterialToolTest, SplitWithOneMaterialOrCancelChangesNothing) {
    Box("box", 1, 1, 1);
    Obj(0).Mark();
    Activate("Split");
    HoverBox();
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    Form("%obj%_%mat%", IDCANCEL);
    // Cancel leaves neither a change nor an undo entry, unlike the accepted split below.
    EXPECT_EQ(ClickBox(), 0u);
    EXPECT_EQ(UndoCount(), 0);
    // Now the form is accepted, but all three faces have material 1, so there is only one group
    // and the box stays whole.
    Form("%obj%_%mat%");
    EXPECT_EQ(ClickBox(), 0u);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    EXPECT_EQ(UndoCount(), 1);  // the snapshot of a split with nothing to split stays
}

TEST_F(MaterialToolTest, MergeIsAPlaceholder) {
    SetLevel(LV_FACES);
    Activate("Merge");
    // Activation has already changed the face level set above to the object level, before any
    // message is shown.
    EXPECT_EQ(CurrentState.GetLevel(), LV_OBJECTS);
    EXPECT_TRUE(prompts.texts().empty());
    // Called by hand through the bound handler set; this call is what brings up the message.
    EXPECT_EQ(procs.preMode(&scene.Params()), PR_REDRAW);
    ASSERT_EQ(prompts.texts().size(), 1u);
    EXPECT_EQ(prompts.texts()[0], "Not implemented yet");
}

TEST_F(MaterialToolTest, ExtractMovesTheFacesOfMaterialOneIntoANewObjectAndShowsTheCounts) {
    Box("box", 0, 1, 1);
    Obj(0).Mark();
    Activate("Extract");
    const POINT at = front.PixelOf({0.3f, 0.3f, 0});
    front.Hover(at.x, at.y);
    EXPECT_EQ(ClickBox() & PR_REDRAW, PR_REDRAW);
    // No question: the two count boxes.
    EXPECT_EQ(host.Count(SR_PICK_MATERIAL), 0);
    // Both boxes show the vertices taken, not the faces: faces 1 and 2 use the old vertices 1 to
    // 6, so 6 appears twice although only two faces move.
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"6", "6"}));
    ASSERT_EQ(Count(), 2);
    const tObject& source = Obj(0);
    const tObject& part = Obj(1);
    // Vertices 0, 1, 2 stay (face 0 uses them); 3..6 leave.
    ASSERT_EQ(source.faces.count, 1);
    ASSERT_EQ(source.vertices.count, 3);
    EXPECT_TRUE(sftest::FacesValid(source));
    EXPECT_EQ(source.faces.items[0].materialIndex, 0);
    // Vertices 1..6 (1 and 2 are shared and copied), faces renumbered to them.
    ASSERT_EQ(part.vertices.count, 6);
    ASSERT_EQ(part.faces.count, 2);
    EXPECT_TRUE(sftest::FacesValid(part));
    const tFace& f = part.faces.items[0];
    // The corners are looked up through the face's own indices, so a wrong renumbering fails here
    // even if the right positions are in the list.
    EXPECT_TRUE(Near({1, 0, 0}, part.vertices.items[f.vertexIndex[0]].position));
    EXPECT_TRUE(Near({1, 1, 0}, part.vertices.items[f.vertexIndex[1]].position));
    EXPECT_TRUE(Near({0, 1, 0}, part.vertices.items[f.vertexIndex[2]].position));
    EXPECT_TRUE(Near({3, 0, 0}, part.vertices.items[part.faces.items[1].vertexIndex[2]].position));
    EXPECT_EQ(part.faces.items[1].materialIndex, 1);
    EXPECT_EQ(UndoCount(), 0);  // no snapshot, no name
}

TEST_F(MaterialToolTest, ExtractInSelectedModeTakesEverySelectedObjectAndLeavesTheOthers) {
    Box("a", 0, 1, 1);  // 6 vertices go: 1..6
    Box("b", 1, 0, 0);  // 3 go: 0, 1, 2 (1 and 2 are shared with face 1)
    Box("c", 1, 1, 1);  // not selected
    Obj(0).Select();
    Obj(1).Select();
    // The three boxes lie on top of each other, so the click point is inside all of them. Selected
    // mode decides which ones are used.
    qltest::SetSelectedMode(true);
    Activate("Extract");
    const tObject untouched = Obj(2);
    EXPECT_EQ(ClickBox() & PR_REDRAW, PR_REDRAW);
    // Switched off before the first ASSERT, because a failed ASSERT leaves the test at once and
    // the mode would stay on.
    qltest::SetSelectedMode(false);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"9", "9"}));
    ASSERT_EQ(Count(), 4);
    // 6 vertices from "a" and 3 from "b" go into one common object, with 2 + 1 faces.
    EXPECT_EQ(Obj(3).vertices.count, 9);
    EXPECT_EQ(Obj(3).faces.count, 3);
    EXPECT_TRUE(sftest::FacesValid(Obj(3)));
    EXPECT_EQ(Obj(1).faces.count, 2);
    EXPECT_EQ(Obj(2).faces.count, untouched.faces.count);
    EXPECT_EQ(Obj(2).vertices.count, untouched.vertices.count);
}

TEST_F(MaterialToolTest, ExtractWithoutFacesOfMaterialOneAddsNoObject) {
    Box("box", 0, 2, 2);
    Obj(0).Mark();
    Activate("Extract");
    HoverBox();
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    EXPECT_EQ(ClickBox(), 0u);
    // A count of 0 ends the tool after one box; the second box of the successful case is not
    // shown.
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

}  // namespace
