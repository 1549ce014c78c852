#include "core/startup/debug_log.h"

#include <iomanip>
#include <locale>
#include <sstream>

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

bool OpenDebugLog(const std::string& programFolder) {
    // Never a log in the current folder: an unknown program folder fails.
    const bool absolute = !programFolder.empty() && programFolder.front() == '/';
    if (absolute) {
        SetLogPath(programFolder + kLogFileName);
        if (TruncateLog()) return true;
    }
    platform::appMessageBox("Error opening Quillon.log for debug output!");
    CurrentState.SetMode(CurrentState.GetMode() & ~MODE_DEBUG_BITS);
    return false;
}

std::string FormatLogTime(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream out;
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
