// coaster.qlf: imports and exports Ultimate Ride mesh files, and writes one
// file per object for the multiple-file export.
#include <string>
#include <vector>

#include "coaster/ride_model.h"
#include "coaster/ride_reader.h"
#include "coaster/ride_writer.h"
#include "coaster/scene_adapter.h"
#include "dravel/file.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/choice.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "filtercommon/text.h"
#include "platform/prompt.h"
#include "sdk/requests.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT, 1,
                 "Ultimate Ride (*.mx;*.mhx;*.mha;*.jnx;*.jna)|*.mx;*.mhx;*.mha;*.jnx;*.jna|",
                 "mx;*.mhx;*.mha;*.jnx;*.jna")

namespace {

// Multiple-export flags of the one format: the caller opens each file,
// passes one object, lists the objects and hides the ones not chosen.
constexpr DWORD kOpenFile = 0x4, kPerObject = 0x8, kUseSelection = 0x10, kHideOthers = 0x40;
constexpr DWORD kImportDone = 3;  // ends a multi-file import after this file
constexpr DWORD kExportDone = 0x103;

// What the library keeps between calls while it is loaded: the mode of the
// last Export and the scene and request function it was given, which the
// multiple export uses for children and parents.
struct ModuleState {
    bool meshOnly = false;
    tSystemRequest exportRequest = nullptr;
    const tObjectSet* exportObjects = nullptr;
    tSystemRequest importRequest = nullptr;
};
ModuleState gState;

uintptr_t Word(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// The objects the Export command writes: the selected visible ones in set
// order, unselected as they are taken.  In hierarchy mode an object with an
// ancestor among them is left to be written under it.
std::vector<const tObject*> TakeExportRoots(tObjectSet& objects, bool meshOnly, tSystemRequest request) {
    std::vector<tObject*> chosen;
    for (int i = 0; i < objects.count; ++i) {
        tObject& o = objects.objects[i];
        if (!o.Selected() || o.Hidden()) continue;
        o.UnSelect();
        chosen.push_back(&o);
    }
    auto isAncestor = [&](const tObject* child, const tObject* ancestor) {
        return request(SR_HIER_IS_ANCESTOR, Word(&objects), 0, Word(child->name), Word(ancestor->name)) == 1;
    };
    std::vector<const tObject*> roots;
    for (const tObject* o : chosen) {
        bool under = false;
        if (!meshOnly && request)
            for (const tObject* a : chosen)
                if (a != o && isAncestor(o, a) && !isAncestor(a, o)) under = true;
        if (!under) roots.push_back(o);
    }
    return roots;
}

// Says, in one box, which objects without faces the file does not hold as
// objects.
void ShowFaceless(QWidget* frame, const coaster::Written& written) {
    if (written.leftOut.empty() && written.asDummies.empty()) return;
    std::string why;
    if (!written.leftOut.empty()) why = "left out: " + filterkit::QuotedNames(written.leftOut);
    if (!written.asDummies.empty())
        why += (why.empty() ? "" : "; ") + std::string("written as dummies to keep their children: ") +
               filterkit::QuotedNames(written.asDummies);
    filterkit::ShowFilterMessage(frame, "Objects without faces were not written as meshes", why.c_str(),
                                 MB_ICONEXCLAMATION);
}

}  // namespace

namespace {

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Outcome;

// The file's records become the model's nodes; a refusal has a headline of
// its own.
filterkit::ReadResult<ridefile::Model> Read(std::span<const uint8_t> bytes) {
    ridefile::ReadResult read = ridefile::ReadRideFile(bytes);
    if (read.kind == ridefile::ReadKind::notRideFile)
        return filterkit::RefuseWithHeadline<ridefile::Model>("Invalid file signature", "Wrong file");
    filterkit::ReadResult<ridefile::Model> built;
    std::string error = read.error;
    if (!read.ok || !ridefile::BuildRideModel(std::move(read.file), built.file, error))
        return filterkit::RefuseWithHeadline<ridefile::Model>("The file is damaged", error);
    // A file cut short before anything whole gives nothing.
    if (built.file.objects.empty())
        return filterkit::RefuseWithHeadline<ridefile::Model>("The file is damaged",
                                                              filterkit::JoinedNotes(built.file.leftOut));
    built.ok = true;
    built.notes = std::move(read.notes);
    return built;
}

// Levels that ended at a placeholder size: the rest of the file was still read.
void ShowNotes(const Call&, const std::vector<std::string>& notes) {
    for (size_t i = 0; i < notes.size(); ++i)
        filterkit::ShowFilterMessage(nullptr, "coasterData.Chunk.m_nSize == -1", "Invalid file", 0);
}

DWORD ToScene(const Call& call, ridefile::Model& model) {
    tObjectSet* objects = call.objects;
    gState.importRequest = call.request;
    coaster::AddRideModel(model, *objects, *call.engine, [objects](const char* child, const char* parent) {
        if (gState.importRequest) gState.importRequest(SR_HIER_SET_PARENT, Word(objects), 0, Word(child), Word(parent));
    });
    // What was read before the file ended is kept; what was not, said once.
    if (!model.leftOut.empty())
        filterkit::ShowFilterMessage(call.frame, "Damaged parts of the file were left out",
                                     filterkit::JoinedNotes(model.leftOut).c_str(), MB_ICONEXCLAMATION);
    return kImportDone;
}

// What Export writes: the chosen roots' file, in the mode the name asks
// for, and what the writer left out of it.
struct Exported {
    ridefile::File file;
    coaster::Written written;
};

// ".mx" writes one object's mesh, ".mhx" a scene below its root.
Outcome Prepare(Call& call, Exported&) {
    const bool meshOnly = filterkit::EndsWithNoCase(call.path, ".mx");
    if (!meshOnly && !filterkit::EndsWithNoCase(call.path, "mhx"))
        return DWORD(filterkit::ShowFilterMessage(
            call.frame, "Unsupported export format. \".mx\" and \".mhx\" are the only supported.",
            "Wrong file extenstion", MB_ICONHAND));
    if (!call.objects || !call.engine) return 0;
    gState.meshOnly = meshOnly;
    gState.exportRequest = call.request;
    gState.exportObjects = call.objects;
    if (call.request) {
        const char* prompt =
            gState.meshOnly ? "Select ONE object for exporting." : "Select root of scene for exporting.";
        // A cancelled choice leaves the file as it was.
        if (!filterkit::ChooseObjects(call.request, *call.objects, prompt)) return 0;
    }
    return kGoOn;
}

// No root chosen, or none with faces: nothing is written, and an older
// file stays as it was.
bool FromScene(const Call& call, Exported& out, std::string& error) {
    const coaster::ExportSettings settings{gState.meshOnly, call.objects, call.request};
    const std::vector<const tObject*> roots = TakeExportRoots(*call.objects, gState.meshOnly, call.request);
    if (roots.empty()) return filterkit::Fail(error, "no visible object is selected for exporting");
    return coaster::BuildRideFile(roots, *call.engine, settings, out.file, out.written, error);
}

bool Write(const Call&, const Exported& out, std::vector<uint8_t>& bytes, std::string& error) {
    return ridefile::WriteRideFile(out.file, bytes, error);
}

DWORD Finish(const Call& call, const Exported& out) {
    ShowFaceless(call.frame, out.written);
    return kExportDone;
}

const filterkit::ImportFormat<ridefile::Model> kImport{
    .cannotOpen = {"Can't open file", "Sharing violation", MB_ICONHAND},
    .reader = Read,
    .refused = {.readerWhat = true, .style = MB_ICONHAND},
    .notes = ShowNotes,
    .toScene = ToScene,
};

const filterkit::ExportFormat<Exported> kExport{
    .needs = filterkit::Needs::nothing,
    .prepare = Prepare,
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {"Can't write file", "", MB_ICONHAND},
    .cannotSave = {"Can't open file", "Sharing violation", MB_ICONHAND},
    .systemReason = true,
    .finish = Finish,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)

// ---- multiple-file export ----

QL_EXPORT DWORD MultipleExportInfo(DWORD i) {
    return i == 0 ? kOpenFile | kPerObject | kUseSelection | kHideOthers : 0;
}
QL_EXPORT const char* MultipleExportTitle(DWORD i) { return i == 0 ? "Ultimate Ride" : nullptr; }
QL_EXPORT const char* MultipleExportHint(DWORD) { return "Select object(s) for exporting."; }

// One object's file under a fresh header, in the mode of the last Export of
// this loading (hierarchy before any).  Children are looked up only with the
// request function that Export was given; without one the node is written
// without them.
QL_EXPORT DWORD MultipleExportUltimateRide(CFile* file, tObject* object, CDirect3D* engine) {
    if (!file || !object || !engine) return 0;
    const coaster::ExportSettings settings{gState.meshOnly, gState.exportObjects, gState.exportRequest};
    ridefile::File ride;
    coaster::Written written;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!coaster::BuildRideFile({object}, *engine, settings, ride, written, error) ||
        !ridefile::WriteRideFile(ride, bytes, error)) {
        filterkit::ShowFilterMessage(nullptr, "Can't write file", error.c_str(), MB_ICONHAND);
        return 0;
    }
    if (!file->Write(bytes.data(), bytes.size()))
        filterkit::ShowFilterMessage(nullptr, "Can't write file", file->GetError().c_str(), MB_ICONHAND);
    else
        ShowFaceless(nullptr, written);
    return 0;
}
