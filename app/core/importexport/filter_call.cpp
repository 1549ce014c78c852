/*
 * Prepares and makes a filter call. A caller holds a CPluginUse, gets the entry through it,
 * gathers the arguments from scene, host and plug-in record, and then calls with an absolute path.
 */
#include "core/importexport/filter_call.h"

#include <filesystem>
#include <system_error>
#include "core/importexport/current_folder.h"
#include "core/importexport/import_export.h"
#include "core/scene/scene.h"
#include "platform/prompt.h"

using qlm::CCurrentFolderScope;
using qlm::CPluginUse;

tFilterProc FilterEntry(const CPluginUse& use, const sPlugin& record, const char* name) {
    if (!use.Loaded()) return nullptr;
    // Compares the text, not the pointers. Any name other than Import selects the record's export
    // entry.
    const bool import = std::string_view(name) == ql_export::Import;
    if (tFilterProc kept = import ? record.importProc : record.exportProc) return kept;
    return use.Proc<tFilterProc>(name);
}

tFilterArguments FilterArguments(CScene& scene, const tImportExportHost& host, const sPlugin& record) {
    tFilterArguments a;
    a.window = host.window;
    a.objects = scene.Objects();
    a.unrecognized = scene.Unrecognized();
    a.engine = scene.Engine();
    a.request = scene.SystemRequest();
    a.hostResources = host.hostResources ? host.hostResources : scene.Params().hostResources;
    a.module = record.module;
    return a;
}

DWORD CallFilter(tFilterProc proc, const std::string& path, const tFilterArguments& a) {
    // Both scopes last until the filter returns. A relative path would break here: once inside
    // "scenes", "scenes/a.abc" would be sought as "scenes/scenes/a.abc".
    const CCurrentFolderScope folder(path);
    // A refusal the filter shows names the file, whatever filter it is.
    const platform::MessageSubjectScope subject(path);
    return proc(path.c_str(), a.window, a.objects, a.unrecognized, a.engine, a.request, a.hostResources, a.module);
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}
