// The program's log file.
//
// WriteMessage appends its text exactly as given (callers put their own line
// breaks, usually at the front).  The log is "Quillon.log" in the program
// folder unless SetLogPath chose another file; each write opens, appends and
// closes, so nothing written is lost when the program stops.
#pragma once
#include <string>
#include <string_view>
#include "sdk/types.h"

inline constexpr const char* kLogFileName = "Quillon.log";

// Appends text to the log; false when the file cannot be written.
QL_API bool WriteMessage(std::string_view text);
// A NULL text appends nothing.
QL_API bool WriteMessage(const char* text);
// Empties the log (start-up); false when it cannot be created.
QL_API bool TruncateLog();
// Chooses the log file; an empty path returns to the default.
QL_API void SetLogPath(std::string_view path);
QL_API std::string GetLogPath();
