#include "evolution/filter_calls.h"

#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/objectset.h"
#include "evolution/scene_adapter.h"
#include "evolution/smf.h"
#include "evolution/texture_files.h"
#include "evolution/version_dialog.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/readfile.h"
#include "platform/prompt.h"

namespace evolution {
namespace {

constexpr DWORD kImported = 1;
constexpr const char* kUnreadable = "Can not read the file";

// The primary texture of object `index` and the reference its material is
// named after.
struct ObjectTexture {
    std::string primary;
    std::string reference;
};

ObjectTexture FindTexture(QWidget* frame, const smf::Object& object, size_t index, smf::Dialect dialect,
                          const std::string& folder) {
    if (dialect == smf::kEvo2) return {FindQuotedTexture(folder, object.textureLine), object.material.texture};
    const ArtTexture art = ArtTextureFor(folder, object.material.texture);
    return {ConvertRawToTga(frame, art.rawPath, art.reference, folder, index > 0), art.reference};
}

}  // namespace

DWORD ImportFile(const char* pathArg, QWidget* frame, tObjectSet* objects, CDirect3D* engine,
                 tSystemRequest request) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return DWORD(PromptFilterError(frame, "Can not open the file", "Invalid file attributes", MB_ICONERROR));
    uint32_t count = 0;
    std::string error;
    if (!smf::ReadHeader(bytes, count, error))
        return DWORD(PromptFilterError(frame, kUnreadable, error.c_str(), MB_ICONERROR));
    const smf::Dialect dialect = AskSmfVersion(frame, request);
    const smf::ReadResult read = smf::ReadModel(bytes, dialect);
    if (!read.ok) return DWORD(PromptFilterError(frame, kUnreadable, read.error.c_str(), MB_ICONERROR));
    if (!objects || !engine) return 0;
    const std::string folder = FilterFileFolder(path);
    for (size_t i = 0; i < read.model.objects.size(); ++i) {
        const smf::Object& o = read.model.objects[i];
        const ObjectTexture texture = FindTexture(frame, o, i, dialect, folder);
        const int material = CreateObjectMaterial(*engine, o.material, texture.primary, texture.reference);
        HandOverObject(objects, BuildSceneObject(o, material));
    }
    return kImported;
}

DWORD ExportFile(const char* pathArg, QWidget* frame, tObjectSet* objects, CDirect3D* engine,
                 tSystemRequest request) {
    const std::string path = CopyFilterPath(pathArg);
    if (!objects || !engine) return 0;
    const smf::Dialect dialect = AskSmfVersion(frame, request);
    smf::Model model;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!BuildModel(*objects, *engine, dialect, model, error) || !smf::WriteModel(model, dialect, bytes, error)) {
        PromptFilterError(frame, "Error rewriting file", error.c_str(), MB_ICONWARNING);
        return 0;
    }
    if (!WriteFileAtomically(path, bytes, error))
        PromptFilterError(frame, "Error rewriting file", "Invalid Attributes?", MB_ICONQUESTION);
    return 0;
}

}  // namespace evolution
