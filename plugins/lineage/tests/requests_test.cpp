// The requests 0x8020-0x802D over a link store, as other plug-ins post them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lineage/logic/link_store.h"
#include "lineage/logic/requests.h"

namespace lineage {
namespace {

// Requests carry their arguments as integers. The tests pass a plain 0 for a null name, since
// W(nullptr) would be ambiguous between the two overloads.
uintptr_t W(const char* s) { return reinterpret_cast<uintptr_t>(s); }
uintptr_t W(char** s) { return reinterpret_cast<uintptr_t>(s); }

std::string Dump(const tLinkStore& store) {
    std::string out;
    // Each link is followed by a space, the last one too, so the expected texts end in one.
    for (const tHierLink& l : store.Links()) out += (l.parent ? *l.parent : std::string("-")) + ">" + l.child + " ";
    return out;
}

struct RequestsTest : ::testing::Test {
    // Serve is called on the fixture's own store, which is new for each test; a4 carries the child
    // or the in/out pointer, a5 the parent, except for the rename, where they are the old and the
    // new name.
    uintptr_t Post(DWORD code, uintptr_t a4, uintptr_t a5) { return Serve(store, code, a4, a5); }
    void Set(const char* child, const char* parent) { Post(SR_HIER_SET_PARENT, W(child), W(parent)); }
    // Parent through 0x8023 ("(null)" for none).  A found parent frees the
    // old text in the out argument; not found leaves it to the caller.
    std::pair<uintptr_t, std::string> Parent(const char* child) {
        char* stale = strdup("stale");
        // A second pointer to the old text is kept because a failed lookup sets out to NULL, and
        // the text could then not be freed.
        char* out = stale;
        const uintptr_t r = Post(SR_HIER_GET_PARENT, W(child), W(&out));
        // The text is copied before the buffer is freed below. A root link also gives "(null)", so
        // only the returned code, 0 or 1, tells it from a missing link.
        const std::string text = out ? out : "(null)";
        if (r == 0)
            std::free(out);
        else
            std::free(stale);
        return {r, text};
    }
    std::vector<std::string> Children(const char* parent) {
        std::vector<std::string> names;
        // The end stores NULL without freeing: the caller keeps the last name.
        char* prev = nullptr;
        // Holds the name of the latest successful step, as prev is NULL once the walk ends; with
        // no children it stays NULL and the free does nothing.
        char* last = nullptr;
        while (Post(SR_HIER_NEXT_CHILD, W(&prev), W(parent)) == 0) names.emplace_back(last = prev);
        EXPECT_EQ(prev, nullptr);
        std::free(last);
        return names;
    }
    tLinkStore store;
};

TEST_F(RequestsTest, SetParentThenGetParentGivesIt) {
    Set("wheel", "body");
    Set("body", nullptr);
    EXPECT_EQ(Parent("wheel"), std::make_pair(uintptr_t{0}, std::string("body")));
    EXPECT_EQ(Parent("body"), std::make_pair(uintptr_t{0}, std::string("(null)")));
    EXPECT_EQ(Parent("nothing"), std::make_pair(uintptr_t{1}, std::string("(null)")));
}

TEST_F(RequestsTest, SameParentKeepsOrderAnotherMovesToFront) {
    Set("a", "r");
    Set("b", "r");
    const std::string before = Dump(store);
    Set("a", "r");
    // Setting the parent a link already has leaves the order "r>b r>a " alone; the new parent
    // below takes a's old link out and puts b>a in front.
    EXPECT_EQ(Dump(store), before);
    Set("a", "b");
    EXPECT_EQ(Dump(store), "b>a r>b ");
    EXPECT_EQ(store.Count(), 2u);
}

TEST_F(RequestsTest, NextChildWalksInStoreOrderAndEndsOnAStranger) {
    Set("x", nullptr);
    Set("y", nullptr);
    Set("c1", "y");
    Set("c2", "y");
    // New links go to the front, so a walk gives the latest child first, and a null parent walks
    // the roots.
    EXPECT_EQ(Children(nullptr), (std::vector<std::string>{"y", "x"}));
    EXPECT_EQ(Children("y"), (std::vector<std::string>{"c2", "c1"}));
    char* prev = strdup("x");  // x is no child of y: the walk ends, prev not freed
    char* keep = prev;
    EXPECT_EQ(Post(SR_HIER_NEXT_CHILD, W(&prev), W("y")), 1u);
    EXPECT_EQ(prev, nullptr);
    std::free(keep);
}

TEST_F(RequestsTest, TestsAndCounts) {
    Set("r", nullptr);
    Set("a", "r");
    Set("b", "a");
    Set("c", "a");
    // A null name counts as a leaf although the store has a root, while the counts below take null
    // as the level above the roots: one child, r, and four descendants.
    EXPECT_EQ(Post(SR_HIER_IS_LEAF, 0, 0), 1u);
    EXPECT_EQ(Post(SR_HIER_IS_LEAF, 0, W("a")), 0u);
    EXPECT_EQ(Post(SR_HIER_IS_LEAF, 0, W("b")), 1u);
    EXPECT_EQ(Post(SR_HIER_COUNT_CHILDREN, 0, W("a")), 2u);
    EXPECT_EQ(Post(SR_HIER_COUNT_CHILDREN, 0, 0), 1u);
    EXPECT_EQ(Post(SR_HIER_COUNT_DESCENDANTS, 0, W("r")), 3u);
    EXPECT_EQ(Post(SR_HIER_COUNT_DESCENDANTS, 0, 0), 4u);
    EXPECT_EQ(Post(SR_HIER_IS_PARENT, W("b"), W("a")), 1u);
    EXPECT_EQ(Post(SR_HIER_IS_PARENT, W("r"), 0), 1u);
    EXPECT_EQ(Post(SR_HIER_IS_PARENT, 0, W("a")), 0u);
    EXPECT_EQ(Post(SR_HIER_IS_ANCESTOR, W("c"), W("r")), 1u);
    // With a null ancestor the question is whether the chain ends in a root link: c, a, r does,
    // but top ends at ghost, which has no link.
    EXPECT_EQ(Post(SR_HIER_IS_ANCESTOR, W("c"), 0), 1u);
    EXPECT_EQ(Post(SR_HIER_IS_ANCESTOR, W("r"), W("c")), 0u);
    EXPECT_EQ(Post(SR_HIER_IS_ANCESTOR, W("nobody"), 0), 0u);
    Set("top", "ghost");  // the chain's top has no link at all
    EXPECT_EQ(Post(SR_HIER_IS_ANCESTOR, W("top"), 0), 0u);
    // This code answers 0 even for two linked names.
    EXPECT_EQ(Post(0x802A, W("a"), W("b")), 0u);
}

TEST_F(RequestsTest, UnlinkRenameAndRelink) {
    Set("a", "p");
    Set("b", "p");
    // Unlinking needs the parent to match as well, so a stays under p.
    Post(SR_HIER_UNLINK, W("a"), W("other"));
    EXPECT_EQ(store.Count(), 2u);
    Post(SR_HIER_RENAME_PARENT, W("p"), W("q"));
    EXPECT_EQ(Dump(store), "q>b q>a ");
    // Relinking changes the parent in place, where setting a parent would move the link to the
    // front; a name without a link gets none.
    Post(SR_HIER_RELINK, W("a"), 0);
    EXPECT_EQ(Dump(store), "q>b ->a ");
    Post(SR_HIER_RELINK, W("none"), W("q"));
    // A null parent matches a's root link, so this time it is removed.
    Post(SR_HIER_UNLINK, W("a"), 0);
    EXPECT_EQ(Dump(store), "q>b ");
}

// Loops come from links set freely between validations: every walk visits
// each name once and ends.
TEST_F(RequestsTest, WalksEndOnLoops) {
    Set("a", "b");
    Set("b", "c");
    Set("c", "a");
    Set("d", "a");
    // The parents run a, b, c and back to a, so neither a strange name nor a root is found and the
    // answer is 0.
    EXPECT_EQ(Post(SR_HIER_IS_ANCESTOR, W("a"), W("zzz")), 0u);
    EXPECT_EQ(Post(SR_HIER_IS_ANCESTOR, W("a"), 0), 0u);
    EXPECT_EQ(Post(SR_HIER_IS_ANCESTOR, W("d"), W("c")), 1u);
    EXPECT_EQ(Post(SR_HIER_COUNT_DESCENDANTS, 0, W("a")), 3u);  // c, b, d: a itself is not counted
    Set("self", "self");
    EXPECT_EQ(Post(SR_HIER_COUNT_DESCENDANTS, 0, W("self")), 0u);
    EXPECT_EQ(Post(SR_HIER_IS_ANCESTOR, W("self"), 0), 0u);
}

TEST(RequestMap, HandsOutEveryCodeInTurn) {
    std::vector<DWORD> codes;
    // Code 0 starts the walk; each call writes the next code here and reads it back on the
    // following call.
    DWORD code = 0;
    while (tSystemRequest h = NextRequest(&code)) {
        ASSERT_NE(h, nullptr);
        codes.push_back(code);
        // Stops the test if the walk fails to end.
        ASSERT_LE(codes.size(), 20u);
    }
    ASSERT_EQ(codes.size(), 14u);
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], 0x8020u + i);
    // A code outside the map ends the walk at once.
    code = 0x9000;
    EXPECT_EQ(NextRequest(&code), nullptr);
}

}  // namespace
}  // namespace lineage
