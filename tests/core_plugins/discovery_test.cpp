// Discovery over the three plug-in folders: order, what is listed and probed,
// the progress texts and the debug-mode reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/plugins/discovery.h"
#include "core/plugins/plugin_manager.h"
#include "core/plugins/progress.h"
#include "core_plugins/probe_fixtures.h"
#include "dravel/log.h"
#include "dravel/state.h"
#include "dravel/version.h"
#include "support/scripted_prompts.h"

namespace {

// Keeps ids and texts in one list in call order, so tests can compare the sequence and not just
// the final labels.
struct RecordedProgress : IPluginProgress {
    std::vector<std::pair<int, std::string>> labels;
    void SetLabel(int id, const std::string& text) override { labels.emplace_back(id, text); }
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Built from the running version, so the expected log text follows a version change. "0x" and
// eight digits take 11 characters with the terminator, which fits in 16.
std::string VersionHex() {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(GetQLVersion()));
    return text;
}

class DiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedMode_ = CurrentState.GetMode();
        // Reporting is off unless a test turns it on. The mode and the log path are global, so
        // TearDown puts them back for other tests.
        CurrentState.SetMode(0);
        ASSERT_TRUE(folder_.valid());
    }
    void TearDown() override {
        CurrentState.SetMode(savedMode_);
        SetLogPath("");
    }
    // ASSERT needs a function returning void and leaves only this helper, so after a failed
    // install the test itself carries on.
    void Install(const std::string& fixture, const std::string& relative) {
        ASSERT_FALSE(qltest::InstallFixture(folder_, fixture, relative).empty()) << relative;
    }
    // Gives the accepted plug-ins in load order, with the program folder cut off the front. The
    // folder path ends with a slash, so names start at "DedErovu/" and the like.
    std::vector<std::string> RecordNames() {
        std::vector<std::string> names;
        for (int i = 0; i < manager_.Count(); ++i)
            names.push_back(std::string(manager_.Plugin(i)->path).substr(folder_.path().size()));
        return names;
    }

    qltest::ScriptedPrompts prompts_;
    qltest::TempProgramFolder folder_;
    // Declared after the folder, so it is destroyed before the files it found are cleaned up.
    CPluginManager manager_;
    RecordedProgress progress_;
    tProcParams params_{};
    DWORD savedMode_ = 0;
};

// A match needs some text before the dot, then "ql" and exactly one more character. ".qlp" fails
// for lack of a name, "e.ql" has too few characters after the dot and "f.qlpp" too many.
TEST(PluginFileName, MatchesQlAndOneCharacterInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"a.qlp", true}, {"B.QLF", true},   {"c.qlx", true},  {"d.Ql1", true},  {".qlp", false},
        {"e.ql", false}, {"f.qlpp", false}, {"g.qxp", false}, {"h.txt", false}, {"qlp", false},
    };
    for (const auto& [name, match] : cases) EXPECT_EQ(IsPluginFileName(name), match) << name;
}

TEST_F(DiscoveryTest, FoldersInOrderFilesCaseInsensitivelySubfoldersSkipped) {
    Install("caps_none.qlp", "DedErovu/b.qlp");
    Install("caps_none.qlp", "DedErovu/A.qlp");
    Install("caps_none.qlp", "DedErovu/a2.QLX");
    // Neither the directory, whose own name matches the pattern, nor the plug-in inside it may be
    // counted. The total for this folder therefore stays at 3.
    Install("caps_none.qlp", "DedErovu/sub.qlp/inner.qlp");  // a folder named like a plug-in
    Install("caps_none.qlp", "DedErovu/readme.txt");
    Install("filter_full.qlf", "Filters/z.qlf");
    Install("caps_none.qlp", "Plugins/m.qlp");

    DiscoverPlugins(manager_, folder_.path(), &progress_, &params_);

    const std::vector<std::string> expected = {"DedErovu/A.qlp", "DedErovu/a2.QLX", "DedErovu/b.qlp", "Filters/z.qlf",
                                               "Plugins/m.qlp"};
    EXPECT_EQ(RecordNames(), expected);
    EXPECT_EQ(manager_.counts.accepted, 5);
    EXPECT_EQ(manager_.counts.rejected, 0);  // the sub-folder is not probed

    // Loaded and tried counts rise together, up to "3 of 3". The heading of the next folder is
    // included to show that nothing else is reported in between.
    const std::vector<std::pair<int, std::string>> firstFolder = {
        {PROGRESS_LABEL_DIRECTORY, "Searching in:  DedErovu/"},
        {PROGRESS_LABEL_TOTAL, "Total plugins in this directory:  3"},
        {PROGRESS_LABEL_CURRENT, "Current Plugin:  A.qlp"},
        {PROGRESS_LABEL_LOADED, "Successfully loaded plugins:  1 of 1"},
        {PROGRESS_LABEL_CURRENT, "Current Plugin:  a2.QLX"},
        {PROGRESS_LABEL_LOADED, "Successfully loaded plugins:  2 of 2"},
        {PROGRESS_LABEL_CURRENT, "Current Plugin:  b.qlp"},
        {PROGRESS_LABEL_LOADED, "Successfully loaded plugins:  3 of 3"},
        {PROGRESS_LABEL_DIRECTORY, "Searching in:  Filters/"},
    };
    // Without this check a short list would make the iterator below run past the end.
    ASSERT_GE(progress_.labels.size(), firstFolder.size());
    EXPECT_EQ(std::vector(progress_.labels.begin(), progress_.labels.begin() + firstFolder.size()), firstFolder);
    EXPECT_TRUE(prompts_.messages().empty());
}

TEST_F(DiscoveryTest, EmptyOrMissingFoldersProbeNothing) {
    // One folder is gone while the others hold no plug-ins. Both cases must report a total of 0,
    // so three totals are expected.
    std::filesystem::remove_all(folder_.file("Plugins"));
    DiscoverPlugins(manager_, folder_.path(), &progress_, &params_);
    EXPECT_EQ(manager_.Count(), 0);
    int totals = 0;
    for (const auto& [id, text] : progress_.labels) {
        if (id != PROGRESS_LABEL_TOTAL) continue;
        EXPECT_EQ(text, "Total plugins in this directory:  0");
        ++totals;
    }
    // Counting the matches keeps the loop from passing when no total was reported at all.
    EXPECT_EQ(totals, 3);
}

TEST_F(DiscoveryTest, OnlyTheProgramFolderIsSearched) {
    // The current folder holds a filter; the program folder none.
    qltest::TempProgramFolder current;
    ASSERT_FALSE(qltest::InstallFixture(current, "filter_full.qlf", "Filters/x.qlf").empty());
    // The current folder belongs to the whole process. It is restored below before any check that
    // could leave the test early; the EXPECT in between does not return.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(current.path());
    DiscoverPlugins(manager_, folder_.path(), &progress_, &params_);
    EXPECT_EQ(manager_.Count(), 0);
    // A relative program folder is refused rather than read from here.
    DiscoverPlugins(manager_, "./", &progress_, &params_);
    DiscoverPlugins(manager_, "", &progress_, &params_);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(manager_.Count(), 0);
    // A refused folder is not a rejected plug-in, so this count stays at zero as well.
    EXPECT_EQ(manager_.counts.rejected, 0);
}

TEST_F(DiscoveryTest, RejectionsAreReportedOnlyInPluginDebugModes) {
    Install("caps_newer_revision.qlp", "Plugins/old.qlp");
    DiscoverPlugins(manager_, folder_.path(), &progress_, &params_);
    // The rejection is counted in every case; the mode decides only whether a message appears.
    EXPECT_EQ(manager_.counts.rejected, 1);
    EXPECT_TRUE(prompts_.messages().empty());

    // A new manager and progress record keep the first pass out of the figures checked below.
    CPluginManager second;
    RecordedProgress progress;
    // The path has to be set first, because TruncateLog works on the current log.
    SetLogPath(folder_.file("Quillon.log"));
    ASSERT_TRUE(TruncateLog());
    CurrentState.SetMode(MODE_DEBUG_PLUGINS);
    DiscoverPlugins(second, folder_.path(), &progress, &params_);
    ASSERT_EQ(prompts_.messages().size(), 1u);
    EXPECT_EQ(prompts_.messages()[0].text, folder_.path() + "Plugins/old.qlp - Wrong Version!");
    // After a rejection, four spaces stand where " of " is shown for a success.
    EXPECT_EQ(progress.labels.back(),
              std::make_pair(PROGRESS_LABEL_LOADED, std::string("Successfully loaded plugins:  0    1")));
    // The message box gives only the verdict, while the log adds both versions. The complete text
    // is compared, so an extra line would fail too.
    EXPECT_EQ(ReadFile(folder_.file("Quillon.log")),
              "\n Plug: " + folder_.path() + "Plugins/old.qlp - Wrong Version! (made for version 0x106D107B, this is " +
                  VersionHex() + ")\n Found Valid plugins: 0");
}

// Two .qlf files from the same folder are logged as different kinds, so the kind does not come
// from the extension or the folder. The plug-in whose Open/Save is refused is still accepted,
// which makes the final count 3.
TEST_F(DiscoveryTest, PluginLogLinesNameEachKind) {
    Install("filter_full.qlf", "Filters/f.qlf");
    Install("texture_full.qlf", "Filters/t.qlf");
    Install("chunks_read_only.qlp", "Plugins/c.qlp");
    SetLogPath(folder_.file("Quillon.log"));
    ASSERT_TRUE(TruncateLog());
    CurrentState.SetMode(MODE_DEBUG_ALL);
    // Progress is optional: discovery also runs with a null pointer.
    DiscoverPlugins(manager_, folder_.path(), nullptr, &params_);
    const std::string f = folder_.path();
    EXPECT_EQ(ReadFile(f + "Quillon.log"),
              "\n Plug: " + f + "Filters/f.qlf - Valid Version , Imp/Exp " + "\n Plug: " + f +
                  "Filters/t.qlf - Valid Version , Textures " + "\n Plug: " + f +
                  "Plugins/c.qlp - Valid Version , OpenSave , Failed. Open/Save is no longer supported." +
                  "\n Found Valid plugins: 3");
}

}  // namespace
