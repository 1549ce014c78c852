// offroader.qlf: imports Screamer 4x4 vehicles.  The chosen info file only
// has to be readable; the mesh is read from six side files beside it.
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/readfile.h"
#include "filtercommon/runner.h"
#include "offroader/sc4_reader.h"
#include "offroader/scene_adapter.h"
#include "platform/prompt.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT, 1, "Screamer 4x4 info files (*.sc4)|*.sc4|", "sc4")

namespace {

using filterkit::Call;

constexpr const char* kCanNotOpen = "Can not open the file: ";
constexpr const char* kMissing = "File missing or already opened";

using ModelRead = filterkit::ReadResult<sc4::Model>;

ModelRead Refused(const sc4::Refusal& refusal) {
    return filterkit::RefuseWithHeadline<sc4::Model>(refusal.what, refusal.why);
}

// The chosen file's bytes are not looked at: the six side files beside it
// are read and checked in order, and the first one refused refuses the model.
ModelRead Read(const Call& call, sc4::Model&, std::span<const uint8_t>) {
    const std::string folder(GetFolderPart(call.path));
    ModelRead read;
    for (int i = 0; i < sc4::kSideFileCount; ++i) {
        const auto which = sc4::SideFile(i);
        const std::string name = sc4::kSideFileNames[size_t(i)];
        const std::optional<std::string> path = FindFileNoCase(folder, name);
        std::vector<uint8_t> bytes;
        if (!path || !ReadWholeFile(*path, bytes))
            return filterkit::RefuseWithHeadline<sc4::Model>(kCanNotOpen + name, kMissing);
        if (auto refusal = sc4::ReadSideFile(which, bytes, read.file)) return Refused(*refusal);
    }
    if (auto refusal = sc4::CheckModel(read.file)) return Refused(*refusal);
    read.ok = true;
    return read;
}

DWORD ToScene(const Call& call, sc4::Model& model) {
    offroader::AddImportedModel(model, *call.objects, *call.engine);
    return 1;
}

const filterkit::ImportFormat<sc4::Model> kImport{
    .cannotOpen = {kCanNotOpen, kMissing, MB_ICONERROR, filterkit::Names::fileName},
    .callReader = Read,
    .refused = {.readerWhat = true, .style = MB_ICONERROR},
    .toScene = ToScene,
};

// Not offered by the host (the filter declares import only): makes the
// named file empty.
bool NoScene(const Call&, std::vector<uint8_t>&, std::string&) { return true; }
bool NoBytes(const Call&, const std::vector<uint8_t>&, std::vector<uint8_t>& bytes, std::string&) {
    bytes.clear();
    return true;
}

const filterkit::ExportFormat<std::vector<uint8_t>> kExport{
    .needs = filterkit::Needs::nothing,
    .fromScene = NoScene,
    .write = NoBytes,
    .cannotSave = {"Error rewriting file", "Invalid Attributes?", MB_ICONQUESTION},
    .done = 1,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)
