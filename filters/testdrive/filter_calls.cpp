/*
 * Holds the tables of steps for importing and exporting a single file, and the direct route that
 * puts one object into a file already open. On export, Prepare picks the object, FromScene turns
 * it into records and Write turns those into bytes, with ExportedObject carrying the object and
 * its model from step to step. The direct route goes through the same BuildModel and
 * td6::WriteModel, so both give the same bytes and the same reasons for refusing.
 */
#include "testdrive/filter_calls.h"

#include "dravel/file.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/choice.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "platform/prompt.h"
#include "sdk/requests.h"
#include "testdrive/scene_adapter.h"

namespace testdrive {
namespace {

constexpr DWORD kWritten = 256;
constexpr DWORD kImportedLast = 3;
constexpr const char* kCannotOpen = "can not open the specified file.";
constexpr const char* kShareViolation = "invalid file attributes or share violation.";
constexpr const char* kCannotWrite = "can not write the specified file.";

}  // namespace

// The && stops at the first step that fails, so `error` is that step's reason.
bool ModelBytes(const tObject& object, std::vector<uint8_t>& bytes, std::string& error) {
    td6::Model model;
    return BuildModel(object, model, error) && td6::WriteModel(model, bytes, error);
}

namespace {

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Outcome;

DWORD ToScene(const Call& call, td6::Model& model) {
    AddModel(model, ImportedObjectName(call.path), *call.objects, *call.engine);
    return kImportedLast;
}

// The target is touched only after the choice is confirmed.
Outcome Prepare(Call& call, ExportedObject& out) {
    // Comes first because the steps below dereference these pointers.
    if (!call.request || !call.objects || !call.engine)
        return DWORD(filterkit::ShowFilterMessage(call.frame, "Invalid parameters passed to plugin.",
                                                  "Versions mismatch.", MB_ICONERROR));
    if (call.objects->count == 0) {
        filterkit::ShowFilterMessage(call.frame, "there is nothing to export.", "the scene holds no object.",
                                     MB_ICONWARNING);
        // The same word as a finished export, so 256 alone does not tell that a file was written.
        return kWritten;
    }
    if (!filterkit::ChooseObjects(call.request, *call.objects, "Select ONE object for exporting.")) return 0;
    out.object = filterkit::FirstChosen(*call.objects, filterkit::Chosen::shown);
    // Going on only with an object is what lets FromScene and Finish use out.object without a
    // test.
    return out.object ? kGoOn : Outcome(kWritten);
}

bool FromScene(const Call&, ExportedObject& out, std::string& error) {
    if (BuildModel(*out.object, out.model, error)) return true;
    // The reasons come without a full stop; WriteToOpenFile adds the same one, which keeps both
    // messages alike.
    error += ".";
    return false;
}

bool Write(const Call&, const ExportedObject& out, std::vector<uint8_t>& bytes, std::string& error) {
    if (td6::WriteModel(out.model, bytes, error)) return true;
    error += ".";
    return false;
}

DWORD Finish(const Call&, const ExportedObject& out) {
    // Only the written object loses its selection; others chosen with it stay selected.
    out.object->UnSelect();
    return kWritten;
}

}  // namespace

const filterkit::ImportFormat<td6::Model> kImport{
    // Without the scene the file counts as one that cannot be opened.
    .noScene = filterkit::Message{kCannotOpen, kShareViolation, MB_ICONERROR},
    .cannotOpen = {kCannotOpen, kShareViolation, MB_ICONERROR},
    .reader = td6::ReadModel,
    .refused = {.what = "can not read the specified file.", .after = ".", .style = MB_ICONERROR},
    .toScene = ToScene,
};

const filterkit::ExportFormat<ExportedObject> kExport{
    .needs = filterkit::Needs::nothing,
    .prepare = Prepare,
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {kCannotWrite, "", MB_ICONERROR},
    .cannotSave = {kCannotOpen, kShareViolation, MB_ICONERROR},
    .systemReason = true,
    .finish = Finish,
};

void WriteToOpenFile(CFile* file, tObject* object) {
    if (!file || !object) return;
    std::vector<uint8_t> bytes;
    std::string error;
    // The bytes are complete in memory before the first write, so a refusal leaves the open file
    // untouched.
    if (!ModelBytes(*object, bytes, error)) {
        error += ".";
        filterkit::ShowFilterMessage(nullptr, kCannotWrite, error.c_str(), MB_ICONERROR);
        return;
    }
    if (!file->Write(bytes.data(), bytes.size()))
        filterkit::ShowFilterMessage(nullptr, kCannotWrite, file->GetError().c_str(), MB_ICONERROR);
}

}  // namespace testdrive
