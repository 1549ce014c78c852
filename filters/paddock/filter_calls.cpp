/*
 * Supplies the steps behind the Formats template: import turns bytes into a model and adds it to
 * the scene, while export chooses an object, builds its model, writes the bytes and tidies the
 * selection. ExportedModel carries the object and its model between the export steps, so
 * ChooseObject has to succeed before ModelFromScene runs. The multiple-export entry skips the
 * dialog and goes straight from object to bytes.
 */
#include "paddock/filter_calls.h"

#include <QWidget>

#include "dravel/file.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/choice.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/text.h"
#include "paddock/mts_reader.h"
#include "paddock/mts_writer.h"
#include "paddock/scene_adapter.h"
#include "platform/prompt.h"

using filterkit::LowerCase;

namespace paddock {
namespace {

constexpr const char* kExtension = ".mts";
constexpr DWORD kExportResult = 0x103;

}  // namespace

// The second step runs only if the first succeeds, so the error comes from whichever step stopped.
bool ModelBytes(mts::Generation g, const tObject& object, const CDirect3D& engine, std::vector<uint8_t>& bytes,
                std::string& error) {
    mts::Model model;
    return BuildExportModel(object, engine, g, model, error) && mts::WriteModel(model, g, bytes, error);
}

mts::ReadResult ReadModelFile(const FilterValues& v, const filterkit::Call& call, std::span<const uint8_t> bytes) {
    mts::ReadResult read = mts::ReadModel(bytes, v.generation);
    // Ordinary refusals go back with their reason; only the wrong generation is reported here. The
    // empty result below has no reason, which silentWithoutReason in kImport turns into silence.
    if (read.kind != mts::ReadKind::wrongGeneration) return read;
    const std::string title(GetFileNamePart(call.path));
    platform::messageBox(call.frame, v.wrongFileText, ("Wrong file - " + title).c_str(), MB_ICONINFORMATION | MB_OK);
    return {};
}

DWORD ModelToScene(const FilterValues& v, const filterkit::Call& call, mts::Model& model) {
    const std::string title(GetFileNamePart(call.path));
    if (!AddImportedModel(model, v.generation, title, *call.objects, *call.engine)) {
        const std::string why = "the model of " + title + " has no faces; it was left out.";
        filterkit::ShowFilterMessage(call.frame, "can not read the specified file.", why.c_str(), MB_ICONHAND);
    }
    return 1;
}

Outcome ChooseObject(const filterkit::Call& call, ExportedModel& out) {
    // Lowercasing lets CAR.MTS pass. The null tests here cover the later export steps, which use
    // both pointers unchecked.
    if (LowerCase(call.path).find(kExtension) == std::string::npos || !call.objects || !call.engine)
        return kExportResult;
    tObjectSet& objects = *call.objects;
    // Cleared first, so that an earlier selection is not taken for the user's choice.
    objects.UnSelectAll();
    if (!filterkit::ChooseInObjectsDialog(call.request, objects, "Select ONE object in the list to export:"))
        return kExportResult;
    out.object = filterkit::FirstChosen(objects);
    // A null object stops here, because ModelFromScene dereferences it.
    return out.object ? filterkit::kGoOn : Outcome(kExportResult);
}

bool ModelFromScene(const FilterValues& v, const filterkit::Call& call, ExportedModel& out, std::string& error) {
    return BuildExportModel(*out.object, *call.engine, v.generation, out.model, error);
}

bool WriteModelBytes(const FilterValues& v, const ExportedModel& out, std::vector<uint8_t>& bytes, std::string& error) {
    return mts::WriteModel(out.model, v.generation, bytes, error);
}

DWORD FinishExport(const FilterValues& v, const filterkit::Call& call) {
    if (v.unselectAfterExport) call.objects->UnSelectAll();
    return kExportResult;
}

DWORD WriteToOpenFile(mts::Generation g, CFile* file, tObject* object, CDirect3D* engine) {
    if (!file || !object || !engine) return 0;
    std::vector<uint8_t> bytes;
    std::string error;
    // The bytes are complete in memory before the shared file is touched, so a refused object
    // leaves no partial data in it.
    if (ModelBytes(g, *object, *engine, bytes, error)) {
        file->Write(bytes.data(), bytes.size());
        return 0;
    }
    // As the single-file export: the object is not written, and why is said.
    const std::string why = std::string(object->name) + ": " + error;
    filterkit::ShowFilterMessage(nullptr, "can not write the specified file.", why.c_str(), MB_ICONHAND);
    return 0;
}

}  // namespace paddock
