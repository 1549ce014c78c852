// interceptor.qlf: imports Need for Speed Hot Pursuit 2 models.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "interceptor/hp2_geometry.h"
#include "interceptor/hp2_index.h"
#include "interceptor/scene_adapter.h"
#include "platform/prompt.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT, 1, "Need for Speed HP2 (*.hp2)|*.hp2|", "hp2")

namespace {

using filterkit::Call;

// The geometry file: the index's path up to its last dot, then ".o", found
// beside it whatever the case of its name.
std::optional<std::string> GeometryPath(const std::string& indexPath) {
    const std::string wanted = std::string(RemoveExtension(indexPath)) + ".o";
    return FindFileNoCase(GetFolderPart(wanted), GetFileNamePart(wanted));
}

constexpr filterkit::Message kCannotOpen{"Can't open file", "interlocked or share violation", MB_ICONERROR};

hp2::ReadResult Refused(const char* what, std::string why) {
    return filterkit::RefuseWithHeadline<std::vector<hp2::Mesh>>(what, std::move(why));
}

// The bytes are the index; the geometry is read beside it.
hp2::ReadResult Read(const Call& call, std::vector<hp2::Mesh>&, std::span<const uint8_t> indexBytes) {
    std::vector<uint8_t> geometry;
    const std::optional<std::string> geometryPath = GeometryPath(call.path);
    if (!geometryPath || !ReadWholeFile(*geometryPath, geometry)) return Refused(kCannotOpen.what, kCannotOpen.why);
    const std::vector<hp2::IndexLine> index =
        hp2::ReadIndex(std::string_view(reinterpret_cast<const char*>(indexBytes.data()), indexBytes.size()));
    if (index.empty()) return Refused("Can't read file", "the index file lists no mesh");
    hp2::ReadResult read = hp2::ReadMeshes(geometry, index);
    if (!read.ok) return Refused("Can't read file", "a damaged geometry file: " + read.error);
    return read;
}

// Returns 3 after a file is read: a batch of several files ends with it.  A
// mesh without faces adds no object; the meshes left out are named in one
// message.
DWORD ToScene(const Call& call, std::vector<hp2::Mesh>& meshes) {
    std::string leftOut;
    int count = 0;
    for (const hp2::Mesh& mesh : meshes) {
        std::unique_ptr<tObject> object = interceptor::BuildMeshObject(mesh);
        if (object->faces.count > 0) {
            HandOverObject(call.objects, std::move(object));
            continue;
        }
        leftOut += (leftOut.empty() ? "" : ", ") + mesh.name;
        ++count;
    }
    if (count > 0) {
        const std::string why = (count == 1 ? "mesh " + leftOut + " has" : "meshes " + leftOut + " have") + " no faces";
        filterkit::ShowFilterMessage(call.frame, "Meshes without faces were left out", why.c_str(), MB_ICONEXCLAMATION);
    }
    return 3;
}

const filterkit::ImportFormat<std::vector<hp2::Mesh>> kImport{
    .cannotOpen = kCannotOpen,
    .callReader = Read,
    .refused = {.readerWhat = true, .style = MB_ICONERROR},
    .needs = filterkit::Needs::objects,
    .toScene = ToScene,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
