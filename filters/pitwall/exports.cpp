// pitwall.qlf: imports and exports Grand Prix 4 ".gp4" car meshes.
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/finite.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "pitwall/gp4_reader.h"
#include "pitwall/gp4_writer.h"
#include "pitwall/scene_adapter.h"
#include "platform/prompt.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT, 1, "Grand Prix files(*.gp4)|*.gp4|", "gp4")

namespace {

using filterkit::Call;

// Both Import and Export answer 3 when done, which ends the host's batch.
constexpr DWORD kDone = 3;

// A file that yields no object although it announces mesh blocks the stream
// never reaches, or holds triangles no group uses, lost its meshes to a
// damaged list tag: it is refused, not imported as an empty model.  (The
// file of an empty scene has one block without triangles.)
bool MeshesLost(const gp4::ReadResult& read) {
    if (pitwall::Gp4FileHasObjects(read.file)) return false;
    if (read.kind == gp4::ReadKind::blocksMissing) return true;
    for (const gp4::MeshBlock& block : read.file.blocks)
        if (!block.triangles.empty()) return true;
    return false;
}

// A file of another version is refused with the game's own words, and one
// whose meshes were all lost as a damaged one.
gp4::ReadResult ReadImported(std::span<const uint8_t> bytes) {
    gp4::ReadResult read = gp4::ReadGp4File(bytes);
    if (read.kind == gp4::ReadKind::badVersion) {
        read.ok = false;
        read.error = "File is locked or has an invalid header.";
    } else if (read.ok && MeshesLost(read)) {
        read.ok = false;
        read.error = "the file is damaged: none of its meshes could be read";
    }
    return read;
}

DWORD ToScene(const Call& call, gp4::File& file) {
    pitwall::AddGp4Scene(file, *call.objects, *call.engine);
    return kDone;
}

// A position, normal or texture coordinate that is NaN or infinity has no
// place in the file: the export refuses, naming the object.
bool FromScene(const Call& call, gp4::File& file, std::string& error) {
    if (const int bad = filterkit::FirstNotFinite(*call.objects); bad >= 0) {
        error = filterkit::NotFiniteReason(call.objects->objects[bad]);
        return false;
    }
    return pitwall::BuildGp4File(*call.objects, *call.engine, file, error);
}

bool Write(const Call&, const gp4::File& file, std::vector<uint8_t>& bytes, std::string& error) {
    return gp4::WriteGp4File(file, bytes, error);
}

const filterkit::ImportFormat<gp4::File, gp4::ReadResult> kImport{
    .cannotOpen = {"Can't open file", "interlocked or share violation", MB_ICONHAND},
    .reader = ReadImported,
    .refused = {.what = "Can't read this file!", .style = MB_ICONHAND},
    .toScene = ToScene,
};

const filterkit::ExportFormat<gp4::File> kExport{
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {"Can't write file", "", MB_ICONHAND},
    .cannotSave = {"Can't open file", "interlocked or share violation", MB_ICONHAND},
    .systemReason = true,
    .done = kDone,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)
