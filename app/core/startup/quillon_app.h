// CQuillonApp: the program's life without its widgets.  It parses the command
// line, finds and probes the plug-ins behind the progress window, opens the
// debug log, has the frame (IFrameHost) build the window, views, document
// and bars, hands the parameter block its program-wide fields, runs the
// plug-ins' start-up pass and shows the window; at the end it frees what it
// made.  One instance exists per run (Instance()).
//
// The program folder is the executable's own folder: plug-ins, "language.txt",
// "Quillon.log" and the help file are found there and nowhere else.
#pragma once
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/startup/command_line.h"
#include "core/startup/render_engine.h"

class CLanguageTable;
class CPluginManager;
class IFrameHost;

namespace platform {
class Profile;
}

extern const char* const kNoFiltersText;
// The box Help shows when the help file does not exist.
std::string HelpFileMissingText(const std::string& path);
constexpr size_t HELP_PATH_SIZE = 1024;

class CQuillonApp {
public:
    // Before start-up: Dravel's global resources are initialised and Axis
    // is set to the origin.  `programFolder` is absolute and ends in '/'.
    CQuillonApp(IFrameHost& host, platform::Profile& profile, std::string programFolder);
    ~CQuillonApp();
    CQuillonApp(const CQuillonApp&) = delete;
    CQuillonApp& operator=(const CQuillonApp&) = delete;

    static CQuillonApp* Instance();

    // The start-up sequence over the command-line elements (without the
    // program's path); false only when the frame and document could not be
    // made, which ends the program.
    bool InitInstance(const std::vector<std::string>& elements);
    // The final clean-up after the frame has closed (once; the destructor
    // runs it when nobody did); returns 0.
    int ExitInstance();

    // Help and Help Topics: the help file at its default topic (a box says
    // so when the file is missing); Context Help: the box "Context Help is
    // unavailable.".
    void OnHelp();
    void OnContextHelp();

    CPluginManager* PluginManager() const { return plugins_.get(); }
    CLanguageTable* LanguageTable() const { return language_.get(); }
    CDirect3D& Engine() { return *engine_; }
    const std::string& ProgramFolder() const { return programFolder_; }
    const std::string& HelpFilePath() const { return helpPath_; }
    const CQuillonCommandLineInfo& CommandLine() const { return commandLine_; }

    // The wall clock the log header reads: the current calendar time, which
    // the header gives as local time (tests fix it).
    std::function<std::time_t()> logClock = [] { return std::time(nullptr); };

private:
    void PluginSearch();
    void RunModeSettings();

    IFrameHost& host_;
    platform::Profile& profile_;
    std::string programFolder_;
    std::string helpPath_;
    CQuillonCommandLineInfo commandLine_;
    std::unique_ptr<CPluginManager> plugins_;
    std::unique_ptr<CLanguageTable> language_;
    tRenderEngineOwner engine_;
    bool exited_ = false;
};
