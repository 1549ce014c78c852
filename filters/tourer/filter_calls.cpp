#include "tourer/filter_calls.h"

#include <QWidget>
#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "platform/prompt.h"
#include "sdk/navigation.h"
#include "sdk/requests.h"
#include "tourer/scene_adapter.h"

namespace tourer {
namespace {

constexpr DWORD kImportedLast = 3;
constexpr DWORD kWritten = 256;
constexpr DWORD kCancelled = 259;

bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
    CDiskFile file;
    if (!file.Open(path, CDiskFile::modeRead)) return false;
    const uint64_t length = file.GetLength();
    if (length > uint64_t(SIZE_MAX)) return false;
    bytes.resize(size_t(length));
    return file.Read(bytes.data(), bytes.size()) == bytes.size();
}

// The file's title up to its last dot.
std::string Title(const std::string& path) {
    const std::string file(GetFileNamePart(path));
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string SidePath(const std::string& modelPath, const char* suffix) {
    const std::string folder = FilterFileFolder(modelPath);
    return (folder.empty() ? std::string("..") : folder + "/..") + "/vertices/" + xobj::OverlayName(Title(modelPath)) +
           suffix;
}

const tObject* FirstSelected(const tObjectSet& objects) {
    for (int i = 0; i < objects.count; ++i)
        if (objects.objects[i].Selected()) return &objects.objects[i];
    return nullptr;
}

}  // namespace

std::string OverlayVertexPath(const std::string& modelPath) { return SidePath(modelPath, "_vertex.bin"); }
std::string OverlayUvPath(const std::string& modelPath) { return SidePath(modelPath, "_uv.bin"); }

DWORD ImportFile(const char* pathArg, QWidget* frame, tObjectSet* objects, CDirect3D* engine) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    if (!objects || !engine || !ReadAll(path, bytes))
        return DWORD(ShowFilterError(frame, "Can't open file", "interlocked or share violation", MB_ICONERROR));
    const xobj::ReadResult read = xobj::ReadObject(bytes);
    if (!read.ok) {
        const std::string why = read.error + ".";
        return DWORD(ShowFilterError(frame, "can not read the specified file.", why.c_str(), MB_ICONERROR));
    }
    // Missing or short side files leave the overlay out.
    std::vector<uint8_t> vertexFile, uvFile;
    xobj::Overlay overlay;
    const bool hasOverlay = ReadAll(OverlayVertexPath(path), vertexFile) && ReadAll(OverlayUvPath(path), uvFile) &&
                            xobj::ReadOverlay(vertexFile, uvFile, read.object.positions.size(),
                                              read.object.faces.size(), overlay);
    const std::string title = Title(path);
    AddObject(read.object, title, hasOverlay ? &overlay : nullptr, xobj::OverlayName(title), *objects, *engine);
    return kImportedLast;
}

DWORD ExportFile(const char* pathArg, QWidget* frame, tObjectSet* objects, CDirect3D* engine, tSystemRequest request) {
    const std::string path = CopyFilterPath(pathArg);
    if (!objects || !engine) return kWritten;
    objects->UnSelectAll();
    tObjectsDialogRecord record{"Export", NAV_SELECT, LF_ALL, LF_SELECTED};
    if (request && request(SR_OBJECTS_DIALOG, uintptr_t(objects), uintptr_t("Select ONE object in the list to export:"),
                           uintptr_t(&record), 0) == IDCANCEL)
        return kCancelled;
    const tObject* object = FirstSelected(*objects);
    if (!object) return kWritten;
    xobj::Object file;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!BuildObject(*object, *engine, file, error) || !xobj::WriteObject(file, bytes, error)) {
        const std::string why = error + ".";
        return DWORD(ShowFilterError(frame, "can not write the specified file.", why.c_str(), MB_ICONERROR));
    }
    if (!WriteFileAtomically(path, bytes, error))
        return DWORD(ShowFilterError(frame, "can not open the specified file.",
                                     "invalid file attributes or share violation.", MB_ICONERROR));
    // Side files that cannot be written leave the overlay out.
    std::vector<uint8_t> vertexFile, uvFile;
    xobj::WriteOverlay(BuildOverlay(*object, *objects), vertexFile, uvFile);
    if (WriteFileAtomically(OverlayVertexPath(path), vertexFile, error))
        WriteFileAtomically(OverlayUvPath(path), uvFile, error);
    return kWritten;
}

}  // namespace tourer
