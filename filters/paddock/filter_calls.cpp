#include "paddock/filter_calls.h"

#include <QWidget>
#include <algorithm>
#include <cctype>

#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/text.h"
#include "paddock/mts_reader.h"
#include "paddock/mts_writer.h"
#include "paddock/scene_adapter.h"
#include "platform/prompt.h"
#include "sdk/navigation.h"
#include "sdk/requests.h"

using filterkit::LowerCase;

namespace paddock {
namespace {

constexpr const char* kCannotOpen = "can not open the specified file.";
constexpr const char* kShareViolation = "invalid file attributes or share violation.";
constexpr const char* kExtension = ".mts";
constexpr DWORD kExportResult = 0x103;

bool ReadAll(CDiskFile& file, std::vector<uint8_t>& bytes) {
    const uint64_t length = file.GetLength();
    if (length > uint64_t(SIZE_MAX)) return false;
    bytes.resize(size_t(length));
    return file.Read(bytes.data(), bytes.size()) == bytes.size();
}

// The object Export writes: the selected one with the lowest index.
tObject* FirstSelected(tObjectSet& objects) {
    for (int i = 0; i < objects.count; ++i)
        if (objects.objects[i].Selected()) return &objects.objects[i];
    return nullptr;
}

}  // namespace

bool ModelBytes(mts::Generation g, const tObject& object, const CDirect3D& engine, std::vector<uint8_t>& bytes,
                std::string& error) {
    mts::Model model;
    return BuildExportModel(object, engine, g, model, error) && mts::WriteModel(model, g, bytes, error);
}

DWORD ImportFile(const FilterValues& v, const char* pathArg, QWidget* frame, tObjectSet* objects, CDirect3D* engine) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    {
        // The file is closed on every way out of this block.
        CDiskFile file;
        if (!file.Open(path, CDiskFile::modeRead) || !objects || !engine)
            return DWORD(ReportFilterError(frame, kCannotOpen, kShareViolation, MB_ICONHAND));
        const std::string lower = LowerCase(path);
        if (lower.find(kExtension, lower.size() > 5 ? lower.size() - 5 : 0) == std::string::npos) return 0;
        if (!ReadAll(file, bytes)) return DWORD(ReportFilterError(frame, kCannotOpen, kShareViolation, MB_ICONHAND));
    }
    const std::string title(GetFileNamePart(path));
    const mts::ReadResult read = mts::ReadModel(bytes, v.generation);
    if (read.kind == mts::ReadKind::wrongGeneration) {
        platform::messageBox(frame, v.wrongFileText, ("Wrong file - " + title).c_str(), MB_ICONINFORMATION | MB_OK);
        return 1;
    }
    if (!read.ok) {
        const std::string why = read.error + ".";
        ReportFilterError(frame, "can not read the specified file.", why.c_str(), MB_ICONHAND);
        return 1;
    }
    AddImportedModel(read.file, v.generation, title, *objects, *engine);
    return 1;
}

DWORD ExportFile(const FilterValues& v, const char* pathArg, QWidget* frame, tObjectSet* objects, CDirect3D* engine,
                 tSystemRequest request) {
    const std::string path = CopyFilterPath(pathArg);
    if (LowerCase(path).find(kExtension) == std::string::npos || !objects || !engine) return kExportResult;
    objects->UnSelectAll();
    tObjectsDialogRecord record{"Export", NAV_SELECT, LF_ALL, LF_SELECTED};
    if (request && request(SR_OBJECTS_DIALOG, reinterpret_cast<uintptr_t>(objects),
                           reinterpret_cast<uintptr_t>("Select ONE object in the list to export:"),
                           reinterpret_cast<uintptr_t>(&record), 0) == IDCANCEL)
        return kExportResult;
    const tObject* object = FirstSelected(*objects);
    if (!object) return kExportResult;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ModelBytes(v.generation, *object, *engine, bytes, error))
        return DWORD(ReportFilterError(frame, "can not write the specified file.", error.c_str(), MB_ICONHAND));
    // The old file stays whole until the new one is completely on disk.
    std::string writeError;
    if (!WriteFileAtomically(path, bytes, writeError))
        return DWORD(ReportFilterError(frame, kCannotOpen, kShareViolation, MB_ICONHAND));
    if (v.unselectAfterExport) objects->UnSelectAll();
    return kExportResult;
}

DWORD WriteToOpenFile(mts::Generation g, CFile* file, tObject* object, CDirect3D* engine) {
    if (!file || !object || !engine) return 0;
    std::vector<uint8_t> bytes;
    std::string error;
    if (ModelBytes(g, *object, *engine, bytes, error)) file->Write(bytes.data(), bytes.size());
    return 0;
}

}  // namespace paddock
