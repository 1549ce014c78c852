// The command line: mode flags, the usage box, the file to open and the
// profile flags.
#include <gtest/gtest.h>

#include "core/startup/command_line.h"
#include "dravel/state.h"
#include "platform/profile.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

namespace {

// Parsing leaves its results in four places: the returned info, the global mode in CurrentState,
// the message boxes that prompts_ records and, where one is passed, the profile. The mode outlives
// a test, so SetUp zeroes it and TearDown puts the saved value back.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedMode_ = CurrentState.GetMode();
        CurrentState.SetMode(0);
    }
    void TearDown() override { CurrentState.SetMode(savedMode_); }

    // The elements are the arguments alone, without a program name: the first one can already be
    // the file to open. Tests that pass no profile hand the info a null pointer.
    CQuillonCommandLineInfo Parse(std::vector<std::string> elements, platform::Profile* profile = nullptr) {
        CQuillonCommandLineInfo info(profile);
        ParseCommandLine(elements, info);
        return info;
    }

    qltest::ScriptedPrompts prompts_;
    DWORD savedMode_ = 0;
};

TEST_F(CommandLineTest, ModeFlagsInAnyCaseAfterDashOrSlash) {
    const std::pair<const char*, DWORD> cases[] = {
        {"-programming", MODE_PROGRAMMING}, {"/DebugAll", MODE_DEBUG_ALL},       {"-DEBUGQUILLON", MODE_DEBUG_MAIN},
        {"/debugd3d", MODE_DEBUG_D3D},      {"-debugPlugs", MODE_DEBUG_PLUGINS},
    };
    for (const auto& [flag, bit] : cases) {
        // Starting from a bit that none of these flags stands for shows that a flag adds its own
        // bit and keeps those already set.
        CurrentState.SetMode(MODE_NORMALS_AUTO);
        Parse({flag});
        EXPECT_EQ(CurrentState.GetMode(), MODE_NORMALS_AUTO | bit) << flag;
    }
    CurrentState.SetMode(0);
    Parse({"-debugplugs", "-debugquillon"});
    EXPECT_EQ(CurrentState.GetMode(), MODE_DEBUG_PLUGINS | MODE_DEBUG_MAIN);
    EXPECT_TRUE(prompts_.messages().empty());
}

TEST_F(CommandLineTest, HelpFlagsAndUnknownLastFlagShowTheUsageBox) {
    // A help flag counts in front of a file too, while an unknown flag brings up the box only as
    // the last element.
    const std::vector<std::vector<std::string>> showing = {
        {"-?"}, {"/help"}, {"-HELP", "car.qlm"}, {"car.qlm", "-nonsense"}};
    for (const auto& line : showing) {
        // Recorded boxes pile up over the loop; without clearing, the second line would count two.
        prompts_.backend().clear();
        Parse(line);
        ASSERT_EQ(prompts_.messages().size(), 1u) << line.front();
        const auto& m = prompts_.messages()[0];
        EXPECT_EQ(m.text, kUsageText);
        EXPECT_EQ(m.caption, "Supported Command Line parameters:");
        EXPECT_EQ(m.style, MB_OK | MB_ICONINFORMATION);
    }
    prompts_.backend().clear();
    Parse({"-nonsense", "car.qlm"});  // not last: ignored
    EXPECT_TRUE(prompts_.messages().empty());
}

// The usage text keeps its historical "-resetconvig" line; the flag that
// resets the 3D view settings is "resetconfig", and the spelling of the
// text is no flag at all.
TEST_F(CommandLineTest, UsageTextKeepsItsResetLineSpelling) {
    const std::string text = kUsageText;
    // The searched text starts at a line break and runs into the next entry, so it pins the order
    // of the three lines as well as their wording.
    EXPECT_NE(text.find("\n-resetall      \t:resets all profile configuration (3DView settings, plugins config "
                        "and bars settings)\n-resetconvig   \t:resets 3DView configuration\n-resetplugs    \t:"),
              std::string::npos);
    EXPECT_EQ(text.find("resetconfig"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\n-? or -help    \t:displays this help screen."));
}

TEST_F(CommandLineTest, FirstNonFlagIsTheFileAndPathsAreNotFlags) {
    // A later non-flag does not replace the first, and a flag between them does not end the
    // search.
    EXPECT_EQ(Parse({"car.qlm", "-debugall", "other.qlm"}).fileName, "car.qlm");
    EXPECT_EQ(Parse({"/home/user/models/car.qlm"}).fileName, "/home/user/models/car.qlm");
    EXPECT_TRUE(prompts_.messages().empty());
    // A leading slash is ambiguous: "/help" is a flag, but an existing path such as "/tmp" is not,
    // nor is "/a/b.qlm" with its second slash and extension.
    EXPECT_TRUE(IsCommandLineFlag("/help"));
    EXPECT_TRUE(IsCommandLineFlag("-x"));
    EXPECT_FALSE(IsCommandLineFlag("/tmp"));  // exists
    EXPECT_FALSE(IsCommandLineFlag("/a/b.qlm"));
    EXPECT_FALSE(IsCommandLineFlag("car.qlm"));
}

class ProfileFlagTest : public CommandLineTest {
protected:
    void SetUp() override {
        CommandLineTest::SetUp();
        platform::Profile& p = profile_.profile();
        p.WriteProfileInt("Settings\\3DView", "Depth", 16);
        p.WriteProfileInt("Settings\\Modes", "Editor", 1);
        p.WriteProfileInt("Plugins settings\\Units", "Unit", 2);
        p.WriteProfileInt("Floating bars\\Bar0", "Visible", 1);
        p.WriteProfileInt("Toolbars\\Bar0", "Visible", 1);
        p.WriteProfileInt("Recent File List", "Count", 1);
        p.Flush();
    }
    // The order of these six values is the order of the expected lists in the reset test; change
    // both together.
    std::vector<bool> Present() {
        platform::Profile& p = profile_.profile();
        return {p.HasSection("Settings\\3DView"), p.HasSection("Settings\\Modes"), p.HasSection("Plugins settings"),
                p.HasSection("Floating bars"),    p.HasSection("Toolbars"),        p.HasSection("Recent File List")};
    }
    qltest::TempProfile profile_;
};

TEST_F(ProfileFlagTest, ResetFlagsDeleteTheirSections) {
    struct Case {
        const char* flag;
        std::vector<bool> present;
    };
    // For example, "-resetplugs" clears only the third value. The recent file list goes only with
    // "-resetall".
    const Case cases[] = {
        {"-resetconfig", {false, false, true, true, true, true}},
        {"-resetplugs", {true, true, false, true, true, true}},
        {"-ResetBars", {true, true, true, false, false, true}},
        {"-resetall", {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        // Writes back the sections the previous flag deleted, so that each case starts from all
        // six.
        SetUp();
        Parse({c.flag}, &profile_.profile());
        EXPECT_EQ(Present(), c.present) << c.flag;
    }
    // The usage text's spelling resets nothing.
    SetUp();
    // The file after it keeps this unknown flag from being last, so no usage box is due either.
    Parse({"-resetconvig", "car.qlm"}, &profile_.profile());
    EXPECT_EQ(Present(), std::vector<bool>(6, true));
    EXPECT_TRUE(prompts_.messages().empty());
}

TEST_F(ProfileFlagTest, SoftwareWritesOnlyIntoAnExistingSection) {
    // SetUp's "Depth" entry has already made the section. The default of 0 means that a 1 read
    // back was really written.
    Parse({"-software"}, &profile_.profile());
    EXPECT_EQ(profile_.profile().GetProfileInt("Settings\\3DView", "Force Software", 0), 1);

    // Deleting the parent takes "Settings\\3DView" with it, and the flag must not create it again.
    profile_.profile().DeleteSection("Settings");
    Parse({"-software"}, &profile_.profile());
    EXPECT_FALSE(profile_.profile().HasSection("Settings\\3DView"));
}

}  // namespace
