// offroader.qlf: imports Screamer 4x4 vehicles.  The chosen info file only
// has to be readable; the mesh is read from six side files beside it.
#include <string>
#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/readfile.h"
#include "offroader/sc4_reader.h"
#include "offroader/scene_adapter.h"
#include "platform/prompt.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT, 1, "Screamer 4x4 info files (*.sc4)|*.sc4|", "sc4")

namespace {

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

}  // namespace

QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> info;
    if (!ReadWholeFile(path, info)) {
        AskFilterError(frame, (kCanNotOpen + std::string(GetFileNamePart(path))).c_str(), kMissing, MB_ICONERROR);
        return 0;
    }
    sc4::Model model;
    if (!ReadModel(frame, std::string(GetFolderPart(path)), model)) return 0;
    if (!objects || !engine) return 0;
    offroader::AddImportedModel(model, *objects, *engine);
    return 1;
}

// Not offered by the host (the filter declares import only): makes the
// named file empty.
QL_EXPORT DWORD Export(const char* pathArg, QWidget* frame, tObjectSet*, tUnDataSet*, CDirect3D*, tSystemRequest,
                       QLModule, QLModule) {
    std::string error;
    if (!WriteFileAtomically(CopyFilterPath(pathArg), std::vector<uint8_t>{}, error)) {
        AskFilterError(frame, "Error rewriting file", "Invalid Attributes?", MB_ICONQUESTION);
        return 0;
    }
    return 1;
}
