// coupe.qlf: imports Gran Turismo 2 car models.
#include <string>
#include <vector>

#include "coupe/gt2car_reader.h"
#include "coupe/scene_adapter.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "platform/prompt.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT, 1, "Grant Tourismo 2 (*.c?o)|*.c?o|", "cdo;*.cno")

namespace {

using filterkit::Call;

// One file per batch: the result 3 ends a multi-file import after it.
DWORD ToScene(const Call& call, gt2car::File& file) {
    coupe::AddImportedFile(file, std::string(GetFileNamePart(call.path)), *call.objects);
    return 3;
}

const filterkit::ImportFormat<gt2car::File> kImport{
    .cannotOpen = {"Can't open file", "interlocked or share violation", MB_ICONERROR},
    .reader = gt2car::ReadCarFile,
    .refused = {.what = "File corrupted", .style = MB_ICONERROR},
    .needs = filterkit::Needs::objects,
    .toScene = ToScene,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
