// chunkmesh.qlf: imports and exports 3D Studio files.
#include <string>
#include <vector>

#include "chunkmesh/chunk3ds_reader.h"
#include "chunkmesh/chunk3ds_writer.h"
#include "chunkmesh/scene_adapter.h"
#include "chunkmesh/warning_dialog.h"
#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/write_failure.h"
#include "filtercommon/probe.h"
#include "platform/prompt.h"
#include "filtercommon/readfile.h"

QL_FILTER_PROBES(0x106E107A, SUP_IMPORT | SUP_EXPORT, 1, "3D Studio files (*.3ds)|*.3ds|", "3ds")

namespace {

constexpr const char* kCannotRead = "Can not read the specified file";

// The damaged entries of a file read, for one message: the first with why,
// then how many more.
std::string SkippedText(const std::vector<std::string>& skipped) {
    std::string text = "a damaged " + skipped.front();
    if (skipped.size() > 1) text += " and " + std::to_string(skipped.size() - 1) + " more damaged entries";
    return text;
}

}  // namespace

QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        AskFilterError(frame, "Can not open the specified file", "invalid file attributes", MB_ICONEXCLAMATION);
        return 0;
    }
    auto askVersion = [frame](int) {
        const char* why = "wrong version number.\nThe filter might try to import the meshes anyway.\nWant to continue?";
        return AskFilterError(frame, kCannotRead, why, MB_ICONQUESTION | MB_YESNO) == IDYES;
    };
    chunk3ds::ReadResult read = chunk3ds::ReadChunkFile(bytes, askVersion);
    // A refused file gets its one message; notes on its parts would only add to it.
    if (!read.ok) {
        AskFilterError(frame, kCannotRead, read.error.c_str(), MB_ICONEXCLAMATION);
        return 0;
    }
    for (const std::string& note : read.notes) platform::appMessageBox(note.c_str());
    if (!objects || !engine) return 0;
    AddFileFolderToTexturePaths(engine, path);
    chunkmesh::AddImportedScene(read.file, *objects, *engine);
    if (!read.skipped.empty()) {
        const std::string why = SkippedText(read.skipped);
        AskFilterError(frame, "Damaged parts of the file were left out", why.c_str(), MB_ICONEXCLAMATION);
    }
    return 1;
}

QL_EXPORT DWORD Export(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    if (!objects || !engine) return 0;
    chunk3ds::File file;
    std::vector<std::string> warnings;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!chunkmesh::BuildExportFile(*objects, *engine, file, warnings, error) ||
        !chunk3ds::WriteChunkFile(file, bytes, error)) {
        AskFilterError(frame, "Can not write the specified file", error.c_str(), MB_ICONEXCLAMATION);
        return 0;
    }
    // The old file stays whole until the new one is completely on disk.
    std::string writeError;
    if (!WriteFileAtomically(path, bytes, writeError)) {
        AskFilterError(frame, "Error rewriting file", WriteFailureReason("Invalid Attributes?", writeError).c_str(),
                       MB_ICONEXCLAMATION);
        return 0;
    }
    if (!warnings.empty()) chunkmesh::ShowChunkWarnings(frame, warnings);
    return 1;
}
