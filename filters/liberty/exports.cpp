// liberty.qlf: imports Grand Theft Auto models (.dff) and collision files
// (.col), exports models in the GTA3 or Vice City layout, and writes one
// model per hierarchy root for the multiple-file export.
#include <QWidget>
#include <string>
#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "liberty/colfile.h"
#include "liberty/mode_dialog.h"
#include "liberty/rwstream_reader.h"
#include "liberty/rwstream_writer.h"
#include "liberty/scene_export.h"
#include "liberty/scene_import.h"
#include "platform/prompt.h"
#include "sdk/requests.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT | SUP_MISCFLAGS, 1, "Grand Theft Auto (*.dff; *.col)|*.dff;*.col|",
                 "dff;*.col;*.dfb")

namespace {

constexpr DWORD kExportDone = 3;
constexpr DWORD ME_PER_ROOT = 0x400;
constexpr const char* kCannotOpen = "can not open the specified file.";
constexpr const char* kCannotRead = "can not read the specified file.";
constexpr const char* kShareViolation = "invalid file attributes or share violation.";

// The mode of the next export: set by each export's dialog and by each
// model imported; the multiple-file export uses it as it stands.
rwstream::Mode gExportMode = rwstream::Mode::Gta3;

// Textures of a model are looked for in the folder named after it, beside it.
void AddModelTexturePath(CDirect3D& engine, const std::string& path) {
    const std::string folder(RemoveExtension(path));
    if (!folder.empty()) engine.materials.textures.AddPath(folder.c_str());
}

// "<root>.dff", the root's "_l0" or "_L0" and what follows replaced; one
// name in the current folder.
std::string MultipleExportFileName(const std::string& root) {
    std::string name = root;
    size_t at = name.find("_l0");
    if (at == std::string::npos) at = name.find("_L0");
    if (at != std::string::npos) name.resize(at);
    auto safe = SanitizePathComponent(name + ".dff");
    return safe ? *safe : std::string();
}

}  // namespace

QL_EXPORT const char* MiscellaneousFlagsMeaning(DWORD j) {
    return j == 0 ? "Grand Theft Auto DFF filter\n\n\n\n\n\n\n\n\nDummy object\nNameless geometry\n\n\n" : nullptr;
}

namespace {

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Outcome;

// What an accepted file lost, in one message naming the file.
void ShowLeftOut(const Call& call, std::vector<std::string> notes, const std::vector<std::string>& more) {
    notes.insert(notes.end(), more.begin(), more.end());
    if (notes.empty()) return;
    const std::string what = "parts of " + std::string(GetFileNamePart(call.path)) + " were left out.";
    filterkit::ShowFilterMessage(call.frame, what.c_str(), filterkit::JoinedNotes(notes).c_str(), MB_ICONEXCLAMATION);
}

// Which objects without faces the model does not hold as geometries, in
// one message.
void ShowFaceless(QWidget* frame, const liberty::Faceless& faceless) {
    if (faceless.leftOut.empty() && faceless.asDummies.empty()) return;
    std::string why;
    if (!faceless.leftOut.empty()) why = "left out: " + filterkit::QuotedNames(faceless.leftOut);
    if (!faceless.asDummies.empty())
        why += (why.empty() ? "" : "; ") + std::string("written as dummies to keep the frames below them: ") +
               filterkit::QuotedNames(faceless.asDummies);
    filterkit::ShowFilterMessage(frame, "objects without faces were not written as geometries.", (why + ".").c_str(),
                                 MB_ICONEXCLAMATION);
}

// What Export writes, and the objects without faces it does not write as
// geometries.
struct Exported {
    rwstream::Clump clump;
    liberty::Faceless faceless;
};

// The file's own suffix, in any case, picks what the bytes hold.
DWORD ToScene(const Call& call, filterkit::FileBytes& bytes) {
    switch (filterkit::ExtensionIndex(call.path, {".dff", ".col", ".dfb"})) {
        case 0: {
            rwstream::ReadResult read = rwstream::ReadModelStream(bytes);
            // A clump without frames and geometries would add nothing: it is refused as well.
            if (read.ok && read.file.frames.empty() && read.file.geometries.empty()) {
                read.ok = false;
                read.error = std::string(GetFileNamePart(call.path)) + " holds no frame and no geometry";
                read.error += read.notes.empty() ? "." : " (" + filterkit::JoinedNotes(read.notes) + ").";
            }
            if (!read.ok)
                return DWORD(filterkit::ShowFilterMessage(call.frame, kCannotRead, read.error.c_str(), MB_ICONHAND));
            gExportMode = read.file.mode;
            AddModelTexturePath(*call.engine, call.path);
            ShowLeftOut(call, read.notes,
                        liberty::AddImportedClump(read.file, *call.objects, *call.engine, call.request));
            return 1;
        }
        case 1: {
            colfile::ReadResult read = colfile::ReadCollisionFile(bytes);
            if (!read.ok)
                return DWORD(filterkit::ShowFilterMessage(call.frame, kCannotRead, read.error.c_str(), MB_ICONHAND));
            const int before = call.objects->count;
            std::vector<std::string> leftOut = liberty::AddCollisionModels(read.file, *call.objects);
            const bool floodIn = read.kind == colfile::ReadKind::unknownFloodIn;
            // Nothing came in, and the file lost what it held: a refusal.
            if (call.objects->count == before && !floodIn && !(read.notes.empty() && leftOut.empty())) {
                read.notes.insert(read.notes.end(), leftOut.begin(), leftOut.end());
                const std::string why = filterkit::JoinedNotes(read.notes) + ".";
                return DWORD(filterkit::ShowFilterMessage(call.frame, kCannotRead, why.c_str(), MB_ICONHAND));
            }
            AddModelTexturePath(*call.engine, call.path);
            if (floodIn) {
                // The flood-in stop and what else was left out, in its one box.
                std::string text = "Unknwon flood-in type";
                if (!leftOut.empty()) text += "\n" + filterkit::JoinedNotes(leftOut);
                platform::messageBox(call.frame, text.c_str(), FILTER_MESSAGE_CAPTION, MB_OK);
            } else {
                ShowLeftOut(call, read.notes, leftOut);
            }
            return 1;
        }
        case 2: return 1;  // holds nothing this filter reads
        default:
            return DWORD(filterkit::ShowFilterMessage(call.frame, kCannotRead,
                                                      "the file's extension is none of this filter's.", MB_ICONHAND));
    }
}

// The name's own suffix, in any case, picks what is written: ".dff" the
// model, ".col" a message that collision files are not written; any other
// name (".dfb" too) gets a message and 0 before the mode is asked.
Outcome Prepare(Call& call, Exported&) {
    const int kind = filterkit::ExtensionIndex(call.path, {".dff", ".col"});
    if (kind < 0)
        return DWORD(filterkit::ShowFilterMessage(call.frame, "Can not write the specified file.",
                                                  "models are written only to names that end in \".dff\".",
                                                  MB_ICONHAND));
    rwstream::Mode mode = gExportMode;
    if (!liberty::AskExportMode(call.frame, call.request, mode)) return kExportDone;
    gExportMode = mode;
    if (kind == 1)
        return DWORD(filterkit::ShowFilterMessage(call.frame, "Can't export COL file.",
                                                  "Export is unavailable or not supported yet.", MB_ICONASTERISK));
    if (!call.objects || !call.engine) return kExportDone;
    return kGoOn;
}

bool FromScene(const Call& call, Exported& out, std::string& error) {
    return liberty::BuildExportClump(*call.objects, *call.engine, call.request, gExportMode, out.clump, out.faceless,
                                     error);
}

bool Write(const Call&, const Exported& out, std::vector<uint8_t>& bytes, std::string& error) {
    return rwstream::WriteModelStream(out.clump, bytes, error);
}

DWORD Finish(const Call& call, const Exported& out) {
    ShowFaceless(call.frame, out.faceless);
    return kExportDone;
}

const filterkit::ImportFormat<filterkit::FileBytes> kImport{
    .cannotOpen = {kCannotOpen, kShareViolation, MB_ICONHAND},
    .toScene = ToScene,
};

const filterkit::ExportFormat<Exported> kExport{
    .needs = filterkit::Needs::nothing,
    .prepare = Prepare,
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {"Can not write the specified file.", "", MB_ICONHAND},
    .cannotSave = {"Can not open the specified file.", kShareViolation, MB_ICONHAND},
    .systemReason = true,
    .finish = Finish,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)

// ---- multiple-file export: one model per chosen hierarchy root ----

QL_EXPORT DWORD MultipleExportInfo(DWORD i) { return i == 0 ? ME_PER_ROOT : 0; }
QL_EXPORT const char* MultipleExportTitle(DWORD i) { return i == 0 ? "Grand Theft Auto 3 DFF" : nullptr; }
QL_EXPORT const char* MultipleExportHint(DWORD) { return "Select root-node(s) for exporting"; }

// The root and every object below it, as copies at the scene's positions
// with the matrix of a new object, written to "<root>.dff" in the current
// folder.  Nothing is written, and nothing shown, when the file can't be.
QL_EXPORT DWORD MultipleExportGrandTheftAuto3DFF(const char* root, tObjectSet* objects, CDirect3D* engine) {
    if (!root || !objects || !engine) return kExportDone;
    const std::string file = MultipleExportFileName(root);
    if (file.empty()) return kExportDone;
    tSystemRequest request = CurrentState.params.systemRequest;
    tObjectSet working;
    for (int i = 0; i < objects->count; ++i) {
        const tObject& o = objects->objects[i];
        const bool below =
            request && request(SR_HIER_IS_ANCESTOR, reinterpret_cast<uintptr_t>(objects), 0,
                               reinterpret_cast<uintptr_t>(o.name), reinterpret_cast<uintptr_t>(root)) != 0;
        if (!below && std::string(o.name) != root) continue;
        tObject copy(o);
        SetIdentityMatrix(copy.matrix);
        working.AddObjectMove(std::move(copy));
    }
    rwstream::Clump clump;
    liberty::Faceless faceless;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!liberty::BuildExportClump(working, *engine, request, gExportMode, clump, faceless, error) ||
        !rwstream::WriteModelStream(clump, bytes, error))
        return kExportDone;
    if (WriteFileAtomically(file, bytes, error)) ShowFaceless(nullptr, faceless);
    return kExportDone;
}
