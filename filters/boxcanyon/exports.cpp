// boxcanyon.qlf: imports Invictus scene files with their ".tex" texture list.
#include <optional>
#include <string>
#include <vector>

#include "boxcanyon/scene_adapter.h"
#include "boxcanyon/scx_reader.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/readfile.h"
#include "filtercommon/runner.h"
#include "platform/prompt.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT, 1, "Invictus SCX (*.scx)|*.scx|", "scx")

namespace {

using filterkit::Call;

// The texture list beside the file: its name with ".tex" for the
// extension, found whatever the case of its letters.
std::optional<std::vector<std::string>> ReadTextureList(const std::string& path) {
    const std::string name = ReplaceExtension(GetFileNamePart(path), "tex");
    const std::optional<std::string> found = FindFileNoCase(GetFolderPart(path), name);
    std::vector<uint8_t> text;
    if (!found || !ReadWholeFile(*found, text)) return std::nullopt;
    return scx::ParseTextureList(text);
}

// Whether the file holds a mesh: a version-3 mesh, or a version-4 vertex
// chunk.  An empty mesh list or chunk directory holds none.
bool HoldsAMesh(const scx::File& file) {
    for (const scx::ChunkV4& chunk : file.chunks)
        if (chunk.kind == scx::ChunkV4::Vertices) return true;
    return !file.meshes.empty();
}

// One file per batch: the result 3 ends a multi-file import after it.  A
// file with no mesh adds nothing and says so.
DWORD ToScene(const Call& call, scx::File& file) {
    if (!HoldsAMesh(file)) {
        const std::string why = std::string(GetFileNamePart(call.path)) + " holds no mesh";
        return filterkit::ShowFilterMessage(call.frame, "File corrupted", why.c_str(), MB_ICONERROR);
    }
    const std::optional<std::vector<std::string>> textures = ReadTextureList(call.path);
    if (!textures)
        filterkit::ShowFilterMessage(call.frame, "Can't open tex file, textures won't be loaded",
                                     "file missing, interlocked or share violation", MB_ICONERROR);
    const auto warnings =
        boxcanyon::AddImportedFile(file, textures.value_or(std::vector<std::string>{}),
                                   std::string(GetFileNamePart(call.path)), *call.objects, *call.engine);
    for (const boxcanyon::Warning& w : warnings)
        filterkit::ShowFilterMessage(call.frame, w.what.c_str(), w.why.c_str(), MB_ICONERROR);
    return 3;
}

const filterkit::ImportFormat<scx::File> kImport{
    .cannotOpen = {"Can't open file", "interlocked or share violation", MB_ICONERROR},
    // The file is read whole first, so a refused one shows only its refusal.
    .reader = scx::ReadScx,
    .refused = {.readerWhat = true, .style = MB_ICONERROR},
    .toScene = ToScene,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
