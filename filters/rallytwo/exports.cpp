// rallytwo.qlf: imports and exports Colin McRae Rally 2 car models (.c3d)
// with their companion files (.cin), and carries the "C3D Faces Settings"
// float bar.
#include <optional>
#include <string>
#include <vector>

#include "common/floatbar.h"
#include "common/floatbar_exports.h"
#include "dravel/atomic_file.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "filtercommon/text.h"
#include "platform/prompt.h"
#include "rallytwo/c3d_reader.h"
#include "rallytwo/c3d_writer.h"
#include "rallytwo/cin.h"
#include "rallytwo/faces_bar.h"
#include "rallytwo/gzip_file.h"
#include "rallytwo/markers.h"
#include "rallytwo/scene_adapter.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT | SUP_TOOLS, 0, "Colin McRae Rally 2 (*.c3d)|*.c3d|", "c3d")

namespace {

constexpr const char* kCannotOpen = "can not open the specified file.";
constexpr const char* kShareViolation = "invalid file attributes or share violation.";
constexpr const char* kProcName = "C3D Faces Settings";
constexpr const char* kProcComment =
    "Colin McRay Rally 2 cusrom setings for the faces. Select faces to apply this tool\n";
constexpr const char* kMenuFolder = "&Plugins";

// The game's name for a model's companion file: the first three characters
// of the model's file name and ".cin" (abcden.c3d -> abc.cin); a name with
// fewer than three characters before its first dot gives its name without
// the extension and ".cin" (xy.c3d -> xy.cin).
std::string CompanionName(const std::string& fileName) {
    const size_t dot = fileName.find('.');
    const size_t stem = dot == std::string::npos ? fileName.size() : dot;
    return (stem >= 3 ? fileName.substr(0, 3) : std::string(RemoveExtension(fileName))) + ".cin";
}

// The companion file beside the model, its name in any case: the game's
// name first, then the model's name with the extension ".cin".
std::optional<std::string> FindCompanion(const std::string& path) {
    const std::string folder(GetFolderPart(path));
    const std::string fileName(GetFileNamePart(path));
    if (std::optional<std::string> found = FindFileNoCase(folder, CompanionName(fileName))) return found;
    return FindFileNoCase(folder, GetFileNamePart(ReplaceExtension(fileName, "cin")));
}

void ReadCompanion(QWidget* frame, const std::string& path, tObjectSet& objects, CDirect3D& engine,
                   const std::string& parent, tSystemRequest request) {
    std::vector<uint8_t> image;
    std::string error;
    const std::optional<std::string> companion = FindCompanion(path);
    if (!companion || rallytwo::ReadGzipFile(*companion, image, error) == rallytwo::GzipRead::CannotOpen) {
        filterkit::ShowFilterMessage(frame, "can not open an according CIN file.", "file is missing.",
                                     MB_ICONINFORMATION);
        return;
    }
    cin::ReadResult read;
    if (error.empty()) read = cin::ReadImage(image);
    if (!error.empty() || !read.ok) {
        const std::string why = error.empty() ? read.error : error;
        filterkit::ShowFilterMessage(frame, "can not read the according CIN file.", why.c_str(), MB_ICONINFORMATION);
        return;
    }
    rallytwo::AddCinMarkers(read.file, objects, engine, parent, request);
}

bool WriteCompressed(const std::string& path, const std::vector<uint8_t>& image, std::string& error) {
    std::vector<uint8_t> packed;
    if (!rallytwo::GzipBytes(image, packed)) {
        error = "the model could not be compressed";
        return false;
    }
    return WriteFileAtomically(path, packed, error);
}

// The companion file goes beside models whose lower-cased file name has an
// 'n' as its sixth character, named from the lower-cased name; a companion
// that cannot be written, or whose name is the model's own, is left out.
void WriteCompanion(const std::string& path, const tObjectSet& objects) {
    const std::string name = filterkit::LowerCase(GetFileNamePart(path));
    if (name.size() < 6 || name[5] != 'n') return;
    const std::string companion = CompanionName(name);
    if (EqualsNoCase(companion, GetFileNamePart(path))) return;
    std::vector<uint8_t> image;
    std::string error;
    if (cin::WriteImage(rallytwo::BuildCinFile(objects), image, error))
        WriteCompressed(JoinPath(GetFolderPart(path), companion), image, error);
}

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Outcome;

// What Import reads: the model, or why the file is no model.
struct Imported {
    std::string error;
    c3d::Model file;
};

// The file goes through zlib's own reading, before the wait cursor, and its
// model is read as the content inflates: a content that cannot be a model
// stops the inflating there.  The runner's read of the file's bytes finds it
// there.
Outcome Open(Call& call, Imported& file) {
    rallytwo::GzipFileReader source;
    if (!source.Open(call.path))
        return DWORD(filterkit::ShowFilterMessage(call.frame, kCannotOpen, kShareViolation, MB_ICONHAND,
                                                  filterkit::BoxAnswer::zeroForOk));
    c3d::ReadResult read = c3d::ReadImage([&](std::span<uint8_t> into) { return source.Read(into); });
    if (!source.Failed(file.error) && !read.ok) file.error = read.error;
    if (file.error.empty()) file.file = std::move(read.file);
    return kGoOn;
}

// The model `Open` read is handed on; a content that is no model is refused
// naming the file.
c3d::ReadResult Read(const Call& call, Imported& opened, std::span<const uint8_t>) {
    if (!opened.error.empty())
        return filterkit::Refuse<c3d::Model>(std::string(GetFileNamePart(call.path)) + ": " + opened.error);
    c3d::ReadResult read;
    read.ok = true;
    read.file = std::move(opened.file);
    return read;
}

DWORD ToScene(const Call& call, Imported& file) {
    const std::string fileName(GetFileNamePart(call.path));
    std::vector<std::string> leftOut;
    const std::string parent =
        rallytwo::AddImportedModel(file.file, fileName, *call.objects, *call.engine, call.request, leftOut);
    if (!leftOut.empty())
        filterkit::ShowFilterMessage(call.frame, "Meshes without faces were left out",
                                     filterkit::JoinedNotes(leftOut).c_str(), MB_ICONEXCLAMATION);
    ReadCompanion(call.frame, call.path, *call.objects, *call.engine, parent, call.request);
    return 1;
}

// What Export writes: the scene's model, then its image compressed.
struct Written {
    c3d::Model model;
    std::vector<std::string> notes;  // what its import will not bring back
};

bool FromScene(const Call& call, Written& out, std::string& error) {
    return rallytwo::BuildExportModel(*call.objects, *call.engine, call.request, out.model, out.notes, error);
}

bool Write(const Call&, const Written& out, std::vector<uint8_t>& bytes, std::string& error) {
    std::vector<uint8_t> image;
    if (!c3d::WriteImage(out.model, image, error)) return false;
    if (!rallytwo::GzipBytes(image, bytes)) {
        error = "the model could not be compressed";
        return false;
    }
    return true;
}

// The objects the model does not hold end up disabled (once the model is
// written: an export that fails leaves the scene as it was).
DWORD Finish(const Call& call, const Written& out) {
    rallytwo::DisableObjectsNotExported(*call.objects);
    WriteCompanion(call.path, *call.objects);
    if (!out.notes.empty())
        filterkit::ShowFilterMessage(call.frame, "Parts without faces were written as empty meshes",
                                     filterkit::JoinedNotes(out.notes).c_str(), MB_ICONEXCLAMATION);
    return 1;
}

constexpr filterkit::Message kCannotOpenMessage{kCannotOpen, kShareViolation, MB_ICONHAND};

const filterkit::ImportFormat<Imported, c3d::ReadResult> kImport{
    .answer = filterkit::BoxAnswer::zeroForOk,
    .wait = filterkit::Wait::overWork,
    .noScene = kCannotOpenMessage,
    .begin = Open,
    .cannotOpen = kCannotOpenMessage,
    .callReader = Read,
    .refused = {.what = kCannotOpen, .style = MB_ICONHAND},
    .toScene = ToScene,
};

// The old file stays whole until the new one is completely on disk.
const filterkit::ExportFormat<Written> kExport{
    .answer = filterkit::BoxAnswer::zeroForOk,
    .wait = filterkit::Wait::overWork,
    .noScene = kCannotOpenMessage,
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {"can not write the specified file.", "", MB_ICONHAND},
    .cannotSave = kCannotOpenMessage,
    .systemReason = true,
    .finish = Finish,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)

// The float bar "C3D Faces Settings".
namespace rallytwo::bar {

toolcommon::tSingleBar<CFacesSettingsBar>& Holder() {
    static toolcommon::tSingleBar<CFacesSettingsBar> bar;
    return bar;
}

DWORD LoadBar(DWORD index, QWidget** out, QWidget* frame, QLModule module) {
    return Holder().Load(index, out, frame, module, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
}
DWORD SceneChanged(tProcParams*) {
    if (CFacesSettingsBar* bar = Holder().Get()) bar->OnSceneChanged();
    return 0;
}
DWORD LevelChanged(tProcParams*) {
    if (CFacesSettingsBar* bar = Holder().Get()) bar->OnLevelChanged();
    return 0;
}
DWORD MiscChanged(tProcParams*) {
    if (CFacesSettingsBar* bar = Holder().Get()) bar->OnMiscChanged();
    return 0;
}

}  // namespace rallytwo::bar

QL_FLOATBAR_ENTRIES(rallytwo::bar, C3DFacesSettings, kProcName, kMenuFolder, kProcComment, Activate(SceneChanged),
                    OnSceneChanged(SceneChanged), OnLevelChanged(LevelChanged), OnMiscChanged(MiscChanged))
QL_EXPORT const char* GetProgrammingProcName(DWORD index) { return GetProcName(index); }
