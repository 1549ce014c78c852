// The vehicle import's log, "Zedezu.log" in the current folder: the files a
// .vht names that are missing or damaged, one line each.
#pragma once
#include <string>

namespace zedezu {

constexpr const char* kImportLogName = "Zedezu.log";

struct ImportLog {
    std::string text;
    void Missing(const std::string& name) { text += "\r\nThe following file is missing: " + name; }
    void Damaged(const std::string& name, const std::string& why) {
        text += "\r\nThe following file is damaged: " + name + " (" + why + ")";
    }
};

// Replaces "Zedezu.log" in the current folder with the log's text.  A
// "Zedezu.log" that is not a plain file (a link, a folder) is left alone:
// false, and `error` says why.
bool WriteImportLog(const ImportLog& log, std::string& error);

}  // namespace zedezu
