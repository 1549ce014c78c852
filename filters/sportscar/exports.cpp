// sportscar.qlf: imports and exports Sports Car GT and F1 2000 ".vrl"
// meshes, and writes one object per file for the multiple-file export.
#include <string>
#include <vector>

#include "dravel/file.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/choice.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "platform/prompt.h"
#include "sdk/multiexport.h"
#include "sdk/requests.h"
#include "sportscar/game_dialog.h"
#include "sportscar/scene_adapter.h"
#include "sportscar/vrl_file.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT | SUP_MISCFLAGS, 1, "SCGT & Formula-1 2000 (*.vrl)|*.vrl|", "vrl")

namespace {

constexpr DWORD kImported = 1;
constexpr DWORD kWritten = 256;
constexpr DWORD kMultipleExportFlags = ME_OPEN_FILE | ME_PER_OBJECT | ME_USE_SELECTION | ME_SELECT;
// Each title without its spaces, put after "MultipleExport", gives the name of an exported
// function at the end of the file, down to the spelling "Forumla". Change a title and its function
// together.
constexpr const char* kTitles[2] = {"Sports Car GT VRL", "Forumla One 2000 VRL"};
constexpr const char* kOpenFailed = "can not open the specified file.";
constexpr const char* kOpenFailedWhy = "invalid file attributes or share violation.";

std::string FileNameOf(const std::string& path) {
    // Either kind of slash ends the folder part, and the extension stays: "cars\body.vrl" gives
    // "body.vrl". A path without a slash is returned whole.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool BuildBytes(const tObject& object, const CDirect3D& engine, vrlfile::Game game, std::vector<uint8_t>& bytes,
                std::string& error) {
    vrlfile::File file;
    // On failure the bytes stay untouched and the error holds the reason.
    if (!sportscar::BuildVrlFile(object, engine, game, file, error)) return false;
    bytes = vrlfile::WriteVrlFile(file);
    return true;
}

DWORD ExportInto(CFile* file, tObject* object, CDirect3D* engine, vrlfile::Game game) {
    if (!file || !object || !engine) return 0;
    std::vector<uint8_t> bytes;
    std::string error;
    // All bytes are built before the first write, so a refused object leaves the file without any
    // output from here.
    if (!BuildBytes(*object, *engine, game, bytes, error)) {
        filterkit::ShowFilterMessage(nullptr, "Can't write the mesh", error.c_str(), MB_ICONHAND);
        return 0;
    }
    if (!file->Write(bytes.data(), bytes.size()))
        filterkit::ShowFilterMessage(nullptr, kOpenFailed, file->GetError().c_str(), MB_ICONHAND);
    return kWritten;
}

}  // namespace

QL_EXPORT const char* MiscellaneousFlagsMeaning(DWORD j) {
    return j == 0 ? "SCGT faces properties VRL filter\n\n\n\n\nEnable Transparency through RGBA\n\n\n\n\n\n\n\n"
                  : nullptr;
}

namespace {

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Outcome;

// Both games' files are read alike once the user has named the game; no
// game named ends the import without a message.
vrlfile::ReadResult Read(const Call& call, vrlfile::File&, std::span<const uint8_t> bytes) {
    const std::optional<vrlfile::Game> game = sportscar::AskVrlGame(call.frame, call.request);
    // The empty result carries no reason, and silentWithoutReason in kImport turns that into a
    // quiet end.
    if (!game) return {};
    return vrlfile::ReadVrlFile(bytes, *game);
}

DWORD ToScene(const Call& call, vrlfile::File& file) {
    // The object is named after the file, extension included.
    sportscar::AddVrlMesh(file, FileNameOf(call.path), *call.objects, *call.engine);
    return kImported;
}

// What Export writes: the first selected object, for the game chosen.
struct Written {
    // Points into the scene's object set, so the set must stay unchanged from Prepare until
    // FromScene has read it.
    const tObject* object = nullptr;
    vrlfile::Game game = vrlfile::kSportsCarGT;
    vrlfile::File file;
};

// The file is written only once the object and the game are chosen, and then
// replaced whole: a cancelled export leaves it as it was.
Outcome Prepare(Call& call, Written& out) {
    if (!call.request) {
        filterkit::ShowFilterMessage(call.frame, "Invalid parameters passed to plugin.", "Versions mismatch.",
                                     MB_ICONHAND);
        return 0;
    }
    // kExport declares that it needs nothing, so the pointers that FromScene later follows are
    // checked here.
    if (!call.objects || !call.engine) return 0;
    tObjectSet& objects = *call.objects;
    if (objects.count == 0) {
        filterkit::ShowFilterMessage(call.frame, "There is nothing to export.", "the scene holds no object",
                                     MB_ICONHAND);
        return 0;
    }
    // The object is asked for before the game. Leaving either dialog returns 0 before any file
    // records are built.
    if (!filterkit::ChooseObjects(call.request, objects, "Select object for exporting")) return 0;
    const std::optional<vrlfile::Game> game = sportscar::AskVrlGame(call.frame, call.request);
    if (!game) return 0;
    out.game = *game;
    out.object = filterkit::FirstChosen(objects);
    // Going on promises FromScene an object and a chosen game; with no object selected the export
    // ends quietly.
    return out.object ? kGoOn : Outcome(0);
}

bool FromScene(const Call& call, Written& out, std::string& error) {
    // Follows object and engine without a check, because Prepare goes on only when both are there.
    return sportscar::BuildVrlFile(*out.object, *call.engine, out.game, out.file, error);
}

bool Write(const Call&, const Written& out, std::vector<uint8_t>& bytes, std::string&) {
    // Cannot be refused at this stage: whatever may fail was settled in FromScene, so the error
    // string is left alone.
    bytes = vrlfile::WriteVrlFile(out.file);
    return true;
}

// callReader asks for the game and parses the bytes; toScene then receives the parsed file.
const filterkit::ImportFormat<vrlfile::File> kImport{
    .cannotOpen = {kOpenFailed, kOpenFailedWhy, MB_ICONHAND},
    .callReader = Read,
    .refused = {.what = "The file is damaged.", .style = MB_ICONHAND, .silentWithoutReason = true},
    .toScene = ToScene,
};

const filterkit::ExportFormat<Written> kExport{
    .needs = filterkit::Needs::nothing,
    .prepare = Prepare,
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {"Can't write the mesh", "", MB_ICONHAND},
    .cannotSave = {kOpenFailed, kOpenFailedWhy, MB_ICONHAND},
    .systemReason = true,
    .done = 0,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)

// ---- multiple-file export ----

QL_EXPORT DWORD MultipleExportInfo(DWORD i) { return i < 2 ? kMultipleExportFlags : 0; }
// Indices 0 and 1 are the two games; null from index 2 on matches the zero flags of
// MultipleExportInfo.
QL_EXPORT const char* MultipleExportTitle(DWORD i) { return i < 2 ? kTitles[i] : nullptr; }
QL_EXPORT const char* MultipleExportHint(DWORD) { return "Select object(s) for exporting."; }

// The function called fixes the game, so neither the game nor the object is asked for here.
QL_EXPORT DWORD MultipleExportSportsCarGTVRL(CFile* file, tObject* object, CDirect3D* engine) {
    return ExportInto(file, object, engine, vrlfile::kSportsCarGT);
}
QL_EXPORT DWORD MultipleExportForumlaOne2000VRL(CFile* file, tObject* object, CDirect3D* engine) {
    return ExportInto(file, object, engine, vrlfile::kFormulaOne2000);
}
