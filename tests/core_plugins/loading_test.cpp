// The start-up and unload passes, dynamic loading, request codes,
// descriptors and the chunk entries of probed plug-ins.
#include <gtest/gtest.h>

#include "core/plugins/discovery.h"
#include "core/plugins/plugin_manager.h"
#include "core_plugins/probe_fixtures.h"
#include "dravel/state.h"
#include "platform/module.h"
#include "support/scripted_prompts.h"

using qlm::CPluginUse;
using qlm::CRequestMap;

namespace {

// Exercises a plug-in manager on real fixture libraries copied into a temporary program folder. A
// test first calls Load, which fills manager_ through DiscoverPlugins, and only then runs the
// load, unload or chunk passes. Results come back through params_, which all passes of a test
// share, so a value left by one pass is still there for the next. The returned paths let a test
// ask the platform whether a library is in memory at that moment. The last test feeds a
// CRequestMap directly and needs no library.
class LoadingTest : public ::testing::Test {
protected:
    // The mode is saved before the assertion because TearDown runs even when SetUp fails, and it
    // would otherwise write back a mode that was never read.
    void SetUp() override {
        savedMode_ = CurrentState.GetMode();
        CurrentState.SetMode(0);
        ASSERT_TRUE(folder_.valid());
    }
    void TearDown() override { CurrentState.SetMode(savedMode_); }

    // Installs fixtures into Plugins/ and discovers them; returns the copies' paths.
    std::vector<std::string> Load(std::initializer_list<const char*> fixtures) {
        std::vector<std::string> paths;
        for (const char* f : fixtures) paths.push_back(qltest::InstallFixture(folder_, f, std::string("Plugins/") + f));
        DiscoverPlugins(manager_, folder_.path(), nullptr, &params_);
        // A fixture that failed to copy or was refused shows up here as a short count. EXPECT is
        // used because ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(manager_.Count(), static_cast<int>(fixtures.size()));
        return paths;
    }

    // Members are destroyed in reverse order, so the manager goes while the folder and the prompts
    // still exist.
    qltest::ScriptedPrompts prompts_;
    qltest::TempProgramFolder folder_;
    CPluginManager manager_;
    tProcParams params_{};
    DWORD savedMode_ = 0;
};

TEST_F(LoadingTest, DynamicPluginStartsAfreshAtEveryLoad) {
    const auto paths = Load({"counter_dynamic.qlp"});
    sPlugin& p = *manager_.Plugin(0);
    ASSERT_EQ(p.dynamic, 1);
    EXPECT_FALSE(platform::isModuleLoaded(paths[0]));

    manager_.SafeLoadAll(&params_);
    EXPECT_EQ(params_.intArg, 1);
    EXPECT_FALSE(platform::isModuleLoaded(paths[0]));
    // Each turn builds its own CPluginUse, whose end lets the library go again. A library that
    // stayed in memory would count on, and the second turn would see more than 1.
    for (int use = 0; use < 3; ++use) {
        CPluginUse u(p, &params_);
        ASSERT_TRUE(u.Loaded());
        EXPECT_EQ(params_.pluginInstance, p.module);
        auto loads = u.Proc<tIndexWordProc>("FixtureLoads");
        ASSERT_NE(loads, nullptr);
        EXPECT_EQ(loads(0), 1u) << "use " << use << " saw the state of an earlier load";
    }
    EXPECT_FALSE(platform::isModuleLoaded(paths[0]));
    manager_.UnloadAll(&params_);
    // The unload pass also meets a fresh counter, hence 1. The resident plug-in in the next test
    // reaches 2 here because its load pass already counted once.
    EXPECT_EQ(params_.chunkSize, 1);
}

TEST_F(LoadingTest, ResidentPluginKeepsItsStateBetweenPasses) {
    const auto paths = Load({"counter_resident.qlp"});
    sPlugin& p = *manager_.Plugin(0);
    EXPECT_EQ(p.dynamic, 0);
    manager_.SafeLoadAll(&params_);
    EXPECT_EQ(params_.intArg, 1);
    EXPECT_EQ(params_.pluginInstance, p.module);
    manager_.UnloadAll(&params_);
    EXPECT_EQ(params_.chunkSize, 2);
    // The unload pass calls into a resident plug-in but leaves its library in memory.
    EXPECT_TRUE(platform::isModuleLoaded(paths[0]));
}

TEST_F(LoadingTest, RequestMapsAreGatheredInCodeOrder) {
    Load({"requests.qlp", "request_single.qlp"});
    manager_.SafeLoadAll(&params_);
    const auto& entries = manager_.RequestMap().Entries();
    ASSERT_EQ(entries.size(), 4u);
    // The entries of both plug-ins are merged by code, and the two handlers for 0x8001 are both
    // kept.
    const DWORD codes[] = {0x8001, 0x8001, 0x8002, 0x8010};
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].code, codes[i]);
    tSystemRequest handler = manager_.FindSystemRequest(0x8010);
    ASSERT_NE(handler, nullptr);
    // The handler adds its first argument to the code: 0x8010 + 5 = 0x8015.
    EXPECT_EQ(handler(0x8010, 5, 0, 0, 0), 0x8015u);
    // 0x8003 falls between the stored 0x8002 and 0x8010, so a miss must not answer with a
    // neighbour.
    EXPECT_EQ(manager_.FindSystemRequest(0x8003), nullptr);
}

TEST_F(LoadingTest, DynamicPluginWithRequestHandlersStaysLoaded) {
    const auto paths = Load({"requests_dynamic.qlp"});
    EXPECT_FALSE(platform::isModuleLoaded(paths[0]));
    manager_.SafeLoadAll(&params_);
    // The map now holds a pointer into this library's code, so unloading it would leave the call
    // below without a target.
    EXPECT_TRUE(platform::isModuleLoaded(paths[0]));
    tSystemRequest handler = manager_.FindSystemRequest(0x8020);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler(0x8020, 1, 0, 0, 0), 0x8021u);
}

TEST_F(LoadingTest, DescriptorsJoinTheListsNewestFirst) {
    const auto paths = Load({"descriptors.qlp"});
    // Its descriptors hold its code, so the dynamic plug-in stays loaded.
    EXPECT_EQ(manager_.Plugin(0)->dynamic, 0);
    EXPECT_TRUE(platform::isModuleLoaded(paths[0]));

    std::vector<std::string> builders;
    for (const auto& d : manager_.GetBuilderList()) builders.push_back(d->name);
    const std::vector<std::string> expected = {"Fixture wire builder", "Fixture builder B", "Fixture builder A",
                                               "Quillon's internal wire builder", "Quillon's internal solid builder"};
    EXPECT_EQ(builders, expected);
    EXPECT_STREQ(manager_.FindBuilder(8)->name, "Fixture builder B");
    EXPECT_STREQ(manager_.FindBuilder(1)->name, "Quillon's internal wire builder");
    EXPECT_EQ(manager_.FindBuilder(5), nullptr);

    qlmVisualRenderDescriptor* render = manager_.FindRender(77);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->render(nullptr, nullptr), 77u);
    EXPECT_EQ(render->module, manager_.Plugin(0)->module);
    EXPECT_STREQ(manager_.FindRender(1)->name, "Quillon's internal 3D wire render");
    EXPECT_EQ(manager_.GetRenderList().Count(), 5u);

    EXPECT_STREQ(manager_.FindPreset(12)->name, "Fixture preset");
    const qlmRenderPresetDescriptor* generic = manager_.FindPreset(1);
    ASSERT_NE(generic, nullptr);
    EXPECT_STREQ(generic->name, "<Generic Quillon's editable object>");
    // This id leads back to the internal wire builder that FindBuilder(1) returned above.
    EXPECT_EQ(generic->visual.wireBuilderId, 1u);
}

TEST_F(LoadingTest, ChunkEntriesAreLookedUpAgainForEachUse) {
    const auto paths = Load({"chunks_full.qlp", "counter_resident.qlp"});
    ASSERT_EQ(manager_.Plugin(0)->dynamic, 1);
    params_.intArg = 0x7001;
    EXPECT_EQ(manager_.OfferChunk(&params_), 4u);
    params_.intArg = 0x7002;
    int rewinds = 0;
    // A result of 0 means no plug-in took the chunk.
    EXPECT_EQ(manager_.OfferChunk(&params_, [&] { ++rewinds; }), 0u);
    EXPECT_EQ(rewinds, 0);  // one chunk plug-in: no second offer
    params_.chunkSize = 0;
    manager_.WriteAllChunks(&params_);
    manager_.WriteAllChunks(&params_);
    EXPECT_EQ(params_.chunkSize, 2);
    EXPECT_FALSE(platform::isModuleLoaded(paths[0]));
    // The library has been unloaded, so an address kept in the record would point to nothing.
    EXPECT_EQ(manager_.Plugin(0)->readChunk, nullptr);
}

TEST(RequestMap, KeepsOrderAcrossGrowthAndAnswersWithTheLatestHandler) {
    CRequestMap map;
    EXPECT_EQ(map.Find(1), nullptr);
    auto a = [](DWORD, uintptr_t, uintptr_t, uintptr_t, uintptr_t) -> uintptr_t { return 1; };
    auto b = [](DWORD, uintptr_t, uintptr_t, uintptr_t, uintptr_t) -> uintptr_t { return 2; };
    // 150 codes in a scrambled order: more than the initial room.
    for (DWORD i = 0; i < 150; ++i) map.Add(0x9000 + (i * 67) % 150, a);
    // 67 and 150 share no factor, so the loop added each code from 0x9000 to 0x9095 exactly once.
    // This second 0x9005 makes entry 151.
    map.Add(0x9005, b);
    ASSERT_EQ(map.Count(), 151u);
    // Equal neighbours are allowed because 0x9005 is stored twice.
    for (size_t i = 1; i < map.Entries().size(); ++i) EXPECT_LE(map.Entries()[i - 1].code, map.Entries()[i].code);
    for (DWORD c = 0x9000; c < 0x9000 + 150; ++c) ASSERT_NE(map.Find(c), nullptr) << c;
    EXPECT_EQ(map.Find(0x9005)(0, 0, 0, 0, 0), 2u);
    // This code and the next lie just below and just above the stored range.
    EXPECT_EQ(map.Find(0x8FFF), nullptr);
    EXPECT_EQ(map.Find(0x9000 + 150), nullptr);
}

}  // namespace
