/*
 * Runs the program from start-up to exit by calling the frame host, plug-in manager, render engine
 * and debug log in a fixed order. InitInstance parses the command line, searches for plug-ins, has
 * the frame built, loads the plug-ins and then shows the window, filling the shared
 * CurrentState.params on the way. ExitInstance takes things down once, detaching the plug-ins'
 * texture loaders before their manager goes. The host and profile are held by reference and must
 * outlive the application object.
 */
#include "core/startup/quillon_app.h"

#include <filesystem>
#include <optional>
#include <string>

#include "core/language/language_table.h"
#include "core/plugins/discovery.h"
#include "core/plugins/plugin_manager.h"
#include "core/plugins/progress.h"
#include "core/settings/program_profile.h"
#include "core/startup/debug_log.h"
#include "core/startup/frame_host.h"
#include "core/startup/kept_scene.h"
#include "dravel/global.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "dravel/visual.h"
#include "platform/help.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "platform/prompt.h"

const char* const kNoFiltersText =
    "No filters were found. You can use neither \"Import...\" nor \"Export...\" features.\n"
    "Make sure you have at least one filter downloaded. All the filters must be extracted into\n"
    "Filters\\ subfolder.";

namespace {

CQuillonApp* gApp = nullptr;

constexpr int kRecentFileCount = 5;

bool IsAbsoluteFolder(const std::string& folder) { return !folder.empty() && folder.front() == '/'; }

}  // namespace

CQuillonApp::CQuillonApp(IFrameHost& host, platform::Profile& profile, std::string programFolder)
    : host_(host),
      profile_(profile),
      programFolder_(std::move(programFolder)),
      commandLine_(&profile),
      engine_(CreateRenderEngine()) {
    // Later paths are formed by plain concatenation, so "/opt/q" becomes "/opt/q/". An empty
    // folder stays empty, since a lone "/" would name the root.
    if (!programFolder_.empty() && programFolder_.back() != '/') programFolder_ += '/';
    InitGlobalResources();
    Axis = tPOINT{0.0f, 0.0f, 0.0f};
    gApp = this;
}

CQuillonApp::~CQuillonApp() {
    // The exit sequence still calls host_, so the host must be alive when this destructor runs.
    if (!exited_) ExitInstance();
    if (gApp == this) gApp = nullptr;
}

CQuillonApp* CQuillonApp::Instance() { return gApp; }

void CQuillonApp::PluginSearch() {
    RemovePluginTextureLoaders(*engine_);  // they call into the manager being replaced
    plugins_ = std::make_unique<CPluginManager>();
    std::unique_ptr<IPluginProgress> progress = host_.CreateProgressWindow();

    language_ = std::make_unique<CLanguageTable>();
    // A relative folder would be resolved against the current directory, so the language file is
    // not loaded from one.
    if (IsAbsoluteFolder(programFolder_)) language_->Load(programFolder_ + "language.txt");
    CurrentState.SetProgramFolder(programFolder_.c_str());

    // Opened before the discovery below, so that messages logged during the search already have
    // their file.
    OpenDebugLog(programFolder_);
    WriteLogHeader(programFolder_, logClock());

    DiscoverPlugins(*plugins_, programFolder_, progress.get());
    InstallPluginTextureLoaders(*engine_, *plugins_);
    // The procedure loader's main-menu table starts empty.
    plugins_->counts.mainMenuProcs = 0;
}

void CQuillonApp::RunModeSettings() {
    // This command toggles as well, so it runs only for a stored 1.
    if (qlm::ReadProfileInt(profile_, qlm::profile_entries::kNormalsAuto) == 1)
        host_.RunCommand(tStartupCommand::NormalsAutomaticUpdate);
    // The command flips the mode, so it runs only where the mode differs
    // from the profile's (on when none is stored): the setting an exit
    // wrote is the one the next start has.
    const bool extended = qlm::ReadProfileInt(profile_, qlm::profile_entries::kNormalsExtended) != 0;
    if (bool(CurrentState.IsMode(MODE_NORMALS_EXTENDED)) != extended)
        host_.RunCommand(tStartupCommand::NormalsExtendedMode);
    const int editor = qlm::ReadProfileInt(profile_, qlm::profile_entries::kEditor);
    host_.SetEditorWord(editor);
    // Bit 0 alone decides: an editor word of 3 runs the command, 2 does not. The whole word has
    // gone to the host either way.
    if (editor & 1) host_.RunCommand(tStartupCommand::AlwaysActive);
}

bool CQuillonApp::InitInstance(const std::vector<std::string>& elements) {
    tProcParams& params = CurrentState.params;

    platform::beginWaitCursor();
    hArrowCursor = host_.ArrowCursor();

    ParseCommandLine(elements, commandLine_);
    // Start-up begins with a new document even when a file was named; fileName is kept and opened
    // further down, once the plug-ins and visual updaters are in place.
    commandLine_.shellCommand = CQuillonCommandLineInfo::FileNew;

    PluginSearch();
    if (plugins_->FilterPluginCount() == 0) platform::appMessageBox(kNoFiltersText);

    host_.LoadProfileSettings(kRecentFileCount);
    // Emptied before the plug-ins load, so that InstallDefaultVisualUpdaters later fills just the
    // slots still vacant.
    stdVisual = qlmVisualUpdaters{};
    MainLog("\nCreating new document.");
    host_.RegisterDocumentTemplate();

    helpPath_ = programFolder_ + "Help/Quillon.chm";
    // Keeps the path below HELP_PATH_SIZE: one of 1024 characters or more is cut to 1023.
    if (helpPath_.size() >= HELP_PATH_SIZE) helpPath_.resize(HELP_PATH_SIZE - 1);
    platform::endWaitCursor();
    MainLog("\nProcessing Shell Open.");

    // The plug-in manager and language table already exist when this fails; ExitInstance, or the
    // destructor in its place, frees them.
    if (!host_.CreateFrameAndDocument(*engine_)) return false;

    auto request = platform::moduleExportAs<tSystemRequest>(platform::programModule(), "PostSystemRequest");
    params.systemRequest = request;
    host_.SetSystemRequest(request);
    // A null request does not stop start-up: it has been stored and handed to the host as it is,
    // and the failure is only logged.
    if (!request)
        MainLog("\nERROR: Can't get proc address for PostSystemRequest. That will cause incorrent program work!");

    params.app = this;
    params.hostResources = platform::programModule();

    host_.BuildBars();
    // The plug-ins receive the address of the shared block, so systemRequest, app and
    // hostResources have to be set by now. The engine pointer follows before the EL_STARTUP pass.
    plugins_->SafeLoadAll(&params);
    host_.LoadPluginProcs(*plugins_);
    host_.RestoreToolbarLayouts();
    host_.InstallDefaultVisualUpdaters();
    if (!commandLine_.fileName.empty()) host_.OpenDocumentFile(commandLine_.fileName);
    RunModeSettings();
    host_.AcceptDroppedFiles();

    // Replaces the program module set earlier with the host's current handle, which is the same
    // module unless the host overrides ResourceHandle.
    params.hostResources = host_.ResourceHandle();
    params.app = this;
    params.engine = engine_.get();
    MainLog("\nShowing window and updating.");

    // Runs after the parameter block is complete and before the window is shown. A host without
    // event lists skips the pass.
    if (CProcsListSet* lists = host_.EventLists()) lists->ProcessPre(EL_STARTUP, &params);
    host_.ActivateFirstView();
    host_.ShowMaximized();
    host_.FinishStartup();
    // The scene the last session could not save is where this says.
    if (const std::optional<std::string> notice = qlm::TakeKeptSceneNotice(profile_))
        platform::messageBox(platform::mainWindow(), notice->c_str(), "Quillon", MB_OK | MB_ICONINFORMATION);
    MainLog("\nInitialization Passed!\n==================================================");
    return true;
}

int CQuillonApp::ExitInstance() {
    if (exited_) return 0;
    // Set before the work starts, so a second call, including the destructor's, returns at once.
    exited_ = true;
    MainLog("\nFinal Cleanup...");
    host_.SaveRecentFiles();
    language_.reset();
    // The loaders call into the manager, so they must leave the engine before plugins_ is reset.
    // The engine object itself lives until the engine_ member is destroyed.
    RemovePluginTextureLoaders(*engine_);
    plugins_.reset();
    ReleaseGlobalResources();
    CleanupRenderEngine(*engine_);
    MainLog("Passed.");
    return 0;
}

void CQuillonApp::OnHelp() {
    // Without the help file there is nothing to open: say so.
    std::error_code error;
    // The error_code overload makes an unreadable or empty path count as missing instead of
    // throwing.
    if (!std::filesystem::is_regular_file(helpPath_, error)) {
        const std::string text = HelpFileMissingText(helpPath_);
        platform::messageBox(platform::mainWindow(), text.c_str(), "Quillon", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    platform::showHelpTopic(platform::mainWindow(), helpPath_, "");
}

std::string HelpFileMissingText(const std::string& path) { return "The help file \"" + path + "\" was not found."; }

void CQuillonApp::OnContextHelp() { platform::appMessageBox("Context Help is unavailable."); }
