// Validation of the links against the scene, and what saving makes of a
// store that fails it.
#include <gtest/gtest.h>

#include "lineage/logic/validation.h"
#include "lineage_support.h"

namespace lineage {
namespace {

using test::AddNamed;
using test::Dump;

// Dump shows a root link as ->name and any other link as parent>child. An empty store gains one
// root for each of the three objects, in reverse scene order, so the order is part of what is
// checked.
TEST(Validation, UnlinkedObjectsBecomeRootsLastFirst) {
    tObjectSet scene;
    AddNamed(scene, {"a", "b", "c"});
    tLinkStore store;
    ASSERT_TRUE(Validate(store, &scene).ok());
    EXPECT_EQ(Dump(store), "->c ->b ->a");
}

// The link gone>a turns into a root link for a and keeps its place ahead of a>b. b still has a
// living parent, so it gets no root link.
TEST(Validation, PrunesStaleLinks) {
    tObjectSet scene;
    AddNamed(scene, {"a", "b"});
    tLinkStore store;
    store.PushBack({"gone", "a"});   // parent vanished: becomes a root
    store.PushBack({"a", "ghost"});  // child vanished: dropped
    store.PushBack({"a", "b"});
    ASSERT_TRUE(Validate(store, &scene).ok());
    EXPECT_EQ(Dump(store), "->a a>b");
}

TEST(Validation, EmptyAndMissingScenes) {
    tLinkStore store;
    store.PushBack({"x", "y"});
    // Without a scene the links cannot be judged and stay as they are. An empty scene is a real
    // answer, no object exists, and so it clears the store.
    EXPECT_TRUE(Validate(store, nullptr).ok());
    EXPECT_EQ(store.Count(), 1u);
    tObjectSet empty;
    EXPECT_TRUE(Validate(store, &empty).ok());
    EXPECT_TRUE(store.Empty());
}

TEST(Validation, DuplicateNamesChangeNothing) {
    tObjectSet scene;
    AddNamed(scene, {"a", "b", "a"});
    tLinkStore store;
    // Pruning would drop this link, since ghost is not in the scene. That it survives shows that
    // the name check ends the run before any link is touched.
    store.PushBack({"b", "ghost"});
    const tValidation v = Validate(store, &scene);
    EXPECT_EQ(v.outcome, tValidationOutcome::DuplicateNames);
    EXPECT_STREQ(v.Message(), "Duplicate names found. Fix the problem and try again");
    EXPECT_EQ(Dump(store), "b>ghost");
}

TEST(Validation, EachRunBreaksOneLoop) {
    tObjectSet scene;
    AddNamed(scene, {"a", "b", "c", "s"});
    tLinkStore store;
    store.PushBack({"b", "a"});
    store.PushBack({"a", "b"});
    store.PushBack({"s", "s"});
    tValidation v = Validate(store, &scene);
    EXPECT_EQ(v.outcome, tValidationOutcome::Loop);
    EXPECT_STREQ(v.Message(), "Invalid hierarchy: Loop was detected.");
    // Three links less one leave two, so c, which has no link, has not been given a root in the
    // run that reports a loop.
    EXPECT_EQ(store.Count(), 2u);
    EXPECT_EQ(Validate(store, &scene).outcome, tValidationOutcome::Loop);
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_TRUE(Validate(store, &scene).ok());
}

// Saving keeps every link but those that close a loop.
TEST(Validation, SavingDropsOnlyTheLoopLinks) {
    tObjectSet scene;
    AddNamed(scene, {"a", "b", "c", "d"});
    tLinkStore store;
    store.PushBack({"a", "b"});
    store.PushBack({"b", "a"});
    store.PushBack({"c", "c"});
    store.PushBack({"a", "d"});
    std::vector<tHierLink> dropped;
    const tValidation v = ValidateForSaving(store, &scene, dropped);
    EXPECT_TRUE(v.ok());
    EXPECT_EQ(dropped.size(), 2u);
    // The link is looked up by its child, because new root links may shift the positions.
    EXPECT_EQ(store.Links()[store.FindChild("d")].parent, tName("a"));
    EXPECT_TRUE(store.FindChild("a") != tLinkStore::npos && store.FindChild("b") != tLinkStore::npos);
    EXPECT_EQ(store.Count(), 4u);  // c lost its self-link and got a root link
}

}  // namespace
}  // namespace lineage
