#include "evolution/filter_calls.h"

#include <vector>

#include "dravel/objectset.h"
#include "evolution/scene_adapter.h"
#include "evolution/smf.h"
#include "evolution/texture_files.h"
#include "evolution/version_dialog.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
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

namespace {

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Outcome;

// The dialect is asked once the header has been found sound.
Outcome Read(const Call& call, std::span<const uint8_t> bytes, SmfModel& in) {
    uint32_t count = 0;
    std::string error;
    if (!smf::ReadHeader(bytes, count, error))
        return DWORD(PromptFilterError(call.frame, kUnreadable, error.c_str(), MB_ICONERROR));
    in.dialect = AskSmfVersion(call.frame, call.request);
    smf::ReadResult read = smf::ReadModel(bytes, in.dialect);
    if (!read.ok) return DWORD(PromptFilterError(call.frame, kUnreadable, read.error.c_str(), MB_ICONERROR));
    in.model = std::move(read.file);
    return kGoOn;
}

DWORD ToScene(const Call& call, SmfModel& in) {
    const std::string folder = FilterFileFolder(call.path);
    for (size_t i = 0; i < in.model.objects.size(); ++i) {
        const smf::Object& o = in.model.objects[i];
        const ObjectTexture texture = FindTexture(call.frame, o, i, in.dialect, folder);
        const int material = CreateObjectMaterial(*call.engine, o.material, texture.primary, texture.reference);
        HandOverObject(call.objects, BuildSceneObject(o, material));
    }
    return kImported;
}

Outcome Prepare(Call& call, SmfModel& out) {
    out.dialect = AskSmfVersion(call.frame, call.request);
    return kGoOn;
}

bool FromScene(const Call& call, SmfModel& out, std::string& error) {
    return BuildModel(*call.objects, *call.engine, out.dialect, out.model, error);
}

bool Write(const Call&, const SmfModel& out, std::vector<uint8_t>& bytes, std::string& error) {
    return smf::WriteModel(out.model, out.dialect, bytes, error);
}

}  // namespace

const filterkit::ImportFormat<SmfModel> kImport{
    .box = PromptFilterError,
    .cannotOpen = {"Can not open the file", "Invalid file attributes", MB_ICONERROR},
    .answers = true,
    .read = Read,
    .toScene = ToScene,
};

const filterkit::ExportFormat<SmfModel> kExport{
    .box = PromptFilterError,
    .prepare = Prepare,
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {"Error rewriting file", "", MB_ICONWARNING},
    .cannotSave = {"Error rewriting file", "Invalid Attributes?", MB_ICONQUESTION},
    .systemReason = true,
    .done = 0,
};

}  // namespace evolution
