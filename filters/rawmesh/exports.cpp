// rawmesh.qlf: imports and exports BIN 3D meshes (MTM1 and MTM2); the raw
// textures they name are turned into bitmaps on import.
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/choice.h"
#include "filtercommon/finite.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "platform/prompt.h"
#include "rawmesh/bin_reader.h"
#include "rawmesh/bin_writer.h"
#include "rawmesh/raw_texture.h"
#include "rawmesh/scene_adapter.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT, 1, "BIN 3D meshes (*.bin)|*.bin|", "bin")

namespace {

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Outcome;

constexpr DWORD kImported = 1;
constexpr DWORD kExported = 256;
constexpr const char* kInvalid = "Invalid BIN file";

DWORD ToScene(const Call& call, binmesh::File& file) {
    QWidget* frame = call.frame;
    if (!rawmesh::AddBinMesh(
            file, std::string(GetFileNamePart(call.path)), *call.objects, *call.engine,
            [frame](const std::string& texture) { return rawtexture::ConvertRawTexture(frame, texture); })) {
        filterkit::ShowFilterMessage(frame, kInvalid, "the mesh has no polygons; nothing was added.", MB_ICONERROR);
        return 0;
    }
    return kImported;
}

// What Export writes: the first object the user selects, in the layout the
// user picks.
struct Written {
    const tObject* object = nullptr;
    rawmesh::Generation generation = rawmesh::Generation::mtm2;
    binmesh::File file;
};

Outcome Prepare(Call& call, Written& out) {
    if (call.objects->count == 0) {
        filterkit::ShowFilterMessage(call.frame, "there is nothing to export.", "the scene holds no object.",
                                     MB_ICONWARNING);
        return 0;
    }
    call.objects->UnSelectAll();
    // A cancelled choice exports what is selected.
    filterkit::ChooseObjects(call.request, *call.objects,
                             "Choose an Object to Export\nThe first selected object will be exported");
    out.object = filterkit::FirstChosen(*call.objects);
    if (!out.object) return 0;
    // An object without faces is refused before anything is written: its
    // file would be one the import refuses, in place of the older one.
    if (out.object->faces.count == 0) {
        const std::string why =
            "the object \"" + std::string(out.object->name) + "\" has no faces; nothing was written.";
        filterkit::ShowFilterMessage(call.frame, "Can not write the object", why.c_str(), MB_ICONERROR);
        return 0;
    }
    const int answer =
        platform::messageBox(nullptr, "Force exporting in MTM1 format instead MTM2 format?", "Exporting", MB_YESNO);
    out.generation = answer == IDYES ? rawmesh::Generation::mtm1 : rawmesh::Generation::mtm2;
    return kGoOn;
}

bool FromScene(const Call& call, Written& out, std::string& error) {
    if (!filterkit::AllFinite(*out.object)) {
        error = filterkit::NotFiniteReason(*out.object);
        return false;
    }
    return rawmesh::BuildBinFile(*out.object, *call.engine, out.generation, out.file, error);
}

bool Write(const Call&, const Written& out, std::vector<uint8_t>& bytes, std::string&) {
    bytes = binmesh::WriteBinFile(out.file);
    return true;
}

DWORD Finish(const Call& call, const Written&) {
    call.objects->UnSelectAll();
    return kExported;
}

const filterkit::ImportFormat<binmesh::File, binmesh::ReadResult> kImport{
    .cannotOpen = {"Can not open the file", "Invalid file attributes", MB_ICONERROR},
    .reader = binmesh::ReadBinFile,
    .refused = {.what = kInvalid, .style = MB_ICONERROR},  // the one message of a refused file
    .toScene = ToScene,
};

const filterkit::ExportFormat<Written> kExport{
    .prepare = Prepare,
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {"Can not write the object", "", MB_ICONERROR},
    .cannotSave = {"Error rewriting file", "Invalid Attributes?", MB_ICONQUESTION},
    .finish = Finish,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)
