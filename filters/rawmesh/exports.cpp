// rawmesh.qlf: imports and exports BIN 3D meshes (MTM1 and MTM2); the raw
// textures they name are turned into bitmaps on import.
#include <string>
#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "platform/prompt.h"
#include "rawmesh/bin_reader.h"
#include "rawmesh/bin_writer.h"
#include "rawmesh/raw_texture.h"
#include "rawmesh/scene_adapter.h"
#include "sdk/requests.h"
#include "filtercommon/readfile.h"

QL_FILTER_PROBES(0x106E107A, SUP_IMPORT | SUP_EXPORT, 1, "BIN 3D meshes (*.bin)|*.bin|", "bin")

namespace {

constexpr DWORD kImported = 1;
constexpr DWORD kExported = 256;
constexpr const char* kInvalid = "Invalid BIN file";
// Magic and header, all a file of an object without vertices holds.
constexpr size_t kHeaderBytes = 20;

// The one message of a refused file.
void ReportRefused(QWidget* frame, const binmesh::ReadResult& read) {
    switch (read.status) {
        case binmesh::ReadResult::notBin:
            AskFilterError(frame, kInvalid, "not the 3d-mesh BIN file", MB_ICONERROR);
            break;
        case binmesh::ReadResult::normalCount:
            AskFilterError(frame, kInvalid, "Amount of normals != amount of vertices", MB_ICONERROR);
            break;
        case binmesh::ReadResult::unknownBlock: {
            const std::string why = " Unknown block found in BIN file at position " + std::to_string(read.position);
            AskFilterError(frame, kInvalid, why.c_str(), MB_ICONERROR);
            break;
        }
        default: AskFilterError(frame, kInvalid, read.error.c_str(), MB_ICONERROR); break;
    }
}

const tObject* FirstSelected(const tObjectSet& objects) {
    for (int i = 0; i < objects.count; ++i)
        if (objects.objects[i].Selected()) return &objects.objects[i];
    return nullptr;
}

}  // namespace

QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        AskFilterError(frame, "Can not open the file", "Invalid file attributes", MB_ICONERROR);
        return 0;
    }
    const binmesh::ReadResult read = binmesh::ReadBinFile(bytes);
    if (read.status != binmesh::ReadResult::ok) {
        ReportRefused(frame, read);
        return 0;
    }
    if (!objects || !engine) return 0;
    rawmesh::AddBinMesh(read.file, std::string(GetFileNamePart(path)), *objects, *engine,
                        [frame](const std::string& texture) { return rawtexture::ConvertRawTexture(frame, texture); });
    return kImported;
}

QL_EXPORT DWORD Export(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest request, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    if (!objects || !engine) return 0;
    objects->UnSelectAll();
    if (request)
        request(SR_SELECT_OBJECTS, uintptr_t(objects),
                uintptr_t("Choose an Object to Export\nThe first selected object will be exported"), 0, 0);
    const tObject* object = FirstSelected(*objects);
    if (!object) return 0;
    const int answer = platform::messageBox(nullptr, "Force exporting in MTM1 format instead MTM2 format?",
                                            "Exporting", MB_YESNO);
    const auto generation = answer == IDYES ? rawmesh::Generation::mtm1 : rawmesh::Generation::mtm2;
    binmesh::File file;
    std::string error;
    if (!rawmesh::BuildBinFile(*object, *engine, generation, file, error)) {
        AskFilterError(frame, "Can not write the object", error.c_str(), MB_ICONERROR);
        return 0;
    }
    std::vector<uint8_t> bytes = binmesh::WriteBinFile(file);
    // An object without vertices leaves a file of the header alone.
    const bool empty = file.vertices.empty();
    if (empty) bytes.resize(kHeaderBytes);
    // The old file stays whole until the new one is completely on disk.
    if (!WriteFileAtomically(path, bytes, error)) {
        AskFilterError(frame, "Error rewriting file", "Invalid Attributes?", MB_ICONQUESTION);
        return 0;
    }
    objects->UnSelectAll();
    return empty ? 0 : kExported;
}
