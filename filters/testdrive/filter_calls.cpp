#include "testdrive/filter_calls.h"

#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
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

bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
    CDiskFile file;
    if (!file.Open(path, CDiskFile::modeRead)) return false;
    const uint64_t length = file.GetLength();
    if (length > uint64_t(SIZE_MAX)) return false;
    bytes.resize(size_t(length));
    return file.Read(bytes.data(), bytes.size()) == bytes.size();
}

tObject* FirstChosen(tObjectSet& objects) {
    for (int i = 0; i < objects.count; ++i)
        if (objects.objects[i].Selected() && !objects.objects[i].Hidden()) return &objects.objects[i];
    return nullptr;
}

}  // namespace

bool ModelBytes(const tObject& object, std::vector<uint8_t>& bytes, std::string& error) {
    td6::Model model;
    return BuildModel(object, model, error) && td6::WriteModel(model, bytes, error);
}

DWORD ImportFile(const char* pathArg, QWidget* frame, tObjectSet* objects, CDirect3D* engine) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    if (!objects || !engine || !ReadAll(path, bytes))
        return DWORD(ShowFilterError(frame, kCannotOpen, kShareViolation, MB_ICONERROR));
    const td6::ReadResult read = td6::ReadModel(bytes);
    if (!read.ok) {
        const std::string why = read.error + ".";
        return DWORD(ShowFilterError(frame, "can not read the specified file.", why.c_str(), MB_ICONERROR));
    }
    AddModel(read.model, ImportedObjectName(path), *objects, *engine);
    return kImportedLast;
}

DWORD ExportFile(const char* pathArg, QWidget* frame, tObjectSet* objects, CDirect3D* engine, tSystemRequest request) {
    const std::string path = CopyFilterPath(pathArg);
    if (!request || !objects || !engine)
        return DWORD(ShowFilterError(frame, "Invalid parameters passed to plugin.", "Versions mismatch.", MB_ICONERROR));
    // The target is touched only after the choice is confirmed.
    if (request(SR_SELECT_OBJECTS, uintptr_t(objects), uintptr_t("Select ONE object for exporting."), 0, 0) ==
        IDCANCEL)
        return 0;
    tObject* object = FirstChosen(*objects);
    if (!object) return kWritten;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ModelBytes(*object, bytes, error)) {
        const std::string why = error + ".";
        return DWORD(ShowFilterError(frame, "can not write the specified file.", why.c_str(), MB_ICONERROR));
    }
    if (!WriteFileAtomically(path, bytes, error))
        return DWORD(ShowFilterError(frame, kCannotOpen, kShareViolation, MB_ICONERROR));
    object->UnSelect();
    return kWritten;
}

void WriteToOpenFile(CFile* file, tObject* object) {
    if (!file || !object) return;
    std::vector<uint8_t> bytes;
    std::string error;
    if (ModelBytes(*object, bytes, error)) file->Write(bytes.data(), bytes.size());
}

}  // namespace testdrive
