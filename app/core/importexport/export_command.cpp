// The Export command.
#include <vector>
#include "core/document/document.h"
#include "core/importexport/dialog_help.h"
#include "core/importexport/filter_call.h"
#include "core/importexport/filter_list.h"
#include "core/importexport/import_export.h"
#include "core/plugins/plugin_manager.h"
#include "dravel/backup.h"
#include "dravel/state.h"
#include "platform/prompt.h"

using qlm::CPluginUse;

namespace {

void ReportBackupFailure(const std::string& path, const std::string& error) {
    const std::string text = "The file \"" + path + "\" could not be backed up" +
                             (error.empty() ? std::string() : ": " + error) + ".\nThe scene was not exported.";
    platform::appMessageBox(text.c_str(), MB_OK | MB_ICONSTOP);
}

}  // namespace

// Returns before the scene is touched when there is no export filter or the dialog is cancelled.
// In the result, accepted means only that a file was chosen, path is set once the backup step
// succeeded, and called says that the filter ran; its return value is not looked at.
tExportResult RunExportCommand(CQlmDoc& doc, CPluginManager& plugins, tImportExportHost& host) {
    tExportResult result;
    const std::vector<tFilterEntry> filters = CollectFilters(plugins, SUP_EXPORT);
    if (filters.empty()) return result;

    platform::FileDialogRequest request;
    request.owner = platform::mainWindow();
    request.save = true;
    request.filter = BuildExportFilter(filters);
    request.filterIndex = 0;
    request.folder = host.lastFolder;
    request.overwritePrompt = true;
    qlm::AddImportExportHelp(request, host, true);
    const platform::FileDialogResult chosen = platform::saveFileDialog(request);
    if (!chosen.accepted || chosen.paths.empty()) return result;
    result.accepted = true;

    CScene& scene = doc.Scene();
    // Done before FilterArguments passes the object set on, so the filter does not receive the
    // mapper object.
    scene.Objects()->DeleteMapperObject();
    scene.SetBusy(1);
    // The export list has no leading "all formats" pair, so pairs count from 0. With masks of one
    // and two pairs, index 2 falls to the second filter.
    const int filter = FilterOfPair(filters, chosen.filterIndex, 0);
    if (filter >= 0) {
        const tFilterEntry& entry = filters[static_cast<size_t>(filter)];
        sPlugin& record = *plugins.Plugin(entry.record);
        result.record = entry.record;
        // The file backed up is the file written: the chosen path with its
        // extension fixed.
        const std::string path = FixExportPath(AbsolutePath(chosen.paths.front()), entry.extensions);
        std::string error;
        // Must come before the filter call, which may overwrite the file; a failed backup skips
        // the filter altogether.
        if (!CreateFileBackup(path, error)) {
            ReportBackupFailure(path, error);
        } else {
            result.path = path;
            CPluginUse use(record, &scene.Params());
            if (tFilterProc proc = FilterEntry(use, record, ql_export::Export)) {
                CallFilter(proc, path, FilterArguments(scene, host, record));
                result.called = true;
            }
        }
    }
    // Reached also after a failed backup or an unmatched type, so the busy state set above is
    // cleared on those paths too.
    scene.ClearBusy();
    CurrentState.SetLevel(LV_OBJECTS);
    doc.Frame().RefreshLevelButtons();
    doc.Frame().RedrawViews();
    return result;
}
