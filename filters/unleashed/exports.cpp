// unleashed.qlf: imports Need for Speed 5 car and track meshes (.crp).  A
// packed file is unpacked and written back in place (the packed original
// kept beside it as a backup); importing it again reads the meshes.
#include <optional>
#include <string>
#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/backup.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/readfile.h"
#include "filtercommon/runner.h"
#include "platform/prompt.h"
#include "unleashed/crp_dump.h"
#include "unleashed/crp_parser.h"
#include "unleashed/crp_reader.h"
#include "unleashed/refpack.h"
#include "unleashed/scene_adapter.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT, 1, "NFS5 mesh data (*.crp)|*.crp|", "crp")

namespace {

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Outcome;

// What Import reads: the report switches, then the meshes.
struct Imported {
    uint32_t switches = 0;
    crp::File file;
};

// The switch word from "config.txt" in the current folder; all off when
// there is none.
uint32_t ReadSwitchFile() {
    const std::optional<std::string> found = FindFileNoCase("", crp::kSwitchFileName);
    std::vector<uint8_t> text;
    if (!found || !ReadWholeFile(*found, text)) return 0;
    return crp::ReadSwitches(text);
}

// The report goes to "info.txt" in the current folder; a report that cannot
// be written is left out without failing the import.
void WriteDump(const crp::Dump& dump) {
    if (!dump.Enabled()) return;
    std::string error;
    WriteFileAtomically(crp::kDumpFileName, dump.Bytes(), error);
}

// The packed file becomes its unpacked image; the packed original is kept
// as "<name>.bak" beside it.  Nothing is imported.
void UnpackInPlace(QWidget* frame, const std::string& path) {
    CRPParser parser(path);
    std::vector<uint8_t> image;
    if (!parser.Unpack() || !parser.CopyImage(image)) {
        filterkit::ShowFilterMessage(frame, "Error unpacking input file", parser.Error().c_str(), MB_ICONWARNING);
        return;
    }
    std::string error;
    if (!CreateFileBackup(path, error)) {
        filterkit::ShowFilterMessage(frame, "Error keeping a backup of the packed file", error.c_str(), MB_ICONWARNING);
        return;
    }
    if (!WriteFileAtomically(path, image, error))
        filterkit::ShowFilterMessage(frame, "Error writing the unpacked file", error.c_str(), MB_ICONWARNING);
}

// Texture sets go to the current folder as "<n>.fsh"; the first that cannot
// be written is reported.
void WriteTextureSets(QWidget* frame, const std::vector<crp::TextureSet>& sets) {
    for (const crp::TextureSet& set : sets) {
        std::string error;
        if (!WriteFileAtomically(set.FileName(), set.bytes, error)) {
            const std::string what = "Error writing texture file " + set.FileName();
            filterkit::ShowFilterMessage(frame, what.c_str(), error.c_str(), MB_ICONWARNING);
            return;
        }
    }
}

Outcome Begin(Call&, Imported& imported) {
    imported.switches = ReadSwitchFile();
    return kGoOn;
}

// A packed file is unpacked in place, and a file of no articles holds
// nothing to import: either ends the import without the refusal's message.
crp::ReadResult Read(const Call& call, Imported& imported, std::span<const uint8_t> bytes) {
    const std::string& path = call.path;
    if (refpack::IsPacked(bytes)) {
        UnpackInPlace(call.frame, path);
        return {};
    }
    crp::Dump dump(imported.switches);
    crp::ReadResult read = crp::ReadCrp(bytes, path, dump);
    WriteDump(dump);
    if (read.kind == crp::ReadKind::noArticles) return {};
    // Articles none of whose parts could be built (their descriptors
    // overwritten or skipped) leave nothing to import: the file is damaged.
    if (read.ok && read.file.meshes.empty()) {
        read.ok = false;
        read.error = std::string(GetFileNamePart(path)) +
                     " holds no part with vertices, normals, texture coordinates and polygon blocks";
    }
    return read;
}

DWORD ToScene(const Call& call, Imported& imported) {
    unleashed::AddMeshes(imported.file, *call.objects);
    WriteTextureSets(call.frame, imported.file.textureSets);
    return 1;
}

const filterkit::ImportFormat<Imported, crp::ReadResult> kImport{
    .answer = filterkit::BoxAnswer::zeroForOk,
    .wait = filterkit::Wait::overCall,
    .begin = Begin,
    .cannotOpen = {"Error opening input file for importing", "already opened, or has invalid attributes",
                   MB_ICONWARNING},
    .callReader = Read,
    .refused = {.what = "The file is damaged", .style = MB_ICONWARNING, .silentWithoutReason = true},
    .needs = filterkit::Needs::objects,
    .toScene = ToScene,
};

}  // namespace

QL_FILTER_IMPORT(kImport)

// Import only: the host never calls this.
QL_FILTER_EXPORT_NONE(1)
