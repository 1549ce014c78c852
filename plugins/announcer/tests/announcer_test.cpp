// The selection notifier: its text at each level, counting hidden elements,
// and announcer.qlp's check item kept on or off in the profile across runs.
#include <gtest/gtest.h>

#include <cstring>

#include "announcer/logic/selection_status.h"
#include "core/plugins/discovery.h"
#include "core/plugins/plugin_manager.h"
#include "dravel/objectset.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "sdk/results.h"
#include "support/temp_folders.h"

namespace {

// Two objects: "a" selected and hidden with 3 vertices (2 selected, 1 of
// them hidden) and 2 faces (both selected, one hidden); "b" selected with
// a selected vertex and an unselected hidden face.
tObjectSet Scene() {
    tObjectSet set;
    tObject a("a", 3, 2);
    a.flags = EF_SELECTED | EF_HIDDEN;
    a.vertices.items[0].flags = EF_SELECTED;
    a.vertices.items[1].flags = EF_SELECTED | EF_HIDDEN;
    a.vertices.items[2].flags = EF_HIDDEN;
    a.faces.items[0].flags = EF_SELECTED;
    a.faces.items[1].flags = EF_SELECTED | EF_HIDDEN;
    set.AddObject(&a);
    tObject b("b", 1, 1);
    b.flags = EF_SELECTED;
    b.vertices.items[0].flags = EF_SELECTED;
    b.faces.items[0].flags = EF_HIDDEN;
    set.AddObject(&b);
    // "c" is hidden but not selected, so it must appear in neither number.
    tObject c("c", 0, 0);
    c.flags = EF_HIDDEN;
    set.AddObject(&c);
    return set;
}

TEST(SelectionStatus, TextPerLevel) {
    const tObjectSet set = Scene();
    // For the vertices, "a" adds two selected, one of them hidden, and "b" adds one, which gives 3
    // and 1. The hidden face of "b" is not selected and so is missing from the face line.
    const std::pair<int, const char*> cases[] = {
        {LV_OBJECTS, "2 object(s) is selected. 1 is hidden among them."},
        {LV_FACES, "2 face(s) is selected. 1 is hidden among them."},
        {LV_VERTICES, "3 vertices is selected. 1 is hidden among them."},
        {LV_RESERVED, "0 vertices is selected. 0 is hidden among them."},
    };
    for (const auto& [level, text] : cases)
        EXPECT_EQ(announcer::SelectionStatus(&set, level).value_or("(none)"), text) << level;
    for (int level : {LV_NONE, LV_EDGES, LV_SPLINES, LV_SPLINE_VERTICES})
        EXPECT_FALSE(announcer::SelectionStatus(&set, level).has_value()) << level;
    // An empty set still produces a sentence with zeros; only the level decides whether there is a
    // text at all.
    const tObjectSet empty;
    EXPECT_EQ(announcer::SelectionStatus(&empty, LV_OBJECTS).value_or(""),
              "0 object(s) is selected. 0 is hidden among them.");
}

// Loads the built announcer.qlp through the plugin manager and plays the host's part: menu calls
// by export name and selection changes through a procedure list of its own.
class AnnouncerHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.valid());
        ASSERT_FALSE(folder_.copyPlugin("Plugins", "announcer.qlp").empty());
        // CurrentState is global, so its parameters and level are kept here and put back in
        // TearDown for the tests that follow.
        saved_ = CurrentState.params;
        savedLevel_ = CurrentState.GetLevel();
        params_ = CurrentState.params;
        params_.procLists = &lists_;
        // The pointer is taken before the scene is assigned. It stays right because the assignment
        // fills set_ in place.
        params_.objectSet = &set_;
        set_ = Scene();
    }
    void TearDown() override {
        CurrentState.params = saved_;
        CurrentState.SetLevel(savedLevel_);
        CurrentState.SetMessage("");
    }

    // One program run: start, the OnLoad of the menu, `run`, close.
    void Run(const std::function<void(sPlugin&)>& run) {
        // The manager lives for one run only, so each Run discovers and loads the plugin again,
        // and the choice reaches the next run through the profile.
        CPluginManager manager;
        DiscoverPlugins(manager, folder_.path(), nullptr, &params_);
        ASSERT_EQ(manager.Count(), 1);
        sPlugin& p = *manager.Plugin(0);
        // Must be set before OnLoad, because Activate hands pluginInstance to AddProc and
        // RemoveModule below is given the same module.
        params_.pluginInstance = p.module;
        onLoadResult_ = Call(p, "SelectionNotificatorOnLoad");
        run(p);
        // Unload is what writes the on or off state, so it has to come after the run's own clicks.
        Call(p, "SelectionNotificatorUnload");
        // Clears the module's procedures before it is unloaded; otherwise the list could keep
        // pointers into code that is gone.
        lists_.RemoveModule(p.module);
        manager.UnloadAll(&params_);
    }
    DWORD Call(sPlugin& p, const char* name) {
        auto proc = reinterpret_cast<tProcedure>(p.GetProc(name));
        // 0xDEAD marks a missing export, which a plain 0 would hide because handlers return 0 as a
        // normal answer.
        return proc ? proc(&params_) : 0xDEAD;
    }
    // A selection change as the scene controller reports it.
    DWORD SelectionChanged() { return lists_.ProcessPost(EL_SELECTION_CHANGED, &params_); }

    // Kept for the whole test, so the second run reads what the first one stored.
    qltest::TempProfile profile_;
    qltest::TempProgramFolder folder_;
    CProcsListSet lists_;
    tObjectSet set_;
    tProcParams params_{};
    tProcParams saved_{};
    int savedLevel_ = LV_OBJECTS;
    DWORD onLoadResult_ = 0;
};

TEST_F(AnnouncerHostTest, OnAtFirstAndOffAfterARestart) {
    Run([&](sPlugin& p) {
        EXPECT_EQ(onLoadResult_, PR_MENU_ENABLED | PR_MENU_CHECKED) << "on when the profile has no value";
        CurrentState.SetLevel(LV_FACES);
        EXPECT_EQ(SelectionChanged(), PR_STATUS_TEXT);
        EXPECT_STREQ(CurrentState.GetMessageA(), "2 face(s) is selected. 1 is hidden among them.");
        CurrentState.SetLevel(LV_EDGES);
        // A marker text: edges have no status line, so the notifier must return 0 and leave this
        // message untouched.
        CurrentState.SetMessage("kept");
        EXPECT_EQ(SelectionChanged(), 0u);
        EXPECT_STREQ(CurrentState.GetMessageA(), "kept");
        EXPECT_EQ(Call(p, "SelectionNotificatorDeactivate"), PR_MENU_ENABLED);
        // Deactivate must really empty the list, not just change the menu's check mark.
        EXPECT_EQ(lists_.lists[EL_SELECTION_CHANGED].Count(), 0);
    });
    // The fallback of -1 tells a stored 0 from a value that was never written.
    EXPECT_EQ(profile_.profile().GetProfileInt(announcer::kProfileSection, announcer::kProfileEntry, -1), 0);
    Run([&](sPlugin& p) {
        EXPECT_EQ(onLoadResult_, PR_MENU_ENABLED);
        CurrentState.SetLevel(LV_OBJECTS);
        // OnLoad read 0 and registered nothing, so the list has no procedure to call. Activate
        // then adds it within the same run, and reporting resumes at the next change.
        EXPECT_EQ(SelectionChanged(), 0u) << "switched off, nothing is written";
        EXPECT_EQ(Call(p, "SelectionNotificatorActivate"), PR_MENU_ENABLED | PR_MENU_CHECKED);
        EXPECT_EQ(SelectionChanged(), PR_STATUS_TEXT);
        EXPECT_STREQ(CurrentState.GetMessageA(), "2 object(s) is selected. 1 is hidden among them.");
    });
    // The run ended switched on, so Unload has replaced the stored 0 with 1.
    EXPECT_EQ(profile_.profile().GetProfileInt(announcer::kProfileSection, announcer::kProfileEntry, -1), 1);
}

}  // namespace
