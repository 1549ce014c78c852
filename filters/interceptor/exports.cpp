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
using filterkit::kGoOn;
using filterkit::Outcome;

// The geometry file: the index's path up to its last dot, then ".o", found
// beside it whatever the case of its name.
std::optional<std::string> GeometryPath(const std::string& indexPath) {
    const std::string wanted = std::string(RemoveExtension(indexPath)) + ".o";
    return FindFileNoCase(GetFolderPart(wanted), GetFileNamePart(wanted));
}

constexpr filterkit::Message kCannotOpen{"Can't open file", "interlocked or share violation", MB_ICONERROR};

int ReadFailure(QWidget* frame, const std::string& why) {
    return ShowFilterError(frame, "Can't read file", why.c_str(), MB_ICONERROR);
}

// The bytes are the index; the geometry is read beside it.
Outcome Read(const Call& call, std::span<const uint8_t> indexBytes, std::vector<hp2::Mesh>& meshes) {
    std::vector<uint8_t> geometry;
    const std::optional<std::string> geometryPath = GeometryPath(call.path);
    if (!geometryPath || !ReadWholeFile(*geometryPath, geometry))
        return DWORD(ShowFilterError(call.frame, kCannotOpen.what, kCannotOpen.why, kCannotOpen.style));
    const std::vector<hp2::IndexLine> index =
        hp2::ReadIndex(std::string_view(reinterpret_cast<const char*>(indexBytes.data()), indexBytes.size()));
    if (index.empty()) return DWORD(ReadFailure(call.frame, "the index file lists no mesh"));
    hp2::ReadResult read = hp2::ReadMeshes(geometry, index);
    if (!read.ok) return DWORD(ReadFailure(call.frame, "a damaged geometry file: " + read.error));
    meshes = std::move(read.file);
    return kGoOn;
}

// Returns 3 after a file is read: a batch of several files ends with it.
DWORD ToScene(const Call& call, std::vector<hp2::Mesh>& meshes) {
    for (const hp2::Mesh& mesh : meshes) HandOverObject(call.objects, interceptor::BuildMeshObject(mesh));
    return 3;
}

const filterkit::ImportFormat<std::vector<hp2::Mesh>> kImport{
    .box = ShowFilterError,
    .cannotOpen = kCannotOpen,
    .read = Read,
    .needs = filterkit::Needs::objects,
    .toScene = ToScene,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
