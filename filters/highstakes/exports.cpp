// highstakes.qlf: imports and exports Need for Speed 4 and Motor City OnLine
// car files, registers the games' unit and offers the float bar
// "FCE Custom Settings".
#include <QWidget>
#include <string>
#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "dravel/undata.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/write_failure.h"
#include "filtercommon/probe.h"
#include "highstakes/fce_reader.h"
#include "highstakes/fce_writer.h"
#include "highstakes/game_dialog.h"
#include "highstakes/scene_adapter.h"
#include "highstakes/settings_bar.h"
#include "platform/prompt.h"
#include "sdk/requests.h"
#include "filtercommon/readfile.h"

QL_FILTER_PROBES(0x106E107A, SUP_IMPORT | SUP_EXPORT | SUP_TOOLS | SUP_MISCFLAGS, 0, "NFS4 FCE files (*.fce)|*.fce|",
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
        AskFilterError(frame, "not all Dummy: objects were saved", "too much of them: 16 is maximum.",
                       MB_ICONEXCLAMATION);
}

}  // namespace

QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet* data, CDirect3D* engine,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    const std::string baseName = highstakes::TextureBaseName(path);
    QWidget* parent = frame ? frame : MainWidget();
    const bool damaged =
        platform::messageBox(parent, "Load Damaged Parts?", "Loading...", MB_YESNO | MB_ICONQUESTION) == IDYES;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        AskFilterError(parent, "Can not open the file", "Invalid file attributes", MB_ICONHAND);
        return 0;
    }
    const fce::ReadResult read = fce::ReadCarFile(bytes);
    if (!read.ok) {
        AskFilterError(parent, "Invalid file format", read.wrongVersion ? "Not a NFS4 or MCO file format" : read.error.c_str(),
                       MB_ICONHAND);
        return 0;
    }
    if (!objects || !engine) return 0;
    if (data) highstakes::AddColourRecord(*data, path, read.car.colours);
    highstakes::AddCarToScene(read.car, damaged, baseName, *objects, *engine);
    return 1;
}

QL_EXPORT DWORD Export(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet* data, CDirect3D* engine,
                       tSystemRequest request, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    if (!objects || !engine) return 0;
    const int game = highstakes::AskGameType(MainWidget());
    const uint32_t version = game == highstakes::GAME_NFS4 ? fce::FCE_VERSION_NFS4 : fce::FCE_VERSION_MCO;
    const fce::FceColourRecord colours = ChooseColours(frame, objects, data, request);
    fce::Car car;
    highstakes::ExportNotes notes;
    std::string error;
    std::vector<uint8_t> bytes;
    const bool built = highstakes::BuildCar(*objects, *engine, version, colours, car, notes, error);
    if (built) ShowExportNotes(frame, notes);
    if (!built || !fce::WriteCarFile(car, bytes, error)) {
        AskFilterError(frame, "Can not write the file", error.c_str(), MB_ICONEXCLAMATION);
        return 0;
    }
    // The old file stays whole until the new one is completely on disk.
    std::string writeError;
    if (!WriteFileAtomically(path, bytes, writeError)) {
        AskFilterError(frame, "Error rewriting file", WriteFailureReason("Invalid Attributes?", writeError).c_str(),
                       MB_ICONQUESTION);
        return 0;
    }
    return 1;
}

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
namespace {
const char* ProcName(DWORD j) { return j == 0 ? highstakes::kBarTitle : nullptr; }
}  // namespace

QL_EXPORT DWORD PlaceType(DWORD) { return PT_FLOATBAR; }
QL_EXPORT DWORD GetProcsAmount(DWORD) { return 1; }
QL_EXPORT const char* GetProgrammingProcName(DWORD j) { return ProcName(j); }
QL_EXPORT const char* GetProcName(DWORD j) { return GetProgrammingProcName(j); }
QL_EXPORT const char* GetProcComment(DWORD) { return "FCE custom settings\n"; }
QL_EXPORT const char* GetMenuFolder(DWORD j) { return j == 0 ? "&Plugins" : nullptr; }
QL_EXPORT DWORD OnLoadFloatBar(DWORD j, QWidget** out, QWidget* frame, QLModule host, QLModule module) {
    return highstakes::LoadSettingsBar(j, out, frame, host, module);
}
QL_EXPORT DWORD FCECustomSettingsActivate(tProcParams* p) { return highstakes::BarSceneChanged(p); }
QL_EXPORT DWORD FCECustomSettingsOnSceneChanged(tProcParams* p) { return highstakes::BarSceneChanged(p); }
QL_EXPORT DWORD FCECustomSettingsOnLevelChanged(tProcParams* p) { return highstakes::BarLevelChanged(p); }
QL_EXPORT DWORD FCECustomSettingsOnMiscChanged(tProcParams* p) { return highstakes::BarMiscChanged(p); }
