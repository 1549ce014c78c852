/*
 * Searches three fixed subfolders of the program folder for plug-in files and hands each one to
 * the plug-in manager to probe. ListPluginFiles filters by file name and sorts, so the probing
 * order does not depend on the file system. DiscoverPlugins then counts rejections and reports
 * progress through labels, the log and message boxes; the progress object may be null.
 */
#include "core/plugins/discovery.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/plugins/plugin_manager.h"
#include "core/plugins/progress.h"
#include "core/startup/debug_log.h"
#include "platform/prompt.h"

// Joined to the program folder as plain text, so that folder has to end in a slash itself.
const char* const kPluginFolders[3] = {"DedErovu/", "Filters/", "Plugins/"};

namespace {

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
// 127 can be where char is signed.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Case-insensitive order; names equal but for case keep byte order.
bool NameLess(const std::string& a, const std::string& b) {
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [](char x, char y) { return Lower(x) < Lower(y); });
    const bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                      [](char x, char y) { return Lower(x) < Lower(y); });
    // "A.qlp" and "a.qlp" are neither less nor greater without case, so the byte comparison
    // decides and puts "A.qlp" first. The sort result is then the same on every run.
    return less || (!greater && a < b);
}

void Show(IPluginProgress* progress, int id, const std::string& text) {
    if (progress) progress->SetLabel(id, text);
}

}  // namespace

bool IsPluginFileName(const std::string& name) {
    const size_t dot = name.rfind('.');
    // Requires exactly three characters after the last dot and something before it: "cube.qlp" has
    // size 8 and its dot at 4, while ".qlp" fails. The third character may be anything.
    if (dot == std::string::npos || dot == 0 || name.size() - dot != 4) return false;
    return Lower(name[dot + 1]) == 'q' && Lower(name[dot + 2]) == 'l';
}

bool ListPluginFiles(const std::string& folder, std::vector<std::string>& files) {
    namespace fs = std::filesystem;
    files.clear();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // A failure partway ends the listing but keeps the names read so far, and the function
        // still returns true.
        if (ec) break;
        // Kept apart from ec, so a file whose type can't be read is skipped without ending the
        // loop.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;  // follows links; folders are skipped
        std::string name = it->path().filename().string();
        if (IsPluginFileName(name)) files.push_back(std::move(name));
    }
    std::sort(files.begin(), files.end(), NameLess);
    return true;
}

void DiscoverPlugins(CPluginManager& manager, const std::string& programFolder, IPluginProgress* progress,
                     tProcParams* params) {
    // The empty test comes first because front() on an empty string is undefined. A relative path
    // ends the search before anything is listed or logged.
    if (programFolder.empty() || programFolder.front() != '/') return;
    tPluginCounters& counts = manager.counts;
    for (const char* relative : kPluginFolders) {
        const std::string folder = programFolder + relative;
        Show(progress, PROGRESS_LABEL_DIRECTORY, std::string("Searching in:  ") + relative);
        std::vector<std::string> files;
        // The result is not needed: a folder that can't be opened leaves files empty, shows a
        // total of 0, and the search goes on with the next.
        ListPluginFiles(folder, files);
        Show(progress, PROGRESS_LABEL_TOTAL, "Total plugins in this directory:  " + std::to_string(files.size()));
        for (const std::string& name : files) {
            Show(progress, PROGRESS_LABEL_CURRENT, "Current Plugin:  " + name);
            if (manager.ProbePlugin(folder, name, params)) {
                Show(progress, PROGRESS_LABEL_LOADED,
                     "Successfully loaded plugins:  " + std::to_string(counts.accepted) + " of " +
                         std::to_string(counts.accepted + counts.rejected));
                continue;
            }
            // Counted before the log test, so the totals are right with the log off too; the
            // message box and the label update below then do not happen.
            ++counts.rejected;
            if (!PluginLogEnabled()) continue;
            PluginLog(" - Wrong Version! ");
            if (!manager.LastRejection().empty()) PluginLog("(" + manager.LastRejection() + ")");
            platform::appMessageBox((folder + name + " - Wrong Version!").c_str());
            Show(progress, PROGRESS_LABEL_LOADED,
                 "Successfully loaded plugins:  " + std::to_string(counts.accepted) + "    " +
                     std::to_string(counts.accepted + counts.rejected));
        }
    }
    PluginLog("\n Found Valid plugins: " + std::to_string(counts.accepted));
}
