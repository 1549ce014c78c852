/*
 * Writes messages to a log file that is opened and closed for each one, so a changed path applies
 * from the next message. One mutex covers both the path and the writing.
 */
#include "dravel/log.h"

#include <cstdio>
#include <mutex>

#include "dravel/paths.h"

namespace {

struct LogState {
    std::mutex mutex;
    std::string path;  // empty: the default in the program folder
};

// Created on first use, so logging also works while other static objects are being constructed.
LogState& State() {
    static LogState state;
    return state;
}

// Call with the mutex held, since it reads the path.
std::string CurrentPath(const LogState& state) {
    return state.path.empty() ? GetProgramFolder() + kLogFileName : state.path;
}

bool WriteWithMode(std::string_view text, const char* mode) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::FILE* f = std::fopen(CurrentPath(state).c_str(), mode);
    if (!f) return false;
    const bool written = text.empty() || std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered text may fail to reach the file only at fclose, so its result counts too.
    const bool closed = std::fclose(f) == 0;
    return written && closed;
}

}  // namespace

bool WriteMessage(std::string_view text) { return WriteWithMode(text, "ab"); }

bool WriteMessage(const char* text) { return WriteMessage(text ? std::string_view(text) : std::string_view()); }

bool TruncateLog() { return WriteWithMode({}, "wb"); }

void SetLogPath(std::string_view path) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.path = std::string(path);
}

std::string GetLogPath() {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return CurrentPath(state);
}
