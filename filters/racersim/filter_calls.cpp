#include "racersim/filter_calls.h"

#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "platform/prompt.h"
#include "racersim/dof_reader.h"
#include "racersim/dof_writer.h"
#include "racersim/scene_adapter.h"
#include "sdk/requests.h"

namespace racersim {
namespace {

constexpr DWORD kWritten = 256;

bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
    CDiskFile file;
    if (!file.Open(path, CDiskFile::modeRead)) return false;
    const uint64_t length = file.GetLength();
    if (length > uint64_t(SIZE_MAX)) return false;
    bytes.resize(size_t(length));
    return file.Read(bytes.data(), bytes.size()) == bytes.size();
}

const tObject* FirstChosen(const tObjectSet& objects) {
    for (int i = 0; i < objects.count; ++i)
        if (objects.objects[i].Selected() && !objects.objects[i].Hidden()) return &objects.objects[i];
    return nullptr;
}

}  // namespace

bool DofBytes(const tObject& object, const CDirect3D& engine, std::vector<uint8_t>& bytes, std::string& error) {
    dof::File file;
    return BuildDofFile(object, engine, file, error) && dof::WriteFile(file, bytes, error);
}

DWORD ImportFile(const char* pathArg, QWidget* frame, tObjectSet* objects, CDirect3D* engine) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    if (!objects || !engine || !ReadAll(path, bytes))
        return DWORD(ShowFilterError(frame, "Error opening file", "Invalid attributes, or access violation",
                                     MB_ICONWARNING));
    const dof::ReadResult read = dof::ReadFile(bytes);
    if (!read.ok) {
        const std::string why = read.error + ".";
        return DWORD(ShowFilterError(frame, "can not read the specified file.", why.c_str(), MB_ICONERROR));
    }
    AddDofObject(read.file, ImportedObjectName(path), *objects, *engine);
    return 1;
}

DWORD ExportFile(const char* pathArg, QWidget* frame, tObjectSet* objects, CDirect3D* engine, tSystemRequest request) {
    const std::string path = CopyFilterPath(pathArg);
    if (!request || !objects || !engine)
        return DWORD(ShowFilterError(frame, "Invalid parameters passed to plugin.", "Versions mismatch.", MB_ICONERROR));
    if (request(SR_SELECT_OBJECTS, uintptr_t(objects), uintptr_t("Select objects for exporting."), 0, 0) == IDCANCEL)
        return 0;
    const tObject* object = FirstChosen(*objects);
    if (!object) return 0;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!DofBytes(*object, *engine, bytes, error)) {
        const std::string why = error + ".";
        return DWORD(ShowFilterError(frame, "can not write the specified file.", why.c_str(), MB_ICONERROR));
    }
    // The old file stays whole until the new one is completely on disk.
    if (!WriteFileAtomically(path, bytes, error))
        return DWORD(ShowFilterError(frame, "can not open the specified file.",
                                     "invalid file attributes or share violation.", MB_ICONERROR));
    return kWritten;
}

DWORD WriteToOpenFile(CFile* file, tObject* object, CDirect3D* engine) {
    if (!file || !object || !engine) return kWritten;
    std::vector<uint8_t> bytes;
    std::string error;
    if (DofBytes(*object, *engine, bytes, error)) file->Write(bytes.data(), bytes.size());
    return kWritten;
}

}  // namespace racersim
