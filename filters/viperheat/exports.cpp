// viperheat.qlf: imports and exports Viper Racing and Nascar Heat ".mod" car
// models, and writes one car per file for the multiple-file export.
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
#include "viperheat/game_dialog.h"
#include "viperheat/mod_file.h"
#include "viperheat/scene_adapter.h"
#include "filtercommon/readfile.h"

QL_FILTER_PROBES(0x107A, SUP_IMPORT | SUP_EXPORT, 1, "Viper Racing & Nascar Heat (*.mod)|*.mod|", "mod")

namespace {

constexpr DWORD kImported = 1;
constexpr DWORD kExported = 256;
constexpr DWORD kMultipleExportFlags = ME_OPEN_FILE | ME_USE_SELECTION | ME_SELECT | ME_GROUP_BY_MASK;
constexpr const char* kTitles[2] = {"Viper Racing MOD", "Nascar Heat MOD"};
constexpr const char* kOpenFailed = "Error opening file for exporting";
constexpr const char* kOpenFailedWhy = "already opened, or has invalid attributes";
constexpr const char* kSelectPrompt =
    "Select any object from a group for exporting. Objects from the same group ([##] marks) will be also exported.";

uintptr_t Word(const void* p) { return reinterpret_cast<uintptr_t>(p); }

bool AnySelected(const tObjectSet& objects) {
    for (int i = 0; i < objects.count; ++i)
        if (objects.objects[i].Selected()) return true;
    return false;
}

// Asks for the objects until one is selected; false when the user gives up.
// With nothing in the scene there is nothing to choose: that is said once.
bool ChooseObjects(QWidget* frame, tObjectSet& objects, tSystemRequest request) {
    if (objects.count == 0) {
        PromptFilterError(frame, "Can't find any selected object.", "The scene holds no object to export.",
                          MB_ICONWARNING);
        return false;
    }
    for (;;) {
        if (request && request(SR_SELECT_OBJECTS, Word(&objects), Word(kSelectPrompt), 0, 0) == IDCANCEL) return false;
        if (AnySelected(objects)) return true;
        const int answer = PromptFilterError(frame, "Can't find any selected object.",
                                             "You haven't selected an object in a dialog box.\n\t Select an object now?",
                                             MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer != IDYES || !request) return false;
    }
}

// The multiple-file export's call: the car of the selected group objects
// into the caller's open file.
DWORD ExportInto(CFile* file, tObjectSet* objects, CDirect3D* engine, viperheat::Game game) {
    if (!file || !objects || !engine) return 0;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!viperheat::BuildModImages(*objects, *engine, game, bytes, error)) {
        PromptFilterError(nullptr, "The car does not fit the MOD file", error.c_str(), MB_ICONWARNING);
        return 0;
    }
    if (!file->Write(bytes.data(), bytes.size()))
        PromptFilterError(nullptr, kOpenFailed, file->GetError().c_str(), MB_ICONWARNING);
    return kExported;
}

}  // namespace

QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest request, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    const std::string base = viperheat::ImportBaseName(path);
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return DWORD(PromptFilterError(frame, "Error opening input file for importing",
                                       "already opened, or has invalid attributes", MB_ICONWARNING));
    viperheat::AskModGame(frame, request);  // both games' files read alike
    const modfile::ReadResult read = modfile::ReadModFile(bytes);
    if (!read.ok) return DWORD(PromptFilterError(frame, read.what.c_str(), read.why.c_str(), MB_ICONWARNING));
    // A file that builds nothing (a cut or zeroed tail leaves parts without
    // triangles) is damaged, not an empty car.
    if (!viperheat::ImageBuildsAnObject(read.image))
        return DWORD(PromptFilterError(frame, modfile::kDamagedMesh, "the file holds no part with triangles and no marker",
                                       MB_ICONWARNING));
    if (!objects || !engine) return 0;
    viperheat::AddModImage(read.image, base, *objects, *engine);
    return kImported;
}

// The file is written only once the objects and the game are chosen, and
// then replaced whole: a cancelled export leaves it as it was.
QL_EXPORT DWORD Export(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest request, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    if (!objects || !engine) return 0;
    objects->UnSelectAll();
    if (!ChooseObjects(frame, *objects, request)) return 0;
    const viperheat::GameChoice choice = viperheat::AskModGame(frame, request);
    if (!choice.chosen) {
        objects->UnSelectAll();
        return 0;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    const bool built = viperheat::BuildModImages(*objects, *engine, choice.game, bytes, error);
    objects->UnSelectAll();
    if (!built) return DWORD(PromptFilterError(frame, "The car does not fit the MOD file", error.c_str(), MB_ICONWARNING));
    if (!WriteFileAtomically(path, bytes, error))
        return DWORD(PromptFilterError(frame, kOpenFailed, kOpenFailedWhy, MB_ICONWARNING));
    return kExported;
}

// ---- multiple-file export ----

QL_EXPORT DWORD MultipleExportInfo(DWORD i) { return i < 2 ? kMultipleExportFlags : 0; }
QL_EXPORT const char* MultipleExportTitle(DWORD i) { return i < 2 ? kTitles[i] : nullptr; }
QL_EXPORT const char* MultipleExportHint(DWORD) {
    return "Select one object from each group. Object of one group (same name, differenct [##]) will be exported into "
           "single file.";
}
QL_EXPORT const char* MultipleExportMask(DWORD) { return "%file%[*]"; }

QL_EXPORT DWORD MultipleExportViperRacingMOD(CFile* file, tObjectSet* objects, CDirect3D* engine) {
    return ExportInto(file, objects, engine, viperheat::kViperRacing);
}
QL_EXPORT DWORD MultipleExportNascarHeatMOD(CFile* file, tObjectSet* objects, CDirect3D* engine) {
    return ExportInto(file, objects, engine, viperheat::kNascarHeat);
}
