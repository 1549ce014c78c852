// Periodic callbacks: the schedule, the ids and changes made during a tick.
#include <gtest/gtest.h>

#include "core/periodic/timer_callback_list.h"

namespace {

// Record appends to this vector, and it is shared by the tests that register Record, so each of
// them clears it before ticking a list. Entries left from an earlier case would make the
// comparison with the expected ticks fail.
std::vector<int> calls;  // tick numbers at which Record ran
int tickNumber = 0;

// The return value is a marker bit: the tests read it back from OnTick, which combines the results
// of the callbacks that ran.
DWORD Record(tProcParams*) {
    calls.push_back(tickNumber);
    return 0x100;
}

struct Schedule {
    uint32_t delay;
    uint32_t period;
    std::vector<int> ticks;  // of the first 12
};

TEST(TimerCallbackList, DelayAndPeriodSchedule) {
    // The first run falls on tick delay + period, later ones follow every period ticks: delay 2
    // with period 3 gives 5, 8 and 11. A period of 0 acts as 1, so delay 3 with period 0 starts at
    // tick 4.
    const Schedule cases[] = {
        {2, 3, {5, 8, 11}},
        {0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {3, 0, {4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {0, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {0, 4, {4, 8, 12}},
        {20, 1, {}},
    };
    for (const Schedule& s : cases) {
        CTimerCallbackList list;
        list.Add(Record, s.delay, s.period);
        calls.clear();
        DWORD any = 0;
        for (tickNumber = 1; tickNumber <= 12; ++tickNumber) any |= list.OnTick(nullptr);
        EXPECT_EQ(calls, s.ticks) << "delay " << s.delay << " period " << s.period;
        EXPECT_EQ(any, s.ticks.empty() ? 0u : 0x100u);
    }
}

TEST(TimerCallbackList, IdsStartAtTwoAndWrap) {
    CTimerCallbackList list;
    EXPECT_EQ(list.Add(Record, 0, 0), 2u);
    EXPECT_EQ(list.Add(Record, 0, 0), 3u);
    // The loop adds 65530 callbacks to the two above, so the last id it hands out is 65533. None
    // is removed, so after the wrap id 2 is given out while its first holder is still listed.
    for (int n = 3; n < 65533; ++n) list.Add(Record, 0, 0);
    EXPECT_EQ(list.Add(Record, 0, 0), 65534u);  // the 65 533rd
    EXPECT_EQ(list.Add(Record, 0, 0), 0u);      // the 65 534th
    EXPECT_EQ(list.Add(Record, 0, 0), 1u);
    EXPECT_EQ(list.Add(Record, 0, 0), 2u);
}

TEST(TimerCallbackList, RemoveAndLock) {
    CTimerCallbackList list;
    const uint32_t id = list.Add(Record, 0, 0);
    EXPECT_FALSE(list.Remove(999));
    EXPECT_EQ(list.Count(), 1u);
    list.Lock();
    calls.clear();
    // A locked list still accepts the tick but runs nothing and returns 0.
    EXPECT_EQ(list.OnTick(nullptr), 0u);
    EXPECT_TRUE(calls.empty());
    list.Unlock();
    EXPECT_TRUE(list.IsUnlocked());
    EXPECT_TRUE(list.Remove(id));
    EXPECT_FALSE(list.Remove(id));
    EXPECT_EQ(list.OnTick(nullptr), 0u);
}

// Callbacks that change the list while it ticks.
CTimerCallbackList* active = nullptr;
uint32_t selfId = 0, otherId = 0;
int selfRuns = 0, otherRuns = 0, adderRuns = 0;

// The three callbacks return 1, 2 and 4, separate bits, so the combined result of a tick shows
// which of them ran.
DWORD RemoveSelf(tProcParams*) {
    ++selfRuns;
    active->Remove(selfId);
    return 1;
}
DWORD Other(tProcParams*) {
    ++otherRuns;
    return 2;
}
DWORD RemoveOther(tProcParams*) {
    active->Remove(otherId);
    return 4;
}
DWORD AddOne(tProcParams*) {
    // Only the first run adds, otherwise the list would grow on every tick and the final count of
    // 2 would not hold.
    if (++adderRuns == 1) active->Add(Other, 0, 0);
    return 0;
}

TEST(TimerCallbackList, CallbacksMayRemoveThemselvesOrOthersDuringATick) {
    CTimerCallbackList list;
    active = &list;
    selfRuns = otherRuns = 0;
    otherId = list.Add(Other, 0, 0);  // walked after the remover below
    list.Add(RemoveOther, 0, 0);
    selfId = list.Add(RemoveSelf, 0, 0);       // newest: walked first
    EXPECT_EQ(list.OnTick(nullptr), 1u | 4u);  // Other was removed before its turn
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(otherRuns, 0);
    EXPECT_EQ(list.Count(), 1u);
    // RemoveOther runs again here with an id that is already gone; Remove then just returns false.
    list.OnTick(nullptr);
    EXPECT_EQ(selfRuns, 1);
    // The list is local to the test, so the global pointer must not outlive it.
    active = nullptr;
}

TEST(TimerCallbackList, CallbackAddedDuringATickRunsFromTheNextTick) {
    CTimerCallbackList list;
    active = &list;
    adderRuns = otherRuns = 0;
    list.Add(AddOne, 0, 0);
    EXPECT_EQ(list.OnTick(nullptr), 0u);
    EXPECT_EQ(otherRuns, 0);
    EXPECT_EQ(list.OnTick(nullptr), 2u);
    EXPECT_EQ(otherRuns, 1);
    EXPECT_EQ(list.Count(), 2u);
    active = nullptr;
}

}  // namespace
