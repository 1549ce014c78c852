// Probing single libraries: the version gate, the kind bits with the exports
// each requires, and what the record keeps.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/plugins/plugin_manager.h"
#include "core_plugins/probe_fixtures.h"
#include "dravel/state.h"
#include "platform/module.h"
#include "sdk/plugin.h"
#include "support/scripted_prompts.h"

namespace {

class ProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedMode_ = CurrentState.GetMode();
        CurrentState.SetMode(0);
        ASSERT_TRUE(folder_.valid());
    }
    void TearDown() override { CurrentState.SetMode(savedMode_); }

    // Installs the fixture as DedErovu/<name> and probes it.
    int Probe(const std::string& fixture, std::string* path = nullptr) {
        const std::string name = std::filesystem::path(fixture).filename().string();
        const std::string copy = qltest::InstallFixture(folder_, fixture, "DedErovu/" + name);
        EXPECT_FALSE(copy.empty()) << fixture;
        if (path) *path = copy;
        return manager_.ProbePlugin(folder_.path() + "DedErovu/", name, &params_);
    }

    qltest::ScriptedPrompts prompts_;
    qltest::TempProgramFolder folder_;
    CPluginManager manager_;
    tProcParams params_{};
    DWORD savedMode_ = 0;
};

struct GateCase {
    const char* fixture;
    int accepted;
};

TEST_F(ProbeTest, VersionGateComparesGenerationAndRevision) {
    // The program's word is 0x106E107A: a library is refused only when the
    // program's generation is higher and its revision lower than the word's.
    const GateCase cases[] = {
        {"caps_none.qlp", 1},             // no Capabilities: word 0
        {"caps_equal.qlp", 1},            // 0x106E107A
        {"caps_old.qlp", 1},              // 0x0000106F
        {"caps_newer_revision.qlp", 0},   // 0x106D107B
        {"caps_same_generation.qlp", 1},  // 0x106E107B
        {"caps_same_revision.qlp", 1},    // 0x106D107A
    };
    for (const GateCase& c : cases) EXPECT_EQ(Probe(c.fixture), c.accepted) << c.fixture;
    EXPECT_EQ(manager_.Count(), 5);
    EXPECT_EQ(manager_.counts.accepted, 5);
}

struct KindCase {
    const char* fixture;
    int accepted;
    DWORD supports;  // after the probe
};

TEST_F(ProbeTest, KindBitsRequireTheirExports) {
    const KindCase cases[] = {
        {"no_supports.qlp", 0, 0},
        {"supports_zero.qlp", 0, 0},
        {"filter_full.qlf", 1, SUP_IMPORT | SUP_EXPORT | SUP_MISCFLAGS},
        {"filter_no_mask.qlf", 0, 0},
        {"filter_no_extension.qlf", 0, 0},
        {"filter_no_import.qlf", 1, SUP_EXPORT},  // import bit cleared, export stays
        {"import_without_entry.qlf", 0, 0},       // the only bit cleared: nothing remains
        {"texture_full.qlf", 1, SUP_TEXTURES | SUP_TOOLS},
        {"texture_no_extensions.qlf", 0, 0},
        {"texture_no_loader.qlf", 0, 0},
        {"chunks_full.qlp", 1, SUP_TOOLS | SUP_CHUNKS},
        {"chunks_read_only.qlp", 1, SUP_TOOLS},  // chunk bit cleared
        {"requests.qlp", 1, SUP_TOOLS | SUP_SYSREQUESTS},
        {"descriptors.qlp", 1, SUP_TOOLS | SUP_BUILDERS | SUP_RENDERS},
    };
    for (const KindCase& c : cases) {
        std::string path;
        const int before = manager_.Count();
        ASSERT_EQ(Probe(c.fixture, &path), c.accepted) << c.fixture;
        if (c.accepted) {
            ASSERT_EQ(manager_.Count(), before + 1);
            EXPECT_EQ(manager_.Plugin(before)->supports, c.supports) << c.fixture;
            EXPECT_STREQ(manager_.Plugin(before)->path, path.c_str());
        } else {
            EXPECT_EQ(manager_.Count(), before);
            EXPECT_FALSE(platform::isModuleLoaded(path)) << c.fixture << " stayed loaded";
        }
    }
    // Filter texts found by filter_full, filter_no_import and the rejected
    // import_without_entry; textures by texture_full; chunks by both chunk
    // plug-ins, also the one whose bit was cleared.
    EXPECT_EQ(manager_.counts.filters, 3);
    EXPECT_EQ(manager_.FilterPluginCount(), 2);
    EXPECT_EQ(manager_.counts.textureLoaders, 1);
    EXPECT_EQ(manager_.counts.chunks, 2);
    EXPECT_EQ(manager_.counts.tools, 5);  // the rejected texture variants never get that far
}

TEST_F(ProbeTest, FilterTextsAreCopiedAndDynamicFilterIsUnloaded) {
    std::string path;
    ASSERT_EQ(Probe("filter_full.qlf", &path), 1);
    const sPlugin& p = *manager_.Plugin(0);
    EXPECT_EQ(p.dynamic, 1);
    EXPECT_EQ(p.module, nullptr);
    EXPECT_FALSE(platform::isModuleLoaded(path));
    // The texts outlive the library they came from.
    EXPECT_STREQ(p.filterMask, "Fixture model (*.fxm)|*.fxm|");
    EXPECT_STREQ(p.filterExtension, "fxm");
    EXPECT_EQ(p.textureExtensions, nullptr);
}

TEST_F(ProbeTest, TextureLoaderEntriesAreKept) {
    std::string path;
    ASSERT_EQ(Probe("texture_full.qlf", &path), 1);
    const sPlugin& p = *manager_.Plugin(0);
    EXPECT_EQ(p.dynamic, 0);
    EXPECT_NE(p.module, nullptr);
    EXPECT_TRUE(platform::isModuleLoaded(path));
    EXPECT_NE(p.loadTexture, nullptr);
    EXPECT_STREQ(p.textureExtensions, "png");
    EXPECT_EQ(params_.pluginInstance, p.module);
}

TEST_F(ProbeTest, NonLibrariesAndRelativePathsAreRefused) {
    ASSERT_TRUE(folder_.writeFile("DedErovu/broken.qlp", "not a library"));
    EXPECT_EQ(manager_.ProbePlugin(folder_.path() + "DedErovu/", "broken.qlp", &params_), 0);
    EXPECT_EQ(manager_.ProbePlugin(folder_.path() + "DedErovu/", "missing.qlp", &params_), 0);

    // A relative folder would be resolved from the current folder: refused
    // even though the file is there.
    ASSERT_FALSE(qltest::InstallFixture(folder_, "caps_none.qlp", "Plugins/here.qlp").empty());
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    EXPECT_EQ(manager_.ProbePlugin("Plugins/", "here.qlp", &params_), 0);
    EXPECT_EQ(manager_.ProbePlugin("./Plugins/", "here.qlp", &params_), 0);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(manager_.Count(), 0);
}

}  // namespace
