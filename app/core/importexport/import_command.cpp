// The Import command.
#include <new>
#include <vector>
#include "core/document/document.h"
#include "core/document/scene_swap.h"
#include "core/importexport/dialog_help.h"
#include "core/importexport/filter_call.h"
#include "core/importexport/filter_list.h"
#include "core/importexport/import_export.h"
#include "core/plugins/plugin_manager.h"
#include "core/scene/undo_protocol.h"
#include "dravel/paths.h"
#include "platform/prompt.h"
#include "sdk/results.h"

using qlm::CPluginUse;
using qlm::CUndoRecording;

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
    qlm::AddImportExportHelp(request, host, false);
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

void ImportFiles(CQlmDoc& doc, CPluginManager& plugins, tImportExportHost& host,
                 const std::vector<tFilterEntry>& filters, const tChosenFiles& chosen, tImportResult& result);
void ImportInto(CQlmDoc& doc, CPluginManager& plugins, tImportExportHost& host,
                const std::vector<tFilterEntry>& filters, const tChosenFiles& chosen, tImportResult& result,
                CUndoRecording& undo);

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

    ImportFiles(doc, plugins, host, filters, chosen, result);
    return result;
}

namespace {

void ImportFiles(CQlmDoc& doc, CPluginManager& plugins, tImportExportHost& host,
                 const std::vector<tFilterEntry>& filters, const tChosenFiles& chosen, tImportResult& result) {
    CScene& scene = doc.Scene();
    tProcParams* params = &scene.Params();
    tObjectSet* objects = scene.Objects();
    CUndoRecording undo(params, BT_OBJECTS, UNDO_NAME_IMPORT, 1);
    objects->DeleteMapperObject();
    // Memory running out in a filter or while the imported objects are
    // built takes back all the batch added.
    qlm::CSceneAppend appended(scene);
    try {
        ImportInto(doc, plugins, host, filters, chosen, result, undo);
    } catch (const std::bad_alloc&) {
        undo.Abandon();
        appended.Undo();
        result.imported = 0;
        result.undoKept = false;
        scene.ClearBusy();
        qlm::RebuildAfterFailure(scene);
        doc.Frame().RedrawViews();
        qlm::ShowNotEnoughMemory();
    }
}

void ImportInto(CQlmDoc& doc, CPluginManager& plugins, tImportExportHost& host,
                const std::vector<tFilterEntry>& filters, const tChosenFiles& chosen, tImportResult& result,
                CUndoRecording& undo) {
    CScene& scene = doc.Scene();
    tProcParams* params = &scene.Params();
    tObjectSet* objects = scene.Objects();
    const int countBefore = objects->count;
    const int materialsBefore = scene.Engine() ? scene.Engine()->materials.count() : 0;
    const std::string folder = FolderWithoutSeparator(chosen.paths.front());
    if (CDirect3D* engine = scene.Engine()) {
        // The textures the import's models name, loaded now or when first
        // drawn, share one budget.
        engine->materials.textures.StartImageBudget();
        if (!folder.empty()) engine->materials.textures.AddPath((folder + "/").c_str());
    }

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
    // batch; a batch that added nothing (also one whose filter answered 1
    // after showing its own refusal) leaves no block behind and leaves the
    // scene unmarked.  The block is kept once the objects are built and drawn.
    const int materialsAfter = scene.Engine() ? scene.Engine()->materials.count() : 0;
    const bool added = objects->count != countBefore || materialsAfter != materialsBefore;
    if (!added) undo.Abandon();
    scene.ClearBusy();
    scene.UpdateScene(PR_REBUILD);
    if (added) {
        undo.Keep();
        result.undoKept = undo.Recorded();
        scene.NotifyChanged();
    }
    doc.Frame().RedrawViews();
}

}  // namespace
