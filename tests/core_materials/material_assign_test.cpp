// The "Assign Material" block: what the assignment touches at each level,
// undo and redo through the stack, the guards, foreign blocks, and objects
// whose face count changed after the recording.
#include <gtest/gtest.h>

#include <vector>

#include "core/materials/material_assign.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "sdk/levels.h"
#include "sdk/results.h"
#include "sdk/undo.h"
#include "support/scripted_prompts.h"
#include "support/view_driver.h"

namespace {

// Objects with the given face counts; face f of object i has material 10 * i + f.
void Fill(tObjectSet& set, std::vector<int> faceCounts) {
    for (size_t i = 0; i < faceCounts.size(); ++i) {
        tObject o("o", 3, faceCounts[i]);
        for (int f = 0; f < faceCounts[i]; ++f) o.faces.items[f].materialIndex = int(10 * i) + f;
        set.AddObject(&o);
    }
}

std::vector<int> Materials(const tObjectSet& set) {
    std::vector<int> m;
    for (int i = 0; i < set.count; ++i)
        for (int f = 0; f < set.objects[i].faces.count; ++f) m.push_back(set.objects[i].faces.items[f].materialIndex);
    return m;
}

class MaterialAssignTest : public ::testing::Test {
protected:
    MaterialAssignTest() {
        params.objectSet = &set;
        params.undoStack = &stack;
    }
    void Record(int material) {
        params.intArg = material;
        tDefaultUndoBlock* block = MaterialAssignCreateRedo(&params);
        ASSERT_NE(block, nullptr);
        stack.Add(MATERIAL_ASSIGN_UNDO_NAME, MaterialAssignUndo, MaterialAssignUndoRelease, MaterialAssignCreateRedo,
                  block);
    }
    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    tObjectSet set;
    tUndoStack stack;
    tProcParams params{};
};

TEST_F(MaterialAssignTest, ObjectsLevelTakesSelectedObjectsAndUndoRestoresEveryFace) {
    Fill(set, {2, 3, 1});
    set.objects[1].Select();
    set.objects[2].faces.items[0].Select();  // a face selection counts at the faces level only
    CurrentState.SetLevel(LV_OBJECTS);
    EXPECT_TRUE(HasAssignableSelection(set, LV_OBJECTS));
    const std::vector<int> before = Materials(set);
    Record(7);
    EXPECT_EQ(Materials(set), (std::vector<int>{0, 1, 7, 7, 7, 20}));
    EXPECT_EQ(stack.GetUndoName(), std::string("Assign Material"));
    EXPECT_EQ(stack.PerformUndo(&params), PR_REDRAW | PR_REBUILD);
    EXPECT_EQ(Materials(set), before);
    stack.PerformRedo(&params);
    EXPECT_EQ(Materials(set), (std::vector<int>{0, 1, 7, 7, 7, 20}));
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(MaterialAssignTest, FacesLevelTakesSelectedFacesOfMarkedObjects) {
    Fill(set, {3, 2});
    set.objects[0].Mark();
    set.objects[0].faces.items[1].Select();
    set.objects[1].faces.items[0].Select();  // object 1 is not marked
    CurrentState.SetLevel(LV_FACES);
    EXPECT_TRUE(HasAssignableSelection(set, LV_FACES));
    EXPECT_FALSE(HasAssignableSelection(set, LV_OBJECTS));
    Record(4);
    EXPECT_EQ(Materials(set), (std::vector<int>{0, 4, 2, 10, 11}));
}

TEST_F(MaterialAssignTest, NothingIsRecordedOrAssignedWithoutUndoLevelsOrObjects) {
    Fill(set, {2});
    set.objects[0].Select();
    CurrentState.undoDepth = 0;
    params.intArg = 5;
    EXPECT_EQ(MaterialAssignCreateRedo(&params), nullptr);
    EXPECT_EQ(Materials(set), (std::vector<int>{0, 1}));
    CurrentState.undoDepth = 32;
    tObjectSet empty;
    params.objectSet = &empty;
    EXPECT_EQ(MaterialAssignCreateRedo(&params), nullptr);
    params.objectSet = nullptr;
    EXPECT_EQ(MaterialAssignCreateRedo(&params), nullptr);
    EXPECT_EQ(MaterialAssignCreateRedo(nullptr), nullptr);
}

TEST_F(MaterialAssignTest, ForeignBlocksAreRefusedWithTheBox) {
    Fill(set, {2});
    tDefaultUndoBlock foreign{};
    foreign.tag = UB_CREATE_FACE;
    EXPECT_EQ(MaterialAssignUndo(nullptr, &params), 0u);
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(MaterialAssignUndo(&foreign, &params), 0u);
    EXPECT_EQ(MaterialAssignUndoRelease(&foreign), 0u);
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{"Invalud Block in Undo stack!", "Invalud Block in Undo stack!"}));
    EXPECT_EQ(Materials(set), (std::vector<int>{0, 1}));
}

// Every face gets back exactly its own recorded material: an object with
// fewer faces now takes as many as it has, one with more keeps the rest,
// and the objects after it are not shifted.
TEST_F(MaterialAssignTest, ChangedFaceCountsRestoreEachObjectUpToItsOwnCount) {
    Fill(set, {3, 2, 2});
    tDefaultUndoBlock* block = RecordFaceMaterials(&set);
    for (int i = 0; i < set.count; ++i)
        for (int f = 0; f < set.objects[i].faces.count; ++f) set.objects[i].faces.items[f].materialIndex = 99;
    set.objects[0].faces.Remove(2);  // 3 -> 2 faces
    const tFace extra = set.objects[1].faces.items[0];
    set.objects[1].faces.Add(extra);  // 2 -> 3 faces
    EXPECT_EQ(MaterialAssignUndo(block, &params), PR_REDRAW | PR_REBUILD);
    EXPECT_EQ(Materials(set), (std::vector<int>{0, 1, 10, 11, 99, 20, 21}));

    set.DeleteObject(2);
    set.DeleteObject(1);
    set.objects[0].faces.items[0].materialIndex = 99;
    EXPECT_EQ(RestoreFaceMaterials(block, set), 2);
    EXPECT_EQ(Materials(set), (std::vector<int>{0, 1}));
    set.objects[0].faces.Free();
    EXPECT_EQ(MaterialAssignUndo(block, &params), 0u);  // nothing left to restore
    MaterialAssignUndoRelease(block);
    EXPECT_TRUE(prompts.messages().empty());
}

}  // namespace
