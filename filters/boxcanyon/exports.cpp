// boxcanyon.qlf: imports Invictus scene files with their ".tex" texture list.
#include <algorithm>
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

// What the import left out, for its one message: the faceless meshes.
std::string LeftOut(const std::vector<std::string>& faceless) {
    if (faceless.empty()) return {};
    if (faceless.size() == 1) return "the mesh " + faceless.front() + " has no faces and was left out";
    return std::to_string(faceless.size()) + " meshes without faces were left out, the first " + faceless.front();
}

// Why a file adds no object: the damage that ended its read, or that it
// holds no mesh (with vertices and faces).
DWORD NothingToImport(const Call& call, const scx::File& file) {
    if (file.stopped)
        return filterkit::ShowFilterMessage(call.frame, file.stopped->what.c_str(), file.stopped->why.c_str(),
                                            MB_ICONERROR);
    const bool meshes = !file.meshes.empty() || std::any_of(file.chunks.begin(), file.chunks.end(), [](const auto& c) {
        return c.kind == scx::ChunkV4::Vertices;
    });
    const std::string why =
        std::string(GetFileNamePart(call.path)) + (meshes ? " holds no mesh with faces" : " holds no mesh");
    return filterkit::ShowFilterMessage(call.frame, "Nothing to import", why.c_str(), MB_ICONERROR);
}

// One file per batch: the result 3 ends a multi-file import after it.  A
// file that adds no object adds nothing (no material either) and says why.
// One message closes an import that left something out: the damage that
// ended the read (the meshes before it came in) and the faceless meshes.
DWORD ToScene(const Call& call, scx::File& file) {
    if (boxcanyon::MeshesWithFaces(file) == 0) return NothingToImport(call, file);
    const std::optional<std::vector<std::string>> textures = ReadTextureList(call.path);
    if (!textures)
        filterkit::ShowFilterMessage(call.frame, "Can't open tex file, textures won't be loaded",
                                     "file missing, interlocked or share violation", MB_ICONERROR);
    const boxcanyon::ImportReport report =
        boxcanyon::AddImportedFile(file, textures.value_or(std::vector<std::string>{}),
                                   std::string(GetFileNamePart(call.path)), *call.objects, *call.engine);
    for (const boxcanyon::Warning& w : report.warnings)
        filterkit::ShowFilterMessage(call.frame, w.what.c_str(), w.why.c_str(), MB_ICONERROR);
    const std::string leftOut = LeftOut(report.faceless);
    if (file.stopped) {
        const std::string why =
            file.stopped->why + "; the meshes before it were imported" + (leftOut.empty() ? "" : "; " + leftOut);
        filterkit::ShowFilterMessage(call.frame, file.stopped->what.c_str(), why.c_str(), MB_ICONERROR);
    } else if (!leftOut.empty()) {
        filterkit::ShowFilterMessage(call.frame, "Some meshes were not imported", leftOut.c_str(), MB_ICONWARNING);
    }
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
