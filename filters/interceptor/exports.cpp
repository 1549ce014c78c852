// interceptor.qlf: imports Need for Speed Hot Pursuit 2 models.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dravel/file.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "interceptor/hp2_geometry.h"
#include "interceptor/hp2_index.h"
#include "interceptor/scene_adapter.h"
#include "platform/prompt.h"
#include "filtercommon/readfile.h"

QL_FILTER_PROBES(0x106E107A, SUP_IMPORT, 1, "Need for Speed HP2 (*.hp2)|*.hp2|", "hp2")

namespace {

// The geometry file: the index's path up to its last dot, then ".o", found
// beside it whatever the case of its name.
std::optional<std::string> GeometryPath(const std::string& indexPath) {
    const std::string wanted = std::string(RemoveExtension(indexPath)) + ".o";
    return FindFileNoCase(GetFolderPart(wanted), GetFileNamePart(wanted));
}

int ReadFailure(QWidget* frame, const std::string& why) {
    return ShowFilterError(frame, "Can't read file", why.c_str(), MB_ICONERROR);
}

}  // namespace

// Returns 3 after a file is read: a batch of several files ends with it.
QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D*,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> indexBytes, geometry;
    const std::optional<std::string> geometryPath = GeometryPath(path);
    if (!ReadWholeFile(path, indexBytes) || !geometryPath || !ReadWholeFile(*geometryPath, geometry))
        return DWORD(ShowFilterError(frame, "Can't open file", "interlocked or share violation", MB_ICONERROR));
    const std::vector<hp2::IndexLine> index =
        hp2::ReadIndex(std::string_view(reinterpret_cast<const char*>(indexBytes.data()), indexBytes.size()));
    if (index.empty()) return DWORD(ReadFailure(frame, "the index file lists no mesh"));
    const hp2::ReadResult read = hp2::ReadMeshes(geometry, index);
    if (!read.ok) return DWORD(ReadFailure(frame, "a damaged geometry file: " + read.error));
    if (!objects) return 0;
    for (const hp2::Mesh& mesh : read.meshes) HandOverObject(objects, interceptor::BuildMeshObject(mesh));
    return 3;
}
