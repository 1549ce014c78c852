/*
 * Supplies the steps of an .smf import and export, gathered in the two tables at the end. On
 * import, Read turns the bytes into a SmfModel without touching the scene, and ToScene then adds
 * materials and objects. On export, Prepare settles the dialect, FromScene fills the model and
 * Write turns it into bytes. The SmfModel carries the dialect from step to step, so it must be set
 * before any later step uses it.
 */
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
    // In this dialect the texture file comes from the object's quoted line; the material's token
    // only names the material.
    if (dialect == smf::kEvo2) return {FindQuotedTexture(folder, object.textureLine), object.material.texture};
    const ArtTexture art = ArtTextureFor(folder, object.material.texture);
    // The last argument is false for index 0 alone, which keeps the texture warnings to the first
    // object.
    return {ConvertRawToTga(frame, art.rawPath, art.reference, folder, index > 0), art.reference};
}

}  // namespace

namespace {

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Outcome;

// The dialect is asked once the header has been found sound.
filterkit::ReadResult<SmfModel> Read(const Call& call, SmfModel&, std::span<const uint8_t> bytes) {
    uint32_t count = 0;
    std::string error;
    // The header has the same form in both dialects, so it can be checked before the user is
    // asked. The count is dropped, because ReadModel starts again at the first byte.
    if (!smf::ReadHeader(bytes, count, error)) return filterkit::Refuse<SmfModel>(error);
    const smf::Dialect dialect = AskSmfVersion(call.frame, call.request);
    smf::ReadResult read = smf::ReadModel(bytes, dialect);
    if (!read.ok) return filterkit::Refuse<SmfModel>(read.error);
    filterkit::ReadResult<SmfModel> in;
    in.ok = true;
    in.file = {dialect, std::move(read.file)};
    return in;
}

// An object without faces adds no object and no material; the objects left
// out are named in one message.
DWORD ToScene(const Call& call, SmfModel& in) {
    const std::string folder = FilterFileFolder(call.path);
    std::string leftOut;
    size_t count = 0;
    for (size_t i = 0; i < in.model.objects.size(); ++i) {
        const smf::Object& o = in.model.objects[i];
        // Skipped before FindTexture, so no texture is converted for an object that is left out.
        if (o.faces.empty()) {
            leftOut += (leftOut.empty() ? "" : ", ") + o.name;
            ++count;
            continue;
        }
        const ObjectTexture texture = FindTexture(call.frame, o, i, in.dialect, folder);
        // The material comes first, because BuildSceneObject stores its index in every face.
        const int material = CreateObjectMaterial(*call.engine, o.material, texture.primary, texture.reference);
        HandOverObject(call.objects, BuildSceneObject(o, material));
    }
    // Objects A and B without faces give "objects A, B have no faces", A alone "object A has no
    // faces". The import still counts as done.
    if (count > 0) {
        const std::string why =
            (count == 1 ? "object " + leftOut + " has" : "objects " + leftOut + " have") + " no faces";
        filterkit::ShowFilterMessage(call.frame, "Objects without faces were left out", why.c_str(),
                                     MB_ICONEXCLAMATION);
    }
    return kImported;
}

Outcome Prepare(Call& call, SmfModel& out) {
    // Asked before the model is built, because the dialect decides how BuildModel forms the
    // texture names.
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
    .answer = filterkit::BoxAnswer::zeroForOk,
    .cannotOpen = {"Can not open the file", "Invalid file attributes", MB_ICONERROR},
    .callReader = Read,
    .refused = {.what = kUnreadable, .style = MB_ICONERROR},
    .toScene = ToScene,
};

const filterkit::ExportFormat<SmfModel> kExport{
    .prepare = Prepare,
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {"Error rewriting file", "", MB_ICONWARNING},
    .cannotSave = {"Error rewriting file", "Invalid Attributes?", MB_ICONQUESTION},
    .systemReason = true,
    .done = 0,
};

}  // namespace evolution
