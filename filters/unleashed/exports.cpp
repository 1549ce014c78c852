// unleashed.qlf: imports Need for Speed 5 car and track meshes (.crp).  A
// packed file is unpacked and written back in place (the packed original
// kept beside it as a backup), and its unpacked image is read in the same
// call.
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

// The packed file becomes its unpacked image, which is handed back to be
// read; the packed original is kept as "<name>.bak" beside it.  A file that
// cannot be unpacked or rewritten gets its message and stays as it was.
std::optional<std::vector<uint8_t>> UnpackInPlace(QWidget* frame, const std::string& path) {
    CRPParser parser(path);
    std::vector<uint8_t> image;
    if (!parser.Unpack() || !parser.CopyImage(image)) {
        filterkit::ShowFilterMessage(frame, "Error unpacking input file", parser.Error().c_str(), MB_ICONWARNING);
        return std::nullopt;
    }
    std::string error;
    if (!CreateFileBackup(path, error)) {
        filterkit::ShowFilterMessage(frame, "Error keeping a backup of the packed file", error.c_str(), MB_ICONWARNING);
        return std::nullopt;
    }
    if (!WriteFileAtomically(path, image, error)) {
        filterkit::ShowFilterMessage(frame, "Error writing the unpacked file", error.c_str(), MB_ICONWARNING);
        return std::nullopt;
    }
    return image;
}

// The parts left out, in one message: the first ten named, the rest
// counted.
void ShowLeftOut(QWidget* frame, const std::vector<std::string>& leftOut) {
    if (leftOut.empty()) return;
    constexpr size_t kNamed = 10;
    std::string why;
    for (size_t i = 0; i < leftOut.size() && i < kNamed; ++i) why += (i ? "\n" : "") + leftOut[i];
    if (leftOut.size() > kNamed) why += "\nand " + std::to_string(leftOut.size() - kNamed) + " more";
    filterkit::ShowFilterMessage(frame, "Parts that could not be built were left out", why.c_str(), MB_ICONWARNING);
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

// A packed file is unpacked in place and its image read.  A packed file
// that cannot be unpacked (its message shown) and a file of no articles
// (nothing to import) end the import without the refusal's message.
crp::ReadResult Read(const Call& call, Imported& imported, std::span<const uint8_t> bytes) {
    const std::string& path = call.path;
    std::optional<std::vector<uint8_t>> image;
    if (refpack::IsPacked(bytes)) {
        image = UnpackInPlace(call.frame, path);
        if (!image) return {};
        bytes = *image;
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
    ShowLeftOut(call.frame, imported.file.leftOut);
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
