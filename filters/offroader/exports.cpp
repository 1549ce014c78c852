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
using filterkit::kGoOn;
using filterkit::Outcome;

constexpr const char* kCanNotOpen = "Can not open the file: ";
constexpr const char* kMissing = "File missing or already opened";

// Reads and checks the six side files in order; false after the message of
// the first one refused.
bool ReadModel(QWidget* frame, const std::string& folder, sc4::Model& model) {
    for (int i = 0; i < sc4::kSideFileCount; ++i) {
        const auto which = sc4::SideFile(i);
        const std::string name = sc4::kSideFileNames[size_t(i)];
        const std::optional<std::string> path = FindFileNoCase(folder, name);
        std::vector<uint8_t> bytes;
        if (!path || !ReadWholeFile(*path, bytes)) {
            AskFilterError(frame, (kCanNotOpen + name).c_str(), kMissing, MB_ICONERROR);
            return false;
        }
        if (auto refusal = sc4::ReadSideFile(which, bytes, model)) {
            AskFilterError(frame, refusal->what.c_str(), refusal->why.c_str(), MB_ICONERROR);
            return false;
        }
    }
    if (auto refusal = sc4::CheckModel(model)) {
        AskFilterError(frame, refusal->what.c_str(), refusal->why.c_str(), MB_ICONERROR);
        return false;
    }
    return true;
}

Outcome Read(const Call& call, std::span<const uint8_t>, sc4::Model& model) {
    if (!ReadModel(call.frame, std::string(GetFolderPart(call.path)), model)) return 0;
    return kGoOn;
}

DWORD ToScene(const Call& call, sc4::Model& model) {
    offroader::AddImportedModel(model, *call.objects, *call.engine);
    return 1;
}

const filterkit::ImportFormat<sc4::Model> kImport{
    .box = AskFilterError,
    .cannotOpen = {kCanNotOpen, kMissing, MB_ICONERROR, filterkit::Names::fileName},
    .read = Read,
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
    .box = AskFilterError,
    .needs = filterkit::Needs::nothing,
    .fromScene = NoScene,
    .write = NoBytes,
    .cannotSave = {"Error rewriting file", "Invalid Attributes?", MB_ICONQUESTION},
    .done = 1,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)
