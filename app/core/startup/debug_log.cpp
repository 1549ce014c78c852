/*
 * Sends diagnostic text to the log while the matching debug bits of the shared CurrentState are
 * set, and chooses the folder that holds it. OpenDebugLog has to run before the first message,
 * because it sets the log's path and empties the file. When neither folder works it clears the
 * debug bits, so later writes through MainLog and PluginLog are dropped.
 */
#include "core/startup/debug_log.h"

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>
#include <system_error>

#include "dravel/log.h"
#include "dravel/state.h"
#include "dravel/version.h"
#include "platform/prompt.h"

bool MainLogEnabled() { return CurrentState.IsMode(MODE_DEBUG_ALL | MODE_DEBUG_MAIN); }

bool PluginLogEnabled() { return CurrentState.IsMode(MODE_DEBUG_ALL | MODE_DEBUG_PLUGINS); }

void MainLog(std::string_view text) {
    if (MainLogEnabled()) WriteMessage(text);
}

void PluginLog(std::string_view text) {
    if (PluginLogEnabled()) WriteMessage(text);
}

namespace {

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// Points the log at folder + "Quillon.log" and creates it empty.
bool CreateLogIn(const std::string& folder) {
    // Never a log in the current folder: an unknown folder fails.
    if (!IsAbsolute(folder.c_str())) return false;
    SetLogPath(folder + kLogFileName);
    return TruncateLog();
}

}  // namespace

std::string UserStateLogFolder(const char* stateHome, const char* home) {
    // With stateHome "/home/u/st" the result is "/home/u/st/Quillon/"; a null or relative value
    // such as "st" falls through to home.
    if (IsAbsolute(stateHome)) return std::string(stateHome) + "/Quillon/";
    if (IsAbsolute(home)) return std::string(home) + "/.local/state/Quillon/";
    return {};
}

bool OpenDebugLog(const std::string& programFolder) {
    if (CreateLogIn(programFolder)) return true;
    // An installed program's folder is usually not writable: only someone
    // who asked for a log needs to hear that.
    if (CurrentState.IsMode(MODE_DEBUG_BITS)) platform::appMessageBox("Error opening Quillon.log for debug output!");
    const std::string fallback = UserStateLogFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    std::error_code ec;
    // The comma expression creates the folders first and then tests ec, so a failure skips
    // CreateLogIn. Folders that already exist leave ec clear.
    if (!fallback.empty() && (std::filesystem::create_directories(fallback, ec), !ec) && CreateLogIn(fallback))
        return true;
    // The other modes survive: 0xF003 becomes 0x0003.
    CurrentState.SetMode(CurrentState.GetMode() & ~MODE_DEBUG_BITS);
    return false;
}

std::string FormatLogTime(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream out;
    // The classic locale keeps day and month names English whatever the global locale is.
    out.imbue(std::locale::classic());
    out << std::put_time(&local, "%H:%M:%S, %A, %B %d, %Y");
    return out.str();
}

void WriteLogHeader(const std::string& programFolder, std::time_t now) {
    if (!MainLogEnabled()) return;
    WriteMessage("Quillon executed ");
    WriteMessage(FormatLogTime(now));
    WriteMessage("\nLocal path: ");
    WriteMessage(programFolder);
    WriteMessage("\nQuillon version: ");
    WriteMessage(std::to_string(GetQLVersion()));
    WriteMessage("\nCurrent Modes bits: ");
    WriteMessage(std::to_string(CurrentState.GetMode()));
}
