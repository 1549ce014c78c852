// highstakes.qlf: imports and exports Need for Speed 4 and Motor City OnLine
// car files, registers the games' unit and offers the float bar
// "FCE Custom Settings".
#include <QWidget>
#include <string>
#include <vector>

#include "common/floatbar_exports.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "dravel/undata.h"
#include "fennick/direct3d.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "highstakes/fce_reader.h"
#include "highstakes/fce_writer.h"
#include "highstakes/game_dialog.h"
#include "highstakes/scene_adapter.h"
#include "highstakes/settings_bar.h"
#include "platform/prompt.h"
#include "sdk/requests.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT | SUP_TOOLS | SUP_MISCFLAGS, 0, "NFS4 FCE files (*.fce)|*.fce|",
                 "fce")

namespace {

constexpr DWORD kUnitRegister = 0x8001;
constexpr int kColourRecordType = 2;

QWidget* MainWidget() { return qobject_cast<QWidget*>(platform::mainWindow()); }

// The colours an export writes: the default set, or the document record
// the user picks (none picked: no colours).
fce::FceColourRecord ChooseColours(QWidget* frame, tObjectSet* objects, tUnDataSet* data, tSystemRequest request) {
    const int answer = platform::messageBox(frame, "Use Default colors set (8 colors from Chevrolet) ?",
                                            "Colors source", MB_YESNO | MB_ICONQUESTION);
    if (answer != IDNO) return highstakes::DefaultColours();
    if (!request) return {};
    int type = kColourRecordType;
    const int chosen = int(intptr_t(request(SR_UNSUPPORTED_DATA_DIALOG, uintptr_t(objects),
                                            uintptr_t("Select source of a color information:"), uintptr_t(&type), 0)));
    if (chosen < 0 || !data || chosen >= data->GetCount()) return {};
    return highstakes::ColoursOfRecord(data->GetRec(chosen));
}

void ShowExportNotes(QWidget* frame, const highstakes::ExportNotes& notes) {
    for (int i = 0; i < notes.facelessParts; ++i) platform::appMessageBox("Kidding??? Strange object found=)");
    if (notes.tooManyDummies)
        filterkit::ShowFilterMessage(frame, "not all Dummy: objects were saved", "too much of them: 16 is maximum.",
                                     MB_ICONEXCLAMATION);
}

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Outcome;

// A car read, with the choices made before it was.
struct Read {
    std::string baseName;
    bool damaged = false;
    fce::Car file;
};

// The damaged parts are asked for before the file is read; the boxes of the
// import belong to the main window when the host gives no frame.
Outcome Begin(Call& call, Read& in) {
    in.baseName = highstakes::TextureBaseName(call.path);
    if (!call.frame) call.frame = MainWidget();
    in.damaged =
        platform::messageBox(call.frame, "Load Damaged Parts?", "Loading...", MB_YESNO | MB_ICONQUESTION) == IDYES;
    return kGoOn;
}

// A file of another game's version is refused in the game's own words.
fce::ReadResult ReadCar(std::span<const uint8_t> bytes) {
    fce::ReadResult read = fce::ReadCarFile(bytes);
    if (!read.ok && read.kind == fce::ReadKind::wrongVersion) read.error = "Not a NFS4 or MCO file format";
    return read;
}

DWORD ToScene(const Call& call, Read& in) {
    if (call.unrecognized) highstakes::AddColourRecord(*call.unrecognized, call.path, in.file.colours);
    const std::vector<std::string> leftOut =
        highstakes::AddCarToScene(in.file, in.damaged, in.baseName, *call.objects, *call.engine);
    if (!leftOut.empty()) {
        std::string names;
        for (const std::string& name : leftOut) names += (names.empty() ? "\"" : ", \"") + name + "\"";
        const std::string why =
            (leftOut.size() == 1 ? "part " + names + " has" : "parts " + names + " have") + " no triangles";
        filterkit::ShowFilterMessage(call.frame, "Parts without faces were left out", why.c_str(), MB_ICONEXCLAMATION);
    }
    return 1;
}

// A car to write, for the game and with the colours chosen.
struct Written {
    uint32_t version = fce::FCE_VERSION_NFS4;
    fce::FceColourRecord colours{};
    fce::Car car;
};

Outcome Prepare(Call& call, Written& out) {
    const int game = highstakes::AskGameType(MainWidget());
    out.version = game == highstakes::GAME_NFS4 ? fce::FCE_VERSION_NFS4 : fce::FCE_VERSION_MCO;
    out.colours = ChooseColours(call.frame, call.objects, call.unrecognized, call.request);
    return kGoOn;
}

// The notes on a car built come before any message of its writing.
bool FromScene(const Call& call, Written& out, std::string& error) {
    if (const int bad = filterkit::FirstNotFinite(*call.objects); bad >= 0) {
        error = filterkit::NotFiniteReason(call.objects->objects[bad]);
        return false;
    }
    highstakes::ExportNotes notes;
    if (!highstakes::BuildCar(*call.objects, *call.engine, out.version, out.colours, out.car, notes, error))
        return false;
    ShowExportNotes(call.frame, notes);
    return true;
}

bool Write(const Call&, const Written& out, std::vector<uint8_t>& bytes, std::string& error) {
    return fce::WriteCarFile(out.car, bytes, error);
}

const filterkit::ImportFormat<Read, fce::ReadResult> kImport{
    .begin = Begin,
    .cannotOpen = {"Can not open the file", "Invalid file attributes", MB_ICONHAND},
    .reader = ReadCar,
    .refused = {.what = "Invalid file format", .style = MB_ICONHAND},
    .toScene = ToScene,
};

const filterkit::ExportFormat<Written> kExport{
    .prepare = Prepare,
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {"Can not write the file", "", MB_ICONEXCLAMATION},
    .cannotSave = {"Error rewriting file", "Invalid Attributes?", MB_ICONQUESTION},
    .systemReason = true,
    .done = 1,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)

QL_EXPORT const char* MiscellaneousFlagsMeaning(DWORD j) {
    return j == 0 ? "Need for speed 4 FCE filter\nRotateable vertex (:OD part only)\n\n\n\n\n\n\n\n\n\n\n\n" : nullptr;
}

QL_EXPORT DWORD PluginSafeLoad(tProcParams* p) {
    static const float kFactor = 1.06f;
    if (p && p->systemRequest)
        p->systemRequest(kUnitRegister, uintptr_t("meters"), uintptr_t("NFS4 meters"), uintptr_t(&kFactor), 0);
    return 0;
}

// The float bar "FCE Custom Settings".
namespace highstakes {
namespace {
DWORD LoadBar(DWORD j, QWidget** out, QWidget* frame, QLModule module) {
    return LoadSettingsBar(j, out, frame, nullptr, module);
}
}  // namespace
}  // namespace highstakes

QL_FLOATBAR_ENTRIES(highstakes, FCECustomSettings, highstakes::kBarTitle, "&Plugins", "FCE custom settings\n",
                    Activate(BarSceneChanged), OnSceneChanged(BarSceneChanged), OnLevelChanged(BarLevelChanged),
                    OnMiscChanged(BarMiscChanged))
QL_EXPORT const char* GetProgrammingProcName(DWORD j) { return GetProcName(j); }
