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
#include "filtercommon/write_failure.h"
#include "filtercommon/probe.h"
#include "liberty/colfile.h"
#include "liberty/mode_dialog.h"
#include "liberty/rwstream_reader.h"
#include "liberty/rwstream_writer.h"
#include "liberty/scene_export.h"
#include "liberty/scene_import.h"
#include "platform/prompt.h"
#include "sdk/requests.h"
#include "filtercommon/readfile.h"

QL_FILTER_PROBES(0x106E107A, SUP_IMPORT | SUP_EXPORT | SUP_MISCFLAGS, 1,
                 "Grand Theft Auto (*.dff; *.col)|*.dff;*.col|", "dff;*.col;*.dfb")

namespace {

constexpr DWORD kExportDone = 3;
constexpr DWORD ME_PER_ROOT = 0x400;
constexpr const char* kCannotOpen = "can not open the specified file.";
constexpr const char* kCannotRead = "can not read the specified file.";
constexpr const char* kShareViolation = "invalid file attributes or share violation.";

// The mode of the next export: set by each export's dialog and by each
// model imported; the multiple-file export uses it as it stands.
rwstream::Mode gExportMode = rwstream::Mode::Gta3;

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

bool EndsWith(const std::string& text, const char* end) {
    const std::string e = end;
    return text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
}

// Textures of a model are looked for in the folder named after it, beside it.
void AddModelTexturePath(CDirect3D& engine, const std::string& path) {
    const std::string folder(RemoveExtension(path));
    if (!folder.empty()) engine.materials.textures.AddPath(folder.c_str());
}

// The stream's bytes for the set; false after the message.
bool BuildStream(QWidget* frame, const tObjectSet& objects, const CDirect3D& engine, tSystemRequest request,
                 std::vector<uint8_t>& bytes) {
    rwstream::Clump clump;
    std::string error;
    if (liberty::BuildExportClump(objects, engine, request, gExportMode, clump, error) &&
        rwstream::WriteModelStream(clump, bytes, error))
        return true;
    ShowFilterError(frame, "Can not write the specified file.", error.c_str(), MB_ICONHAND);
    return false;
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

QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest request, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return DWORD(ShowFilterError(frame, kCannotOpen, kShareViolation, MB_ICONHAND));
    if (!objects || !engine) return 0;
    const std::string lower = Lower(path);
    if (EndsWith(lower, ".dff")) {
        rwstream::ReadResult read = rwstream::ReadModelStream(bytes);
        if (!read.ok) return DWORD(ShowFilterError(frame, kCannotRead, read.error.c_str(), MB_ICONHAND));
        gExportMode = read.clump.mode;
        AddModelTexturePath(*engine, path);
        liberty::AddImportedClump(read.clump, *objects, *engine, request);
        return 1;
    }
    if (EndsWith(lower, ".col")) {
        colfile::ReadResult read = colfile::ReadCollisionFile(bytes);
        if (!read.ok) return DWORD(ShowFilterError(frame, kCannotRead, read.error.c_str(), MB_ICONHAND));
        AddModelTexturePath(*engine, path);
        liberty::AddCollisionModels(read.models, *objects);
        if (read.unknownFloodIn) platform::messageBox(frame, "Unknwon flood-in type", FILTER_MESSAGE_CAPTION, MB_OK);
        return 1;
    }
    if (EndsWith(lower, ".dfb")) return 1;  // holds nothing this filter reads
    return DWORD(ShowFilterError(frame, kCannotRead, "the file's extension is none of this filter's.", MB_ICONHAND));
}

// The name's own suffix, in any case, picks what is written: ".dff" the
// model, ".col" a message that collision files are not written; any other
// name (".dfb" too) gets a message and 0 before the mode is asked.
QL_EXPORT DWORD Export(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest request, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    const std::string lower = Lower(path);
    const bool model = EndsWith(lower, ".dff"), collision = EndsWith(lower, ".col");
    if (!model && !collision)
        return DWORD(ShowFilterError(frame, "Can not write the specified file.",
                                     "models are written only to names that end in \".dff\".", MB_ICONHAND));
    rwstream::Mode mode = gExportMode;
    if (!liberty::AskExportMode(frame, request, mode)) return kExportDone;
    gExportMode = mode;
    if (collision)
        return DWORD(ShowFilterError(frame, "Can't export COL file.", "Export is unavailable or not supported yet.",
                                     MB_ICONASTERISK));
    if (!objects || !engine) return kExportDone;
    std::vector<uint8_t> bytes;
    if (!BuildStream(frame, *objects, *engine, request, bytes)) return 0;
    // The old file stays whole until the new one is completely on disk.
    std::string error;
    if (!WriteFileAtomically(path, bytes, error))
        return DWORD(ShowFilterError(frame, "Can not open the specified file.",
                                     WriteFailureReason(kShareViolation, error).c_str(), MB_ICONHAND));
    return kExportDone;
}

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
        const bool below = request && request(SR_HIER_IS_ANCESTOR, reinterpret_cast<uintptr_t>(objects), 0,
                                              reinterpret_cast<uintptr_t>(o.name),
                                              reinterpret_cast<uintptr_t>(root)) != 0;
        if (!below && std::string(o.name) != root) continue;
        tObject copy(o);
        SetIdentityMatrix(copy.matrix);
        working.AddObjectMove(std::move(copy));
    }
    rwstream::Clump clump;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!liberty::BuildExportClump(working, *engine, request, gExportMode, clump, error) ||
        !rwstream::WriteModelStream(clump, bytes, error))
        return kExportDone;
    WriteFileAtomically(file, bytes, error);
    return kExportDone;
}
