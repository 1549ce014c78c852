// The start-up and exit sequences over a recording frame host: the log, the
// no-filter box, the program folder as the only source of plug-ins and
// language.txt, the order of the frame's steps and the parameter block.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/language/language_table.h"
#include "core/plugins/plugin_manager.h"
#include "core/startup/debug_log.h"
#include "core/startup/frame_host.h"
#include "core/startup/quillon_app.h"
#include "core_plugins/probe_fixtures.h"
#include "dravel/log.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "dravel/version.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

namespace {

// Returns the whole file unchanged, in binary mode so that line ends are compared as written. A
// file that cannot be opened gives an empty string too, so tests that expect an empty log also
// check that the file exists.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates the parent folders first, since opening a file for writing does not create them, and
// replaces what the file held.
void IoWrite(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Counts runs of CountStartup, which a test registers as a start-up event. SetUp sets it back to 0
// for each test.
int startupRuns = 0;
DWORD CountStartup(tProcParams*) {
    ++startupRuns;
    return 0;
}

// Stands in for the frame window and writes down what the application asks of it. Steps go to
// calls in the order they arrive, while commands, the editor word and the opened path are kept
// apart, so the list of steps can be compared as a whole without them.
struct RecordingHost : IFrameHost {
    std::vector<std::string> calls;
    // Set to false before the start to make the creation of frame and document fail.
    bool createOk = true;
    CProcsListSet lists;
    std::vector<tStartupCommand> commands;
    // Starts at -1 so that a test can tell a call with 0, the default setting, from no call at
    // all.
    int editorWord = -1;
    std::string opened;

    void Note(const char* s) { calls.emplace_back(s); }
    void LoadProfileSettings(int n) override { calls.push_back("LoadProfileSettings " + std::to_string(n)); }
    void RegisterDocumentTemplate() override { Note("RegisterDocumentTemplate"); }
    bool CreateFrameAndDocument(CDirect3D&) override {
        Note("CreateFrameAndDocument");
        return createOk;
    }
    void SetSystemRequest(tSystemRequest) override { Note("SetSystemRequest"); }
    void BuildBars() override { Note("BuildBars"); }
    void LoadPluginProcs(CPluginManager&) override { Note("LoadPluginProcs"); }
    void RestoreToolbarLayouts() override { Note("RestoreToolbarLayouts"); }
    void InstallDefaultVisualUpdaters() override { Note("InstallDefaultVisualUpdaters"); }
    void OpenDocumentFile(const std::string& path) override {
        Note("OpenDocumentFile");
        opened = path;
    }
    // The normals commands flip their mode as the program's do.
    void RunCommand(tStartupCommand c) override {
        // Every command is recorded, but only the extended one changes the mode word, and it
        // toggles: running it twice would restore the old state.
        commands.push_back(c);
        if (c == tStartupCommand::NormalsExtendedMode) CurrentState.SwitchMode(MODE_NORMALS_EXTENDED);
    }
    void SetEditorWord(int w) override { editorWord = w; }
    void AcceptDroppedFiles() override { Note("AcceptDroppedFiles"); }
    // Hands out the host's own set, so a test can add procedures to it before the start and have
    // them found when the application asks.
    CProcsListSet* EventLists() override {
        Note("EventLists");
        return &lists;
    }
    void ActivateFirstView() override { Note("ActivateFirstView"); }
    void ShowMaximized() override { Note("ShowMaximized"); }
    void FinishStartup() override { Note("FinishStartup"); }
    void SaveRecentFiles() override { Note("SaveRecentFiles"); }
};

// Gives each test its own program folder, profile and state folder, and puts the global
// CurrentState back afterwards. The application is a local of the test body, so it is destroyed
// before the host, profile and folder it was built with.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedMode_ = CurrentState.GetMode();
        // A known mode word at the start, because several tests compare the resulting mode
        // exactly.
        CurrentState.SetMode(MODE_NORMALS_AUTO);
        startupRuns = 0;
        ASSERT_TRUE(folder_.valid());
    }
    void TearDown() override {
        CurrentState.SetMode(savedMode_);
        // A start leaves pointers to its engine and application in this block. They would dangle
        // in the next test, so the block is cleared and its size field filled in again.
        CurrentState.params = tProcParams{};
        CurrentState.params.size = sizeof(tProcParams);
        SetLogPath("");
    }
    // Builds the application and runs its start-up. ExitInstance is left to the tests that need
    // it; expect is false where the start-up has to fail.
    std::unique_ptr<CQuillonApp> Start(std::vector<std::string> args, bool expect = true) {
        auto app = std::make_unique<CQuillonApp>(host_, profile_.profile(), folder_.path());
        // Has to be set before InitInstance, which writes the time into the log header. With a
        // fixed clock the header can be compared word for word.
        app->logClock = [] { return std::time_t(1000000000); };
        EXPECT_EQ(app->InitInstance(args), expect);
        return app;
    }
    std::string Log() { return ReadFile(folder_.file("Quillon.log")); }

    qltest::ScriptedPrompts prompts_;
    qltest::TempProgramFolder folder_;
    qltest::TempProfile profile_;
    qltest::TempStateHome state_;  // where the log goes when the program folder cannot hold it
    RecordingHost host_;
    DWORD savedMode_ = 0;
};

TEST_F(StartupTest, DebugAllWritesTheTimeStampedHeaderAndProgressLines) {
    // An installed filter keeps the box about missing filters away, so the test can demand at the
    // end that no message was shown.
    ASSERT_FALSE(qltest::InstallFixture(folder_, "filter_full.qlf", "Filters/f.qlf").empty());
    auto app = Start({"-debugall"});
    const std::string f = folder_.path();
    // Extended normals are missing here although they are on after a start without stored
    // settings: the header is written before the mode settings are applied.
    const DWORD mode = MODE_NORMALS_AUTO | MODE_DEBUG_ALL;
    // The folder path ends with a slash, so the plug-in's relative path follows it directly. The
    // ERROR line belongs to a normal run of this program, which has no PostSystemRequest to look
    // up.
    EXPECT_EQ(Log(),
              "Quillon executed " + FormatLogTime(1000000000) + "\nLocal path: " + f + "\nQuillon version: " +
                  std::to_string(GetQLVersion()) + "\nCurrent Modes bits: " + std::to_string(mode) + "\n Plug: " + f +
                  "Filters/f.qlf - Valid Version , Imp/Exp \n Found Valid plugins: 1"
                  "\nCreating new document.\nProcessing Shell Open."
                  "\nERROR: Can't get proc address for PostSystemRequest. That will cause incorrent program work!"
                  "\nShowing window and updating."
                  "\nInitialization Passed!\n==================================================");
    app->ExitInstance();
    EXPECT_TRUE(Log().ends_with("==================================================\nFinal Cleanup...Passed."));
    EXPECT_TRUE(prompts_.messages().empty());
}

TEST_F(StartupTest, TheHeaderOfARealStartGivesTheCurrentLocalTime) {
    const std::time_t before = std::time(nullptr);
    // Constructed here and not through Start, which would replace the clock with the fixed one.
    CQuillonApp app(host_, profile_.profile(), folder_.path());  // the program's own clock
    ASSERT_TRUE(app.InitInstance({"-debugall"}));
    const std::time_t after = std::time(nullptr);
    const std::string log = Log();
    const std::string lead = "Quillon executed ";
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the log begins with the lead.
    ASSERT_EQ(log.rfind(lead, 0), 0u) << log;
    const std::string stamp = log.substr(lead.size(), log.find('\n') - lead.size());
    std::tm local{};
    const char* end = strptime(stamp.c_str(), "%H:%M:%S, %A, %B %d, %Y", &local);
    // A null result means the stamp does not fit the format; the second test makes sure that
    // nothing is left over after the year.
    ASSERT_TRUE(end && *end == '\0') << stamp;
    // Lets mktime work out whether daylight saving time applies. With the 0 left from the
    // initialisation, a stamp written in summer could come out an hour late and fail the upper
    // bound.
    local.tm_isdst = -1;
    const std::time_t written = std::mktime(&local);
    // The stamp has whole seconds, as do the two times taken around the start, so the bounds hold
    // without a tolerance.
    EXPECT_GE(written, before) << stamp;
    EXPECT_LE(written, after) << stamp;
    app.ExitInstance();
}

TEST_F(StartupTest, LogTimeIsInEnglish) {
    // 2001-09-09 01:46:40 UTC: a Sunday (or Saturday west of UTC) in September.
    const std::string t = FormatLogTime(1000000000);
    // At 01:46:40 UTC the furthest zones, 12 hours behind and 14 ahead, are still on the 8th and
    // the 9th, so no third date is possible and the test does not depend on the machine's time
    // zone.
    EXPECT_TRUE(t.find(", Sunday, September 09, 2001") != std::string::npos ||
                t.find(", Saturday, September 08, 2001") != std::string::npos)
        << t;
}

TEST_F(StartupTest, WithoutDebugFlagsTheLogIsTruncatedAndStaysEmpty) {
    // Old content shows that the start empties the file even when nothing is going to be logged.
    ASSERT_TRUE(folder_.writeFile("Quillon.log", "old run"));
    auto app = Start({});
    EXPECT_TRUE(std::filesystem::exists(folder_.file("Quillon.log")));
    EXPECT_EQ(Log(), "");
    app->ExitInstance();
    EXPECT_EQ(Log(), "");
}

TEST_F(StartupTest, PluginDebugOnlyGivesPluginLinesWithoutHeader) {
    auto app = Start({"-debugplugs"});
    EXPECT_EQ(Log(), "\n Found Valid plugins: 0");
}

TEST_F(StartupTest, NoFilterShowsTheNoFiltersBox) {
    ASSERT_FALSE(qltest::InstallFixture(folder_, "caps_none.qlp", "Plugins/tool.qlp").empty());
    // Gives both filter texts but ends without a usable entry: no filter.
    ASSERT_FALSE(qltest::InstallFixture(folder_, "import_without_entry.qlf", "Filters/f.qlf").empty());
    auto app = Start({});
    ASSERT_EQ(prompts_.messages().size(), 1u);
    EXPECT_EQ(prompts_.messages()[0].text,
              "No filters were found. You can use neither \"Import...\" nor \"Export...\" features.\n"
              "Make sure you have at least one filter downloaded. All the filters must be extracted into\n"
              "Filters\\ subfolder.");
    // One of the two installed files counts. The message box above shows that it is not a filter,
    // so having a plug-in is not enough to avoid the box.
    EXPECT_EQ(app->PluginManager()->Count(), 1);
}

TEST_F(StartupTest, PluginsAndLanguageComeOnlyFromTheProgramFolder) {
    // A second complete folder serves as the current directory. Anything looked up relative to it
    // would be found there and fail the checks below.
    qltest::TempProgramFolder current;
    ASSERT_FALSE(qltest::InstallFixture(current, "filter_full.qlf", "Filters/f.qlf").empty());
    ASSERT_TRUE(current.writeFile("language.txt", "[branch]{Quillon}\n{Open}{Here}\n[end]\n"));
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(current.path());
    auto app = Start({});
    // The current directory belongs to the whole process, so it is restored at once, before later
    // tests run and before the temporary folder goes away.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(app->PluginManager()->Count(), 0);
    EXPECT_EQ(prompts_.messages().size(), 1u);  // no filters
    EXPECT_EQ(app->LanguageTable()->Translate("Quillon", "Open", "Open"), "Open");
    EXPECT_FALSE(std::filesystem::exists(current.file("Quillon.log")));
}

TEST_F(StartupTest, LanguageFileOfTheProgramFolderIsRead) {
    ASSERT_TRUE(folder_.writeFile("language.txt", "[branch]{Quillon}\n{Open}{Ouvrir}\n[end]\n"));
    auto app = Start({});
    EXPECT_EQ(app->LanguageTable()->Translate("Quillon", "Open", "Open"), "Ouvrir");
    EXPECT_STREQ(CurrentState.programFolder, folder_.path().c_str());
    EXPECT_EQ(app->HelpFilePath(), folder_.path() + "Help/Quillon.chm");
}

TEST_F(StartupTest, FrameStepsRunInOrderAndTheBlockGetsItsFields) {
    ASSERT_FALSE(qltest::InstallFixture(folder_, "counter_resident.qlp", "Plugins/c.qlp").empty());
    // Registered before the start because the start-up event runs inside InitInstance; adding it
    // later would leave the count at 0.
    host_.lists.AddProc(HM_STARTUP, "count", CountStartup, nullptr, nullptr, nullptr, &CurrentState.params, nullptr);
    auto app = Start({"scene.qlm"});
    const std::vector<std::string> expected = {"LoadProfileSettings 5",
                                               "RegisterDocumentTemplate",
                                               "CreateFrameAndDocument",
                                               "SetSystemRequest",
                                               "BuildBars",
                                               "LoadPluginProcs",
                                               "RestoreToolbarLayouts",
                                               "InstallDefaultVisualUpdaters",
                                               "OpenDocumentFile",
                                               "AcceptDroppedFiles",
                                               "EventLists",
                                               "ActivateFirstView",
                                               "ShowMaximized",
                                               "FinishStartup"};
    // Compares the full sequence, so an added, dropped or moved step fails. The document is opened
    // only after the plug-in procedures are loaded, and the window is shown after that.
    EXPECT_EQ(host_.calls, expected);
    EXPECT_EQ(host_.opened, "scene.qlm");
    EXPECT_EQ(startupRuns, 1);
    EXPECT_EQ(CurrentState.params.intArg, 1);  // the plug-in's PluginSafeLoad ran once
    EXPECT_EQ(CurrentState.params.engine, &app->Engine());
    EXPECT_EQ(CurrentState.params.app, app.get());
    EXPECT_NE(CurrentState.params.hostResources, nullptr);
    EXPECT_EQ(CurrentState.params.systemRequest, nullptr);  // no PostSystemRequest in this program
    EXPECT_EQ(CQuillonApp::Instance(), app.get());

    // Emptied so that the next comparison sees the steps of the exit alone.
    host_.calls.clear();
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_EQ(host_.calls, std::vector<std::string>{"SaveRecentFiles"});
    // Both getters return null after the exit, so callers must take what they need from them
    // before it.
    EXPECT_EQ(app->PluginManager(), nullptr);
    EXPECT_EQ(app->LanguageTable(), nullptr);
}

TEST_F(StartupTest, FailedDocumentEndsTheStartUp) {
    host_.createOk = false;
    auto app = Start({}, false);
    // The failing step is the last one recorded: no bars, plug-in procedures or window follow, and
    // Start has checked that InitInstance returned false.
    EXPECT_EQ(host_.calls.back(), "CreateFrameAndDocument");
}

TEST_F(StartupTest, ModeSettingsOfTheProfileRunTheirCommands) {
    platform::Profile& p = profile_.profile();
    p.WriteProfileInt("Settings\\Modes\\", "Normals: Auto", 1);
    p.WriteProfileInt("Settings\\Modes\\", "Normals: Extended", 0);
    p.WriteProfileInt("Settings\\Modes\\", "Editor", 3);
    // The mode word has extended normals on while the profile stores 0. The command only toggles,
    // so one run turns them off, which the last check confirms.
    CurrentState.SetMode(MODE_NORMALS_AUTO | MODE_NORMALS_EXTENDED);
    auto app = Start({});
    const std::vector<tStartupCommand> expected = {tStartupCommand::NormalsAutomaticUpdate,
                                                   tStartupCommand::NormalsExtendedMode, tStartupCommand::AlwaysActive};
    EXPECT_EQ(host_.commands, expected);
    EXPECT_EQ(host_.editorWord, 3);
    EXPECT_FALSE(CurrentState.IsMode(MODE_NORMALS_EXTENDED));
}

// Without stored settings extended normals are on and nothing else runs.
TEST_F(StartupTest, DefaultModeSettingsTurnExtendedNormalsOnAndRunNothingElse) {
    auto app = Start({});
    EXPECT_TRUE(CurrentState.IsMode(MODE_NORMALS_EXTENDED));
    // Only commands other than the extended one fail here; the number of its runs is left open, as
    // the mode bit above already shows the result.
    for (const tStartupCommand c : host_.commands) EXPECT_EQ(c, tStartupCommand::NormalsExtendedMode);
    EXPECT_EQ(host_.editorWord, 0);
}

// Extended Mode as an exit stored it is the mode of the next start, whatever
// the mode word held before, start after start.
TEST_F(StartupTest, ExtendedNormalsKeepTheSettingAnExitStored) {
    // Covers settings that agree with the mode word and settings that contradict it. Stored 1 over
    // a set bit must not toggle, stored 1 over a clear bit must.
    for (const int stored : {0, 1}) {
        for (const DWORD before : {DWORD(0), DWORD(MODE_NORMALS_EXTENDED)}) {
            SCOPED_TRACE(std::to_string(stored) + " over " + std::to_string(before));
            profile_.profile().WriteProfileInt("Settings\\Modes\\", "Normals: Extended", stored);
            for (int start = 0; start < 2; ++start) {
                // The first start leaves the word matching the setting, so it is put back to make
                // the second start face the same difference again.
                CurrentState.SetMode(before);
                auto app = Start({});
                EXPECT_EQ(bool(CurrentState.IsMode(MODE_NORMALS_EXTENDED)), stored == 1) << "start " << start;
            }
        }
    }
}

// Looks through all messages, because a start without a filter also records the box about missing
// filters.
bool ShowedLogBox(const qltest::ScriptedPrompts& prompts) {
    for (const auto& m : prompts.messages())
        if (m.text == "Error opening Quillon.log for debug output!") return true;
    return false;
}

// As root a read-only folder is still writable, so the program folder is
// made unable to hold the log by a folder in the log's place.
void BlockLogIn(const std::string& folder) { ASSERT_TRUE(std::filesystem::create_directory(folder + "Quillon.log")); }

TEST_F(StartupTest, UnwritableProgramFolderLogsToTheStateFolderWithoutABox) {
    // An ASSERT inside the helper leaves only the helper, so the test would go on after a failure
    // there.
    BlockLogIn(folder_.path());
    const std::string stateLog = state_.path() + "Quillon/Quillon.log";
    IoWrite(stateLog, "an older run");
    auto app = Start({});
    EXPECT_FALSE(ShowedLogBox(prompts_));
    // Needed next to the content check, since reading a missing file would give an empty string as
    // well.
    EXPECT_TRUE(std::filesystem::is_regular_file(stateLog));
    EXPECT_EQ(ReadFile(stateLog), "");  // truncated as the program folder's would be
}

TEST_F(StartupTest, UnwritableProgramFolderInDebugModeShowsTheBoxAndLogsToTheStateFolder) {
    BlockLogIn(folder_.path());
    auto app = Start({"-debugall"});
    EXPECT_TRUE(ShowedLogBox(prompts_));
    // The debug bits stay because the state folder could take the log; the box only tells that the
    // usual place failed.
    EXPECT_TRUE(CurrentState.IsMode(MODE_DEBUG_ALL));
    const std::string log = ReadFile(state_.path() + "Quillon/Quillon.log");
    EXPECT_TRUE(log.starts_with("Quillon executed ")) << log;
    EXPECT_NE(log.find("\nLocal path: " + folder_.path()), std::string::npos) << log;
}

TEST_F(StartupTest, UncreatableLogClearsTheDebugBits) {
    std::filesystem::create_directory(folder_.file("Quillon.log"));  // a folder cannot be opened as the log
    // Nor can the state folder hold it: its path goes through a file.
    ASSERT_TRUE(folder_.writeFile("state_is_a_file", "x"));
    // Set before the start, which is when the log is opened. No folder can be created beneath a
    // regular file, so the second place fails too.
    qltest::ScopedEnv noState("XDG_STATE_HOME", folder_.file("state_is_a_file").c_str());
    auto app = Start({"-debugall", "-programming"});
    ASSERT_GE(prompts_.messages().size(), 1u);
    EXPECT_EQ(prompts_.messages()[0].text, "Error opening Quillon.log for debug output!");
    // Extended normals are on as no stored setting says otherwise.
    EXPECT_EQ(CurrentState.GetMode(), MODE_NORMALS_AUTO | MODE_NORMALS_EXTENDED | MODE_PROGRAMMING);
}

TEST(StartupLog, StateFolderComesFromXdgStateHomeElseHome) {
    // An absolute first argument wins. If it is null, empty or relative, the folder is built from
    // the home path, and if that is not absolute either the result is empty.
    EXPECT_EQ(UserStateLogFolder("/var/st", "/home/u"), "/var/st/Quillon/");
    EXPECT_EQ(UserStateLogFolder(nullptr, "/home/u"), "/home/u/.local/state/Quillon/");
    EXPECT_EQ(UserStateLogFolder("", "/home/u"), "/home/u/.local/state/Quillon/");
    EXPECT_EQ(UserStateLogFolder("relative", "/home/u"), "/home/u/.local/state/Quillon/");  // not a valid value
    EXPECT_EQ(UserStateLogFolder(nullptr, "relative"), "");
    EXPECT_EQ(UserStateLogFolder(nullptr, nullptr), "");
}

// Help opens the help file of the program folder; without it a box says the
// file is missing, and Context Help has its own box.
TEST_F(StartupTest, HelpOpensTheHelpFileOrSaysItIsMissing) {
    auto app = Start({});
    // The start has already shown the box about missing filters, so later counts are taken
    // relative to this one.
    const size_t before = prompts_.messages().size();
    app->OnHelp();
    ASSERT_EQ(prompts_.messages().size(), before + 1);
    EXPECT_EQ(prompts_.messages().back().text, HelpFileMissingText(folder_.path() + "Help/Quillon.chm"));
    EXPECT_TRUE(prompts_.backend().helpRequests().empty());

    // Created while the same application is running: the next call finds it, so the file is looked
    // for at each request and not once at the start.
    ASSERT_TRUE(folder_.writeFile("Help/Quillon.chm", "help"));
    app->OnHelp();
    ASSERT_EQ(prompts_.backend().helpRequests().size(), 1u);
    EXPECT_EQ(prompts_.backend().helpRequests()[0].file, folder_.path() + "Help/Quillon.chm");
    EXPECT_EQ(prompts_.messages().size(), before + 1);

    app->OnContextHelp();
    EXPECT_EQ(prompts_.messages().back().text, "Context Help is unavailable.");
}

}  // namespace
