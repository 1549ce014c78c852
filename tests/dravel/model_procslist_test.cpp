// Resident event lists: masks to lists, and the OR of the results.
#include <gtest/gtest.h>

#include <set>

#include "dravel/procslist.h"

namespace {

// Runs small procedures through CProcsList and CProcsListSet and checks which were called. The
// procedures return different bits, so the OR of a pass tells who took part. In the set, AddProc
// spreads an entry over the lists its mask selects, and ProcessPre and ProcessPost then run one
// list by index. The single-list tests use the globals gList, gRuns and gAdds, which have to be
// set before the procedures that use them are added.
DWORD PreA(tProcParams*) { return 0x1; }
DWORD PreB(tProcParams*) { return 0x1000; }
DWORD PostA(tProcParams*) { return 0x80000; }
DWORD PostB(tProcParams*) { return 0x100; }

std::set<int> ListsHolding(CProcsListSet& set, const char* name) {
    std::set<int> in;
    for (int i = 0; i < EVENT_LIST_COUNT; ++i)
        if (set.lists[i].Find(name) >= 0) in.insert(i);
    return in;
}

TEST(ProcsListSet, MasksSelectLists) {
    struct Case {
        DWORD mask;
        std::set<int> lists;
    };
    // Masks combine bit by bit: 0x10000000 selects list 21 and 0x20000000 list 22, so 0x30000000
    // selects both.
    const Case cases[] = {
        {0x30000000, {21, 22}}, {0xB0000000, {21, 22, 24}}, {0x800, {26}}, {0x8000000, {20}}, {0x4000, {10}}, {0x0, {}},
        {0x100000 | 0x1, {0}},  // place bits select no list
    };
    for (const Case& c : cases) {
        CProcsListSet set;
        set.AddProc(c.mask, "Proc", PreA, PostA, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(ListsHolding(set, "Proc"), c.lists) << std::hex << c.mask;
    }
}

TEST(ProcsListSet, EverySingleBitSelectsItsList) {
    for (int i = 0; i < EVENT_LIST_COUNT; ++i) {
        CProcsListSet set;
        set.AddProc(kEventListMask[i], "Proc", PreA, nullptr, nullptr, nullptr, nullptr, nullptr);
        std::set<int> expected;
        if (kEventListMask[i]) expected.insert(i);  // list 25 has no bit
        EXPECT_EQ(ListsHolding(set, "Proc"), expected) << "list " << i;
    }
}

TEST(ProcsListSet, ProcessReturnsTheOrAndRemoveTakesEveryList) {
    CProcsListSet set;
    set.AddProc(0x30000000, "A", PreA, PostA, nullptr, nullptr, nullptr, nullptr);
    set.AddProc(0x20000000, "B", PreB, PostB, nullptr, nullptr, nullptr, nullptr);
    // An entry without procedures adds no bits to the result and must not be called.
    set.AddProc(0x20000000, "C", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(set.ProcessPre(22, nullptr), 0x1001u);
    EXPECT_EQ(set.ProcessPost(22, nullptr), 0x80100u);
    EXPECT_EQ(set.ProcessPre(21, nullptr), 0x1u);
    EXPECT_EQ(set.ProcessPre(0, nullptr), 0u);
    // An index beyond the last list gives 0, just as an empty list does.
    EXPECT_EQ(set.ProcessPre(99, nullptr), 0u);

    // The result counts the lists the entry left, here 21 and 22; a repeat finds none.
    EXPECT_EQ(set.RemoveProc(0x30000000, "A", nullptr), 2);
    EXPECT_EQ(set.ProcessPre(22, nullptr), 0x1000u);
    EXPECT_EQ(set.ProcessPre(21, nullptr), 0u);
    EXPECT_EQ(set.RemoveProc(0x30000000, "A", nullptr), 0);
}

// A procedure that takes itself out of its list while the list runs.
CProcsList* gList = nullptr;
int gRuns = 0;
DWORD SelfRemoving(tProcParams* p) {
    ++gRuns;
    gList->RemoveProc("Self", p);
    return 0x2;
}
int gAdds = 0;
DWORD OnAdd(tProcParams*) {
    ++gAdds;
    return 0;
}

TEST(ProcsList, EntriesMayLeaveWhileTheListRuns) {
    CProcsList list;
    gList = &list;
    gRuns = 0;
    list.AddProc("Self", SelfRemoving, nullptr, nullptr, nullptr, nullptr, nullptr);
    list.AddProc("Other", PreB, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Self still contributes 0x2 after leaving, and Other must not be skipped when the list
    // shrinks: 0x2 | 0x1000 = 0x1002.
    EXPECT_EQ(list.ProcessPre(nullptr), 0x1002u);
    EXPECT_EQ(gRuns, 1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.ProcessPre(nullptr), 0x1000u);
}

TEST(ProcsList, SameNameReplacesAndOnAddRuns) {
    CProcsList list;
    gAdds = 0;
    list.AddProc("P", PreA, nullptr, OnAdd, nullptr, nullptr, nullptr);
    list.AddProc("P", PreB, nullptr, OnAdd, nullptr, nullptr, nullptr);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.ProcessPre(nullptr), 0x1000u);
    // The replacing add runs OnAdd again, although the list still holds one entry.
    EXPECT_EQ(gAdds, 2);
}

}  // namespace
