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

// One file per batch: the result 3 ends a multi-file import after it.
DWORD ToScene(const Call& call, p3d::File& file) {
    tocathree::AddImportedFile(file, *call.objects, *call.engine);
    return 3;
}

const filterkit::ImportFormat<p3d::File, p3d::ReadResult> kImport{
    .cannotOpen = {"Can't open file", "interlocked or share violation", MB_ICONERROR},
    .reader = p3d::ReadP3d,
    .refused = {.readerWhat = true, .style = MB_ICONWARNING},
    .toScene = ToScene,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
