// sportscar.qlf: imports and exports Sports Car GT and F1 2000 ".vrl"
// meshes, and writes one object per file for the multiple-file export.
#include <string>
#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "platform/prompt.h"
#include "sdk/multiexport.h"
#include "sdk/requests.h"
#include "sportscar/game_dialog.h"
#include "sportscar/scene_adapter.h"
#include "sportscar/vrl_file.h"
#include "filtercommon/readfile.h"

QL_FILTER_PROBES(0x106E107A, SUP_IMPORT | SUP_EXPORT | SUP_MISCFLAGS, 1, "SCGT & Formula-1 2000 (*.vrl)|*.vrl|",
                 "vrl")

namespace {

constexpr DWORD kImported = 1;
constexpr DWORD kWritten = 256;
constexpr DWORD kMultipleExportFlags = ME_OPEN_FILE | ME_PER_OBJECT | ME_USE_SELECTION | ME_SELECT;
constexpr const char* kTitles[2] = {"Sports Car GT VRL", "Forumla One 2000 VRL"};
constexpr const char* kOpenFailed = "can not open the specified file.";
constexpr const char* kOpenFailedWhy = "invalid file attributes or share violation.";

uintptr_t Word(const void* p) { return reinterpret_cast<uintptr_t>(p); }

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool BuildBytes(const tObject& object, const CDirect3D& engine, vrlfile::Game game, std::vector<uint8_t>& bytes,
                std::string& error) {
    vrlfile::File file;
    if (!sportscar::BuildVrlFile(object, engine, game, file, error)) return false;
    bytes = vrlfile::WriteVrlFile(file);
    return true;
}

DWORD ExportInto(CFile* file, tObject* object, CDirect3D* engine, vrlfile::Game game) {
    if (!file || !object || !engine) return 0;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!BuildBytes(*object, *engine, game, bytes, error)) {
        ShowFilterError(nullptr, "Can't write the mesh", error.c_str(), MB_ICONHAND);
        return 0;
    }
    if (!file->Write(bytes.data(), bytes.size()))
        ShowFilterError(nullptr, kOpenFailed, file->GetError().c_str(), MB_ICONHAND);
    return kWritten;
}

}  // namespace

QL_EXPORT const char* MiscellaneousFlagsMeaning(DWORD j) {
    return j == 0 ? "SCGT faces properties VRL filter\n\n\n\n\nEnable Transparency through RGBA\n\n\n\n\n\n\n\n"
                  : nullptr;
}

QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest request, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return DWORD(ShowFilterError(frame, kOpenFailed, kOpenFailedWhy, MB_ICONHAND));
    const std::optional<vrlfile::Game> game = sportscar::AskVrlGame(frame, request);
    if (!game) return 0;
    const vrlfile::ReadResult read = vrlfile::ReadVrlFile(bytes, *game);
    if (!read.ok) return DWORD(ShowFilterError(frame, "The file is damaged.", read.error.c_str(), MB_ICONHAND));
    if (!objects || !engine) return 0;
    sportscar::AddVrlMesh(read.file, FileNameOf(path), *objects, *engine);
    return kImported;
}

// The file is written only once the object and the game are chosen, and then
// replaced whole: a cancelled export leaves it as it was.
QL_EXPORT DWORD Export(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest request, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    if (!request) {
        ShowFilterError(frame, "Invalid parameters passed to plugin.", "Versions mismatch.", MB_ICONHAND);
        return 0;
    }
    if (!objects || !engine) return 0;
    if (request(SR_SELECT_OBJECTS, Word(objects), Word("Select object for exporting"), 0, 0) == IDCANCEL) return 0;
    const std::optional<vrlfile::Game> game = sportscar::AskVrlGame(frame, request);
    if (!game) return 0;
    for (int i = 0; i < objects->count; ++i) {
        if (!objects->objects[i].Selected()) continue;
        std::vector<uint8_t> bytes;
        std::string error;
        if (!BuildBytes(objects->objects[i], *engine, *game, bytes, error))
            ShowFilterError(frame, "Can't write the mesh", error.c_str(), MB_ICONHAND);
        else if (!WriteFileAtomically(path, bytes, error))
            ShowFilterError(frame, kOpenFailed, kOpenFailedWhy, MB_ICONHAND);
        break;
    }
    return 0;
}

// ---- multiple-file export ----

QL_EXPORT DWORD MultipleExportInfo(DWORD i) { return i < 2 ? kMultipleExportFlags : 0; }
QL_EXPORT const char* MultipleExportTitle(DWORD i) { return i < 2 ? kTitles[i] : nullptr; }
QL_EXPORT const char* MultipleExportHint(DWORD) { return "Select object(s) for exporting."; }

QL_EXPORT DWORD MultipleExportSportsCarGTVRL(CFile* file, tObject* object, CDirect3D* engine) {
    return ExportInto(file, object, engine, vrlfile::kSportsCarGT);
}
QL_EXPORT DWORD MultipleExportForumlaOne2000VRL(CFile* file, tObject* object, CDirect3D* engine) {
    return ExportInto(file, object, engine, vrlfile::kFormulaOne2000);
}
