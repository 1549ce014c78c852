// viperheat.qlf: imports and exports Viper Racing and Nascar Heat ".mod" car
// models, and writes one car per file for the multiple-file export.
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
#include "viperheat/game_dialog.h"
#include "viperheat/mod_file.h"
#include "viperheat/scene_adapter.h"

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

bool AnySelected(const tObjectSet& objects) {
    for (int i = 0; i < objects.count; ++i)
        if (objects.objects[i].Selected()) return true;
    return false;
}

// Asks for the objects until one is selected; false when the user gives up.
// With nothing in the scene there is nothing to choose: that is said once.
bool ChooseObjects(QWidget* frame, tObjectSet& objects, tSystemRequest request) {
    if (objects.count == 0) {
        filterkit::ShowFilterMessage(frame, "Can't find any selected object.", "The scene holds no object to export.",
                                     MB_ICONWARNING);
        return false;
    }
    for (;;) {
        if (!filterkit::ChooseObjects(request, objects, kSelectPrompt)) return false;
        if (AnySelected(objects)) return true;
        const int answer =
            filterkit::ShowFilterMessage(frame, "Can't find any selected object.",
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
        filterkit::ShowFilterMessage(nullptr, "The car does not fit the MOD file", error.c_str(), MB_ICONWARNING);
        return 0;
    }
    if (!file->Write(bytes.data(), bytes.size()))
        filterkit::ShowFilterMessage(nullptr, kOpenFailed, file->GetError().c_str(), MB_ICONWARNING);
    return kExported;
}

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Outcome;

modfile::ReadResult Read(const Call& call, modfile::Image&, std::span<const uint8_t> bytes) {
    viperheat::AskModGame(call.frame, call.request);  // both games' files read alike
    modfile::ReadResult read = modfile::ReadModFile(bytes);
    // A file that builds nothing (a cut or zeroed tail leaves parts without
    // triangles) is damaged, not an empty car.
    if (read.ok && !viperheat::ImageBuildsAnObject(read.file))
        return filterkit::RefuseWithHeadline<modfile::Image>(modfile::kDamagedMesh,
                                                             "the file holds no part with triangles and no marker");
    return read;
}

DWORD ToScene(const Call& call, modfile::Image& image) {
    viperheat::AddModImage(image, viperheat::ImportBaseName(call.path), *call.objects, *call.engine);
    return kImported;
}

// What Export writes: the selected group objects, as the game chosen wants them.
struct Written {
    viperheat::Game game{};
};

// The file is written only once the objects and the game are chosen, and
// then replaced whole: a cancelled object choice leaves it as it was.
Outcome Prepare(Call& call, Written& out) {
    call.objects->UnSelectAll();
    if (!ChooseObjects(call.frame, *call.objects, call.request)) return 0;
    // A dialog closed without a button leaves the preset game, Viper Racing.
    out.game = viperheat::AskModGame(call.frame, call.request).game;
    return kGoOn;
}

// The MOD images come straight from the scene: both steps are one.
bool FromScene(const Call&, Written&, std::string&) { return true; }

bool Write(const Call& call, const Written& out, std::vector<uint8_t>& bytes, std::string& error) {
    const bool built = viperheat::BuildModImages(*call.objects, *call.engine, out.game, bytes, error);
    call.objects->UnSelectAll();
    return built;
}

const filterkit::ImportFormat<modfile::Image> kImport{
    .answer = filterkit::BoxAnswer::zeroForOk,
    .cannotOpen = {"Error opening input file for importing", "already opened, or has invalid attributes",
                   MB_ICONWARNING},
    .callReader = Read,
    .refused = {.readerWhat = true, .style = MB_ICONWARNING},
    .toScene = ToScene,
};

const filterkit::ExportFormat<Written> kExport{
    .answer = filterkit::BoxAnswer::zeroForOk,
    .prepare = Prepare,
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {"The car does not fit the MOD file", "", MB_ICONWARNING},
    .cannotSave = {kOpenFailed, kOpenFailedWhy, MB_ICONWARNING},
    .done = kExported,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)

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
