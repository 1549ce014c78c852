/*
 * Joins the .dof reader, writer and scene adapter to the shared import and export runner. On
 * import the bytes become a dof::File through dof::ReadFile, and ToScene adds that to the scene.
 * On export Prepare picks the object, FromScene turns it into records and Write turns those into
 * bytes; the steps pass their results on in one ExportedObject, so they depend on that order.
 * WriteToOpenFile takes a shorter way through DofBytes, since its object is already given.
 */
#include "racersim/filter_calls.h"

#include "dravel/file.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/choice.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "platform/prompt.h"
#include "racersim/dof_reader.h"
#include "racersim/dof_writer.h"
#include "racersim/scene_adapter.h"

namespace racersim {
namespace {

constexpr DWORD kWritten = 256;

}  // namespace

// The writer runs only when the records were built, so `error` holds the reason of the step that
// failed and `bytes` stays untouched on failure.
bool DofBytes(const tObject& object, const CDirect3D& engine, std::vector<uint8_t>& bytes, std::string& error) {
    dof::File file;
    return BuildDofFile(object, engine, file, error) && dof::WriteFile(file, bytes, error);
}

namespace {

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Outcome;

constexpr filterkit::Message kCannotWrite{"can not write the specified file.", "", MB_ICONERROR};
constexpr filterkit::Message kCannotOpen{"Error opening file", "Invalid attributes, or access violation",
                                         MB_ICONWARNING};

// The blocks left out, in one message; the others come in.
void ShowNotes(const Call& call, const std::vector<std::string>& notes) {
    if (notes.empty()) return;
    const std::string why = filterkit::JoinedNotes(notes) + ".";
    filterkit::ShowFilterMessage(call.frame, "parts of the specified file were not read.", why.c_str(), MB_ICONWARNING);
}

// Both scene pointers are used without a test, so this must run only when there is a scene.
DWORD ToScene(const Call& call, dof::File& file) {
    AddDofObject(file, ImportedObjectName(call.path), *call.objects, *call.engine);
    return 1;
}

// Gives kGoOn only with out.object set, which FromScene relies on. Any other outcome ends the
// export with that value as its result.
Outcome Prepare(Call& call, ExportedObject& out) {
    if (!call.request || !call.objects || !call.engine)
        return DWORD(filterkit::ShowFilterMessage(call.frame, "Invalid parameters passed to plugin.",
                                                  "Versions mismatch.", MB_ICONERROR));
    if (call.objects->count == 0)
        return DWORD(filterkit::ShowFilterMessage(call.frame, "there is nothing to export.",
                                                  "the scene holds no object.", MB_ICONWARNING));
    // A cancelled choice ends quietly with 0, as does a choice that leaves no shown object.
    if (!filterkit::ChooseObjects(call.request, *call.objects, "Select objects for exporting.")) return 0;
    out.object = filterkit::FirstChosen(*call.objects, filterkit::Chosen::shown);
    return out.object ? kGoOn : Outcome(0);
}

bool FromScene(const Call& call, ExportedObject& out, std::string& error) {
    if (BuildDofFile(*out.object, *call.engine, out.file, error)) return true;
    // The reasons come without a full stop; it is added here because the text is shown as a
    // sentence. Write does the same.
    error += ".";
    return false;
}

bool Write(const Call&, const ExportedObject& out, std::vector<uint8_t>& bytes, std::string& error) {
    if (dof::WriteFile(out.file, bytes, error)) return true;
    error += ".";
    return false;
}

}  // namespace

const filterkit::ImportFormat<dof::File> kImport{
    // Without the scene the file counts as one that cannot be opened.
    .noScene = kCannotOpen,
    .cannotOpen = kCannotOpen,
    .reader = dof::ReadFile,
    .refused = {.what = "can not read the specified file.", .after = ".", .style = MB_ICONERROR},
    .notes = ShowNotes,
    .toScene = ToScene,
};

const filterkit::ExportFormat<ExportedObject> kExport{
    .needs = filterkit::Needs::nothing,
    .prepare = Prepare,
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = kCannotWrite,
    .cannotSave = {"can not open the specified file.", "invalid file attributes or share violation.", MB_ICONERROR},
    .systemReason = true,
    .done = kWritten,
};

// The result is 256 on each path, so it does not tell whether anything was written. Null arguments
// return without a message, the other failures show one.
DWORD WriteToOpenFile(CFile* file, tObject* object, CDirect3D* engine) {
    if (!file || !object || !engine) return kWritten;
    std::vector<uint8_t> bytes;
    std::string error;
    // The object's bytes are complete before the file is touched, so a refused object leaves
    // nothing half written in it.
    if (!DofBytes(*object, *engine, bytes, error)) {
        error += ".";
        filterkit::ShowFilterMessage(nullptr, kCannotWrite.what, error.c_str(), kCannotWrite.style);
        return kWritten;
    }
    // Here the reason is the file's own error text, shown as it comes, without an added full stop.
    if (!file->Write(bytes.data(), bytes.size()))
        filterkit::ShowFilterMessage(nullptr, kCannotWrite.what, file->GetError().c_str(), kCannotWrite.style);
    return kWritten;
}

}  // namespace racersim
