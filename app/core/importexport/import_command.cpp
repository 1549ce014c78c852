// The Import command.
#include <vector>
#include "core/document/document.h"
#include "core/importexport/filter_call.h"
#include "core/importexport/filter_list.h"
#include "core/importexport/import_export.h"
#include "core/plugins/plugin_manager.h"
#include "core/scene/undo_protocol.h"
#include "dravel/paths.h"
#include "platform/prompt.h"
#include "sdk/results.h"

namespace {

struct tChosenFiles {
    std::vector<std::string> paths;
    int filter = -1;  // position in the filter list, -1 when the type names none
};

// The folder of a path without its trailing separator ("" when the path has
// no separator after its first character).
std::string FolderWithoutSeparator(const std::string& path) {
    const size_t separator = FindLastSeparator(path);
    if (separator == std::string::npos || separator == 0) return {};
    return path.substr(0, separator);
}

// Runs the open dialog until the files name one filter or the user cancels.
bool ChooseFiles(const std::vector<tFilterEntry>& filters, const tImportExportHost& host, tChosenFiles& chosen) {
    platform::FileDialogRequest request;
    request.owner = platform::mainWindow();
    request.filter = BuildImportFilter(filters);
    request.filterIndex = 0;
    request.folder = host.lastFolder;
    request.multiSelect = true;
    for (;;) {
        const platform::FileDialogResult answer = platform::openFileDialog(request);
        if (!answer.accepted || answer.paths.empty()) return false;
        chosen.paths = answer.paths;
        if (answer.filterIndex > 0) {
            chosen.filter = FilterOfPair(filters, answer.filterIndex, 1);
            return true;
        }
        const std::vector<int> candidates = FiltersForFiles(filters, answer.paths);
        if (candidates.size() == 1) {
            chosen.filter = candidates.front();
            return true;
        }
        // One file no filter holds: the dialog simply opens again.  Several
        // filters, or several files that no one filter holds: the user is
        // asked to pick the type.
        if (candidates.size() > 1 || answer.paths.size() > 1)
            platform::messageBox(request.owner, kImportAmbiguousText, kImportAmbiguousCaption, MB_ICONINFORMATION);
        request.filterIndex = answer.filterIndex;
        request.folder = FolderWithoutSeparator(answer.paths.front());
    }
}

}  // namespace

tImportResult RunImportCommand(CQlmDoc& doc, CPluginManager& plugins, tImportExportHost& host) {
    tImportResult result;
    const std::vector<tFilterEntry> filters = CollectFilters(plugins, SUP_IMPORT);
    if (filters.empty()) return result;  // the start-up has said so already

    CScene& scene = doc.Scene();
    const int wasBusy = scene.IsBusy();
    scene.SetBusy(1);
    tChosenFiles chosen;
    if (!ChooseFiles(filters, host, chosen)) {
        scene.SetBusy(wasBusy);
        return result;
    }
    result.accepted = true;
    for (std::string& path : chosen.paths) path = AbsolutePath(path);

    tProcParams* params = &scene.Params();
    tObjectSet* objects = scene.Objects();
    CUndoRecording undo(params, BT_OBJECTS, UNDO_NAME_IMPORT, 1);
    objects->DeleteMapperObject();
    const int countBefore = objects->count;
    const std::string folder = FolderWithoutSeparator(chosen.paths.front());
    if (CDirect3D* engine = scene.Engine(); engine && !folder.empty())
        engine->materials.textures.AddPath((folder + "/").c_str());

    if (chosen.filter >= 0) {
        sPlugin& record = *plugins.Plugin(filters[static_cast<size_t>(chosen.filter)].record);
        result.record = filters[static_cast<size_t>(chosen.filter)].record;
        CPluginUse use(record, params);
        if (tFilterProc proc = FilterEntry(use, record, ql_export::Import)) {
            const tFilterArguments arguments = FilterArguments(scene, host, record);
            for (const std::string& path : chosen.paths) {
                ++result.calls;
                if (CallFilter(proc, path, arguments) != 1) break;
                ++result.imported;
            }
        }
    }
    if (!folder.empty()) host.lastFolder = folder;

    // What was imported stays undoable, also when a later file ended the
    // batch; a batch that added nothing leaves no block behind.
    if (result.imported > 0 || objects->count != countBefore) {
        undo.Keep();
        result.undoKept = undo.Recorded();
    } else {
        undo.Abandon();
    }
    scene.ClearBusy();
    scene.UpdateScene(PR_REBUILD);
    scene.NotifyChanged();
    doc.Frame().RedrawViews();
    return result;
}
