// tocathree.qlf: imports TOCA Race Driver 3 models.
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "platform/prompt.h"
#include "tocathree/p3d_reader.h"
#include "tocathree/scene_adapter.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT, 1, "Toca III Race Driver (*.p3d)|*.p3d|", "p3d")

namespace {

using filterkit::Call;

// One file per batch: the result 3 ends a multi-file import after it.  The
// meshes without faces are named in one message; a file of no other mesh
// added nothing and answers 0.
DWORD ToScene(const Call& call, p3d::File& file) {
    const std::vector<std::string> leftOut = tocathree::AddImportedFile(file, *call.objects, *call.engine);
    if (leftOut.empty()) return 3;
    std::string names;
    for (const std::string& name : leftOut) names += (names.empty() ? "" : ", ") + name;
    const std::string why =
        (leftOut.size() == 1 ? "mesh " + names + " has" : "meshes " + names + " have") + " no faces";
    const bool nothing = leftOut.size() == file.meshes.size();
    filterkit::ShowFilterMessage(call.frame,
                                 nothing ? "The file holds no mesh with faces" : "Meshes without faces were left out",
                                 why.c_str(), MB_ICONWARNING);
    return nothing ? 0 : 3;
}

const filterkit::ImportFormat<p3d::File, p3d::ReadResult> kImport{
    .cannotOpen = {"Can't open file", "interlocked or share violation", MB_ICONERROR},
    .reader = p3d::ReadP3d,
    .refused = {.readerWhat = true, .style = MB_ICONWARNING},
    .toScene = ToScene,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
