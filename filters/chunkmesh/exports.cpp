// chunkmesh.qlf: imports and exports 3D Studio files.
#include <string>
#include <vector>

#include "chunkmesh/chunk3ds_reader.h"
#include "chunkmesh/chunk3ds_writer.h"
#include "chunkmesh/scene_adapter.h"
#include "chunkmesh/warning_dialog.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "platform/prompt.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT, 1, "3D Studio files (*.3ds)|*.3ds|", "3ds")

namespace {

using filterkit::Call;

constexpr const char* kCannotRead = "Can not read the specified file";

// The damaged entries of a file read, for one message: the first with why,
// then how many more.
std::string SkippedText(const std::vector<std::string>& skipped) {
    std::string text = "a damaged " + skipped.front();
    if (skipped.size() > 1) text += " and " + std::to_string(skipped.size() - 1) + " more damaged entries";
    return text;
}

// Why a file read whole yields nothing: its damaged entries, or that it
// holds no mesh with vertices and faces (and no material).
std::string NothingToImport(const Call& call, const chunk3ds::File& file) {
    if (!file.skipped.empty()) return SkippedText(file.skipped);
    return std::string(GetFileNamePart(call.path)) + " holds no triangle mesh with vertices and faces";
}

// The version question is asked as the file is read.  A refused file gets
// its one message; notes on its parts would only add to it.  A file that
// yields nothing (unless the user stopped the read) is refused too, and
// leaves its folder out of the texture paths.
chunk3ds::ReadResult ReadFile(const Call& call, chunk3ds::File&, std::span<const uint8_t> bytes) {
    QWidget* frame = call.frame;
    auto askVersion = [frame](int) {
        const char* why = "wrong version number.\nThe filter might try to import the meshes anyway.\nWant to continue?";
        return filterkit::ShowFilterMessage(frame, kCannotRead, why, MB_ICONQUESTION | MB_YESNO,
                                            filterkit::BoxAnswer::pressed) == IDYES;
    };
    chunk3ds::ReadResult read = chunk3ds::ReadChunkFile(bytes, askVersion);
    if (read.ok && read.kind != chunk3ds::ReadKind::stoppedAtVersion && chunkmesh::AddsNothing(read.file)) {
        read.ok = false;
        read.error = NothingToImport(call, read.file);
    }
    return read;
}

void ShowNotes(const Call&, const std::vector<std::string>& notes) {
    for (const std::string& note : notes) platform::appMessageBox(note.c_str());
}

DWORD ToScene(const Call& call, chunk3ds::File& file) {
    AddFileFolderToTexturePaths(call.engine, call.path);
    chunkmesh::AddImportedScene(file, *call.objects, *call.engine);
    // The damaged entries, then the objects without faces, in one message.
    std::vector<std::string> leftOut = file.skipped;
    leftOut.insert(leftOut.end(), file.faceless.begin(), file.faceless.end());
    if (!leftOut.empty()) {
        const std::string why = SkippedText(leftOut);
        filterkit::ShowFilterMessage(call.frame, "Damaged parts of the file were left out", why.c_str(),
                                     MB_ICONEXCLAMATION);
    }
    return 1;
}

// A file to write, with the warnings shown once it is written.
struct Written {
    chunk3ds::File file;
    std::vector<std::string> warnings;
};

// A position, normal or texture coordinate that is NaN or infinity has no
// place in the file: the export refuses, naming the object.
// An object with a number that is not finite is refused ahead of any other
// fault: the build checks the numbers as it goes, and where it fails or
// meets one, the first such object is named.
bool FromScene(const Call& call, Written& out, std::string& error) {
    bool finite = false;
    const bool built = chunkmesh::BuildExportFile(*call.objects, *call.engine, out.file, out.warnings, error, &finite);
    if (built && finite) return true;
    if (const int bad = filterkit::FirstNotFinite(*call.objects); bad >= 0) {
        error = filterkit::NotFiniteReason(call.objects->objects[bad]);
        return false;
    }
    return built;
}

bool Write(const Call&, const Written& out, std::vector<uint8_t>& bytes, std::string& error) {
    return chunk3ds::WriteChunkFile(out.file, bytes, error);
}

DWORD Finish(const Call& call, const Written& out) {
    if (!out.warnings.empty()) chunkmesh::ShowChunkWarnings(call.frame, out.warnings);
    return 1;
}

const filterkit::ImportFormat<chunk3ds::File, chunk3ds::ReadResult> kImport{
    .cannotOpen = {"Can not open the specified file", "invalid file attributes", MB_ICONEXCLAMATION},
    .callReader = ReadFile,
    .refused = {.what = kCannotRead, .style = MB_ICONEXCLAMATION},
    .notes = ShowNotes,
    .toScene = ToScene,
};

const filterkit::ExportFormat<Written> kExport{
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {"Can not write the specified file", "", MB_ICONEXCLAMATION},
    .cannotSave = {"Error rewriting file", "Invalid Attributes?", MB_ICONEXCLAMATION},
    .systemReason = true,
    .finish = Finish,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)
