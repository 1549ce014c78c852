// One call of a filter's Import or Export: the entry, the eight arguments and
// the current folder around the call.
#pragma once
#include <string>
#include "core/plugins/plugin_manager.h"
#include "sdk/plugin.h"

class CScene;
struct tImportExportHost;

struct tFilterArguments {
    QWidget* window = nullptr;
    tObjectSet* objects = nullptr;
    tUnDataSet* unrecognized = nullptr;
    CDirect3D* engine = nullptr;
    tSystemRequest request = nullptr;
    QLModule hostResources = nullptr;
    QLModule module = nullptr;
};

// The entry `name` (Import or Export) of a plug-in in use: the record's own,
// or looked up once more when the record has none; NULL when the plug-in is
// not loaded or lacks it.
tFilterProc FilterEntry(const qlm::CPluginUse& use, const sPlugin& record, const char* name);
// The scene's sets, engine and request service, the host's window and
// resources and the plug-in's module.
tFilterArguments FilterArguments(CScene& scene, const tImportExportHost& host, const sPlugin& record);
// Calls the entry with `path` while the path's folder is the current folder.
DWORD CallFilter(tFilterProc proc, const std::string& path, const tFilterArguments& arguments);
// `path` made absolute against the current folder (unchanged when it is
// already absolute or cannot be resolved).
std::string AbsolutePath(const std::string& path);
