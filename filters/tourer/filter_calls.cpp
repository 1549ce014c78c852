/*
 * Ties the .xo reader and writer to the scene for the filter runner. On import, ToScene receives
 * the parsed object, looks for its two side files and passes on what it found to AddObject. On
 * export, Prepare picks the object, FromScene turns it into records, Write turns those into bytes,
 * and Finish writes the side files. ExportedObject carries the chosen object and its records from
 * step to step.
 */
#include "tourer/filter_calls.h"

#include <QWidget>
#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/choice.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/readfile.h"
#include "platform/prompt.h"
#include "tourer/scene_adapter.h"

namespace tourer {
namespace {

constexpr DWORD kImportedLast = 3;
constexpr DWORD kWritten = 256;
constexpr DWORD kCancelled = 259;

// The file's title up to its last dot.
std::string Title(const std::string& path) {
    const std::string file(GetFileNamePart(path));
    // The last dot counts: "a.b.xo" gives "a.b", and a name without a dot stays whole.
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// "cars/volvoa01.xo" with "_uv.bin" gives "cars/../vertices/volvo01_uv.bin". A bare file name has
// no folder, so its path starts at ".." of the current directory.
std::string SidePath(const std::string& modelPath, const char* suffix) {
    const std::string folder = FilterFileFolder(modelPath);
    return (folder.empty() ? std::string("..") : folder + "/..") + "/vertices/" + xobj::OverlayName(Title(modelPath)) +
           suffix;
}

}  // namespace

std::string OverlayVertexPath(const std::string& modelPath) { return SidePath(modelPath, "_vertex.bin"); }
std::string OverlayUvPath(const std::string& modelPath) { return SidePath(modelPath, "_uv.bin"); }

namespace {

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Outcome;

constexpr filterkit::Message kCannotOpen{"Can't open file", "interlocked or share violation", MB_ICONERROR};

DWORD ToScene(const Call& call, xobj::Object& object) {
    // Missing or short side files leave the overlay out.
    std::vector<uint8_t> vertexFile, uvFile;
    xobj::Overlay overlay;
    // ReadOverlay gets the model's own counts, because AddObject takes one position for each
    // vertex and one UV set for each face.
    const bool hasOverlay =
        ReadWholeFile(OverlayVertexPath(call.path), vertexFile) && ReadWholeFile(OverlayUvPath(call.path), uvFile) &&
        xobj::ReadOverlay(vertexFile, uvFile, object.positions.size(), object.faces.size(), overlay);
    const std::string title = Title(call.path);
    AddObject(object, title, hasOverlay ? &overlay : nullptr, xobj::OverlayName(title), *call.objects, *call.engine);
    return kImportedLast;
}

Outcome Prepare(Call& call, ExportedObject& out) {
    // Without a scene or engine the export ends here, with 256 and no message.
    if (!call.objects || !call.engine) return kWritten;
    tObjectSet& objects = *call.objects;
    if (objects.count == 0) {
        filterkit::ShowFilterMessage(call.frame, "there is nothing to export.", "the scene holds no object.",
                                     MB_ICONWARNING);
        return kWritten;
    }
    objects.UnSelectAll();
    if (!filterkit::ChooseInObjectsDialog(call.request, objects, "Select ONE object in the list to export:"))
        return kCancelled;
    // This keeps a pointer, not a copy. FromScene and Finish read through it later, so the object
    // must stay in place until the export ends.
    out.object = filterkit::FirstChosen(objects);
    // Confirming the dialog with nothing chosen ends with 256 and leaves the file untouched.
    return out.object ? kGoOn : Outcome(kWritten);
}

bool FromScene(const Call& call, ExportedObject& out, std::string& error) {
    if (BuildObject(*out.object, *call.engine, out.file, error)) return true;
    error += ".";
    return false;
}

bool Write(const Call&, const ExportedObject& out, std::vector<uint8_t>& bytes, std::string& error) {
    if (xobj::WriteObject(out.file, bytes, error)) return true;
    error += ".";
    return false;
}

// Side files that cannot be written leave the overlay out.
DWORD Finish(const Call& call, const ExportedObject& out) {
    std::vector<uint8_t> vertexFile, uvFile;
    std::string error;
    xobj::WriteOverlay(BuildOverlay(*out.object, *call.objects), vertexFile, uvFile);
    // The UV file is tried only after the vertex file was written. The error text is dropped,
    // because a failure here does not change the result.
    if (WriteFileAtomically(OverlayVertexPath(call.path), vertexFile, error))
        WriteFileAtomically(OverlayUvPath(call.path), uvFile, error);
    return kWritten;
}

}  // namespace

const filterkit::ImportFormat<xobj::Object> kImport{
    // Without the scene the file counts as one that cannot be opened.
    .noScene = kCannotOpen,
    .cannotOpen = kCannotOpen,
    .reader = xobj::ReadObject,
    .refused = {.what = "can not read the specified file.", .after = ".", .style = MB_ICONERROR},
    .toScene = ToScene,
};

const filterkit::ExportFormat<ExportedObject> kExport{
    .needs = filterkit::Needs::nothing,
    .prepare = Prepare,
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {"can not write the specified file.", "", MB_ICONERROR},
    .cannotSave = {"can not open the specified file.", "invalid file attributes or share violation.", MB_ICONERROR},
    .finish = Finish,
};

}  // namespace tourer
