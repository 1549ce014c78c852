// "Affect Editing": marking follows the subtree, and a press and release
// carry the descendants along with the edited object.
#include <gtest/gtest.h>

#include "dravel/procslist.h"
#include "dravel/state.h"
#include "lineage/logic/affect_editing.h"
#include "lineage_support.h"
#include "sdk/eventlists.h"

namespace lineage {
namespace {

tMATRIX At(float x, float y, float z) {
    tMATRIX m;
    SetIdentityMatrix(m);
    SetMatrixPosition(m, {x, y, z});
    return m;
}

struct AffectEditingTest : ::testing::Test {
    void SetUp() override {
        test::AddNamed(scene, {"car", "wheel", "nut", "lamp"});
        store.PushBack({"car", "wheel"});
        store.PushBack({"wheel", "nut"});
        store.PushBack({"nut", "car"});  // a loop the walks must survive
        store.PushBack({std::nullopt, "lamp"});
        for (int i = 0; i < scene.count; ++i) scene.objects[i].matrix = At(float(i + 1), 0, 0);
    }
    tObject& O(const char* name) { return scene.objects[scene.FindObject(name)]; }
    tObjectSet scene;
    tLinkStore store;
};

TEST_F(AffectEditingTest, MarkingTakesTheSubtree) {
    store.RemoveAt(2);  // car is a root again
    O("wheel").Mark();
    EXPECT_TRUE(tAffectSnapshot::MarkSubtrees(store, scene));
    EXPECT_TRUE(O("nut").Marked());
    EXPECT_FALSE(O("car").Marked());
    EXPECT_FALSE(O("lamp").Marked());
    EXPECT_TRUE(HasAny(O("nut").requireFlags, RQ_UPDATE));
    O("lamp").Mark();
    O("wheel").UnMark();
    O("nut").UnMark();
    EXPECT_FALSE(tAffectSnapshot::MarkSubtrees(store, scene));
}

TEST_F(AffectEditingTest, ALoopEndsTheWalks) {
    O("wheel").Mark();
    EXPECT_TRUE(tAffectSnapshot::MarkSubtrees(store, scene));
    EXPECT_TRUE(O("nut").Marked());
    EXPECT_TRUE(O("car").Marked());
    EXPECT_FALSE(O("lamp").Marked());
}

TEST_F(AffectEditingTest, DescendantsKeepTheirPlaceRelativeToTheEditedObject) {
    store.RemoveAt(2);
    O("car").Mark();
    tAffectSnapshot snapshot;
    EXPECT_FALSE(snapshot.Apply(scene));
    snapshot.Take(store, scene);
    EXPECT_EQ(GetMatrixPosition(O("nut").matrix).x, 1.0f);  // took the car's axes during the drag
    O("car").matrix = At(11, 5, 0);                         // the tool moved the car by (10, 5, 0)
    ASSERT_TRUE(snapshot.Apply(scene));
    const tPOINT wheel = GetMatrixPosition(O("wheel").matrix), nut = GetMatrixPosition(O("nut").matrix);
    EXPECT_FLOAT_EQ(wheel.x, 12.0f);
    EXPECT_FLOAT_EQ(wheel.y, 5.0f);
    EXPECT_FLOAT_EQ(nut.x, 13.0f);
    EXPECT_FLOAT_EQ(GetMatrixPosition(O("lamp").matrix).x, 4.0f);
    EXPECT_FALSE(snapshot.Taken());
}

// A press on the car marks its whole subtree, so the wheel (marked and
// editable) anchors the nut as well: the nut still keeps its own place
// relative to the car and the wheel, whichever marked ancestor anchors it.
TEST_F(AffectEditingTest, AGrandchildKeepsItsPlaceWhenEveryAncestorIsMarked) {
    store.RemoveAt(2);
    O("car").Mark();
    ASSERT_TRUE(tAffectSnapshot::MarkSubtrees(store, scene));
    ASSERT_TRUE(O("wheel").Marked());
    tAffectSnapshot snapshot;
    snapshot.Take(store, scene);
    // The tool moves every marked object by (10, 5, 0): all took the car's axes.
    for (const char* name : {"car", "wheel", "nut"}) O(name).matrix = At(11, 5, 0);
    ASSERT_TRUE(snapshot.Apply(scene));
    const tPOINT wheel = GetMatrixPosition(O("wheel").matrix), nut = GetMatrixPosition(O("nut").matrix);
    EXPECT_FLOAT_EQ(wheel.x, 12.0f);
    EXPECT_FLOAT_EQ(wheel.y, 5.0f);
    EXPECT_FLOAT_EQ(nut.x, 13.0f);
    EXPECT_FLOAT_EQ(nut.y, 5.0f);
}

TEST_F(AffectEditingTest, ActivateAndDeactivateTheResidentProcedures) {
    CProcsListSet lists;
    tProcParams params{};
    params.procLists = &lists;
    AffectEditingActivate(&params);
    const int listsOf[] = {EL_MOUSEMOVE, EL_LBUTTONDOWN, EL_RBUTTONDOWN, EL_LBUTTONUP, EL_RBUTTONUP};
    for (int list : listsOf) EXPECT_EQ(lists.lists[list].Find(kAffectorName), 0) << list;
    EXPECT_EQ(lists.lists[EL_MOUSEMOVE].Get(0)->post, &AffectEditingMark);
    EXPECT_EQ(lists.lists[EL_LBUTTONDOWN].Get(0)->pre, &AffectEditingSnapshot);
    EXPECT_EQ(lists.lists[EL_RBUTTONUP].Get(0)->pre, &AffectEditingApply);
    AffectEditingDeactivate(&params);
    for (int list : listsOf) EXPECT_EQ(lists.lists[list].Count(), 0) << list;
}

}  // namespace
}  // namespace lineage
