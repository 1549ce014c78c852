// zedezu.qlf: imports and exports Zedezu vehicles and loads PNG textures.
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "platform/prompt.h"
#include "sdk/results.h"
#include "zedezu/png_loader.h"
#include "zedezu/vehicle_export.h"
#include "zedezu/vehicle_import.h"
#include "zedezu/vhx_bar.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT | SUP_TEXTURES | SUP_TOOLS, 0,
                 "Zedezu Vehicle files (*.vht; *.fff)|*.vht;*.fff|", "vht;*.fff")

QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    if (!objects || !engine) return 0;
    return zedezu::ImportVehicleFile(path, frame, *objects, *engine);
}

QL_EXPORT DWORD Export(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest request, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    if (objects && engine) zedezu::ExportVehicleFile(path, frame, *objects, *engine, request);
    return PR_SELECTION_CHANGED | PR_REBUILD;
}

// The float bar's procedure.
QL_EXPORT DWORD GetProcsAmount(DWORD) { return 1; }
QL_EXPORT const char* GetProcName(DWORD) { return "Zedezu VHX Bar"; }
QL_EXPORT DWORD PlaceType(DWORD) { return PT_FLOATBAR; }
QL_EXPORT const char* GetMenuFolder(DWORD) { return "&Tools\\Filters\\Zedezu"; }

QL_EXPORT DWORD OnLoadFloatBar(DWORD, QWidget** bar, QWidget* frame, QLModule, QLModule) {
    QWidget* created = frame ? zedezu::CreateVhxBar(frame) : nullptr;
    if (bar) *bar = created;
    return 1;
}

QL_EXPORT DWORD ZedezuVHXBarOnSceneChanged(tProcParams* params) {
    zedezu::VhxBarSceneChanged(params);
    return 0;
}

// The PNG texture loader.
QL_EXPORT const char* GetTextureExtensions(DWORD) { return "png\r\n"; }
QL_EXPORT tTextureRecord* LoadTexture(const char* path) { return zedezu::LoadPngTexture(path); }
