// zedezu.qlf: imports and exports Zedezu vehicles and loads PNG textures.
#include <string>
#include <vector>

#include "common/floatbar_exports.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "platform/prompt.h"
#include "sdk/results.h"
#include "zedezu/png_loader.h"
#include "zedezu/vehicle_export.h"
#include "zedezu/vehicle_import.h"
#include "zedezu/vhx_bar.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT | SUP_TEXTURES | SUP_TOOLS, 0,
                 "Zedezu Vehicle files (*.vht; *.fff)|*.vht;*.fff|", "vht;*.fff")

namespace {

using filterkit::Call;

// A single FFF mesh or a whole vehicle: the import opens the files itself.
DWORD ToScene(const Call& call, filterkit::OwnFiles&) {
    return zedezu::ImportVehicleFile(call.path, call.frame, *call.objects, *call.engine);
}

const filterkit::ImportFormat<filterkit::OwnFiles> kImport{
    .toScene = ToScene,
};

// The mesh or the vehicle's files are written by the export itself, each
// replaced atomically; the answer is the same with or without the scene.
bool WriteVehicle(const Call& call, std::vector<uint8_t>&, std::string&) {
    if (call.objects && call.engine)
        zedezu::ExportVehicleFile(call.path, call.frame, *call.objects, *call.engine, call.request);
    return true;
}

bool NoBytes(const Call&, const std::vector<uint8_t>&, std::vector<uint8_t>&, std::string&) { return true; }

const filterkit::ExportFormat<std::vector<uint8_t>> kExport{
    .needs = filterkit::Needs::nothing,
    .fromScene = WriteVehicle,
    .write = NoBytes,
    .writesFile = false,
    .done = PR_SELECTION_CHANGED | PR_REBUILD,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)

// The float bar "Zedezu VHX Bar".
QL_FLOATBAR_ENTRIES(zedezu, ZedezuVHXBar, "Zedezu VHX Bar", "&Tools\\Filters\\Zedezu", nullptr,
                    OnSceneChanged(BarSceneChanged))

// The PNG texture loader.
QL_EXPORT const char* GetTextureExtensions(DWORD) { return "png\r\n"; }
QL_EXPORT tTextureRecord* LoadTexture(const char* path) { return zedezu::LoadPngTexture(path); }
QL_EXPORT tTextureRecord* LoadTextureWithin(const char* path, DWORD mostPixels) {
    return zedezu::LoadPngTextureWithin(path, mostPixels);
}
