// The debug log "Quillon.log" in the program folder (or the user's state
// folder when the program folder cannot hold it).  Main-program lines are
// written while MODE_DEBUG_ALL or MODE_DEBUG_MAIN is set, plug-in loading
// lines while MODE_DEBUG_ALL or MODE_DEBUG_PLUGINS is set.
#pragma once
#include <ctime>
#include <string>
#include <string_view>
#include "sdk/types.h"

constexpr DWORD MODE_DEBUG_BITS = 0xF000;  // the four debug mode bits

bool MainLogEnabled();
bool PluginLogEnabled();
void MainLog(std::string_view text);
void PluginLog(std::string_view text);

// Points the log at folder + "Quillon.log" and creates it empty.  When that
// fails (also for a folder that is not absolute) the log goes to the user's
// state folder (UserStateLogFolder) instead, and in the debug modes the box
// "Error opening Quillon.log for debug output!" is shown.  When no log can
// be created at all the debug mode bits are cleared and false returned.
bool OpenDebugLog(const std::string& programFolder);

// "<state>/Quillon/", where <state> is $XDG_STATE_HOME, else
// $HOME/.local/state; relative values count as unset.  Empty when neither
// is known.
std::string UserStateLogFolder(const char* stateHome, const char* home);

// The header, written in main debug modes: the local time, the program
// folder, the version and the mode bits.
void WriteLogHeader(const std::string& programFolder, std::time_t now);
// The time as the header gives it: "%H:%M:%S, %A, %B %d, %Y" in English.
std::string FormatLogTime(std::time_t now);
