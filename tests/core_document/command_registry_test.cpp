// The command registry: ids and ranges to handlers, searched in the order
// they were added, with the enabled and checked states.
#include <gtest/gtest.h>

#include <vector>

#include "core/commands/command_registry.h"

using qlm::CCommandRegistry;

namespace {

TEST(CommandRegistryTest, IdsAndRangesReachTheirHandlersInOrder) {
    CCommandRegistry registry;
    std::vector<int> ran;
    registry.AddRange(10, 19, {[&](int id) { ran.push_back(id); }});
    // An id inside an earlier range stays with the range.
    registry.Add(15, {[&](int id) { ran.push_back(-id); }});
    registry.Add({30, 32}, {[&](int id) { ran.push_back(id * 100); }});

    for (int id : {10, 15, 19, 30, 32}) EXPECT_TRUE(registry.Run(id)) << id;
    for (int id : {9, 20, 31, 0}) EXPECT_FALSE(registry.Run(id)) << id;
    EXPECT_EQ(ran, (std::vector<int>{10, 15, 19, 3000, 3200}));
    EXPECT_FALSE(registry.IsEnabled(31));
    EXPECT_FALSE(registry.IsChecked(31));
}

TEST(CommandRegistryTest, TheSameIdsReplaceTheirEntryInPlace) {
    CCommandRegistry registry;
    int which = 0;
    registry.Add(5, {[&](int) { which = 1; }});
    registry.Add(5, {[&](int) { which = 2; }});
    ASSERT_TRUE(registry.Run(5));
    EXPECT_EQ(which, 2);
    int entries = 0;
    registry.ForEach([&](int first, int last, const tCommand&) {
        EXPECT_EQ(first, 5);
        EXPECT_EQ(last, 5);
        ++entries;
    });
    EXPECT_EQ(entries, 1);
}

TEST(CommandRegistryTest, EnabledGatesOnlyRunIfEnabledAndCheckedIsAsked) {
    CCommandRegistry registry;
    bool enabled = false;
    bool checked = false;
    int runs = 0;
    tCommand command{[&](int) { ++runs; }};
    command.enabled = [&](int) { return enabled; };
    command.checked = [&](int) { return checked; };
    registry.Add(7, command);
    registry.Add(8, {[&](int) { ++runs; }});

    EXPECT_TRUE(registry.RunIfEnabled(7));  // known, but not run
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(registry.IsEnabled(7));
    EXPECT_TRUE(registry.Run(7));  // the handler whatever the state
    EXPECT_EQ(runs, 1);
    enabled = checked = true;
    EXPECT_TRUE(registry.IsEnabled(7));
    EXPECT_TRUE(registry.IsChecked(7));
    EXPECT_TRUE(registry.RunIfEnabled(7));
    EXPECT_EQ(runs, 2);
    // No predicates: always enabled, never checked.
    EXPECT_TRUE(registry.IsEnabled(8));
    EXPECT_FALSE(registry.IsChecked(8));
}

}  // namespace
