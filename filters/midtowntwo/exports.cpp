// midtowntwo.qlf: imports and exports Midtown Madness 2 vehicle packages
// with their pivot files and collision file.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/readfile.h"
#include "filtercommon/text.h"
#include "filtercommon/write_failure.h"
#include "midtowntwo/export_dialog.h"
#include "midtowntwo/pkg_reader.h"
#include "midtowntwo/pkg_writer.h"
#include "midtowntwo/scene_adapter.h"
#include "midtowntwo/side_files.h"
#include "platform/prompt.h"

using filterkit::LowerCase;

QL_FILTER_PROBES(0x107A, SUP_IMPORT | SUP_EXPORT, 1, "Midtown Madness 2 (*.pkg)|*.pkg|", "pkg")

namespace {

using namespace midtowntwo;

struct WaitCursor {
    WaitCursor() { platform::beginWaitCursor(); }
    ~WaitCursor() { platform::endWaitCursor(); }
};

std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The collision file into an object named BOUND; a message when it is
// missing or damaged (the package's objects stay either way).
void ImportBound(QWidget* frame, const std::string& path, tObjectSet& objects) {
    const std::string base = PackageBase(path);
    const std::string name = base + "_BOUND.bnd";
    const std::optional<std::string> text = ReadSideFile(SiblingFolder(path, "Bound"), name);
    if (!text) {
        const std::string what = "Error opening ..\\Bound\\" + name + " file";
        PromptFilterError(frame, what.c_str(), "file missing", MB_ICONEXCLAMATION);
        return;
    }
    const pkg::BoundResult read = pkg::ReadBound(*text);
    if (!read.ok) {
        PromptFilterError(frame, "Invalid _BOUND.bnd file.", read.error.c_str(), MB_ICONEXCLAMATION);
        return;
    }
    tObject bound = BuildBoundObject(read.bound);
    objects.AddObjectMove(std::move(bound));
}

bool WriteSide(const std::string& folder, const std::string& name, std::span<const uint8_t> bytes) {
    std::string error;
    return WriteFileAtomically(JoinPath(folder, name), bytes, error);
}

// Pivot files and the text copy beside the package, the collision file in
// the sibling "bound" folder (made when there is none).
void WriteSideFiles(QWidget* frame, const std::string& path, const ExportPackage& out) {
    const std::string folder = PackageFolder(path), base = PackageBase(path);
    bool ok = true;
    for (const PivotFile& pivot : out.pivots) ok = WriteSide(folder, pivot.fileName, pkg::WriteMtx(pivot.mtx)) && ok;
    const std::string text = TEXT_COPY_HEADER + out.textCopy;
    ok = WriteSide(folder, base + ".txt", Bytes(text)) && ok;
    if (out.bound) {
        bool exists = false;
        const std::string boundFolder = SiblingFolder(path, "bound", &exists);
        std::error_code ec;
        if (!exists) std::filesystem::create_directory(boundFolder, ec);
        ok = WriteSide(boundFolder, base + "_BOUND.bnd", Bytes(pkg::WriteBound(*out.bound))) && ok;
    }
    if (!ok)
        PromptFilterError(frame, "Error writing the pivot, text or collision files",
                          "already opened, or has invalid attributes", MB_ICONEXCLAMATION);
}

}  // namespace

QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return DWORD(PromptFilterError(frame, "Error opening input file for importing",
                                       "already opened, or has invalid attributes", MB_ICONEXCLAMATION));
    WaitCursor wait;
    const pkg::ReadResult read = pkg::ReadPackage(bytes);
    if (!read.ok) {
        PromptFilterError(frame, "Error reading the package", read.error.c_str(), MB_ICONEXCLAMATION);
        return 0;
    }
    if (!objects || !engine) return 0;
    // A package cut short or partly damaged still brings its whole sections
    // and the collision file; the user is told what was left out.
    if (!read.notes.empty()) {
        const std::string damage = filterkit::JoinedNotes(read.notes);
        PromptFilterError(frame, "Error reading the package", damage.c_str(), MB_ICONEXCLAMATION);
    }
    const std::string folder = PackageFolder(path);
    const std::string stem(RemoveExtension(GetFileNamePart(path)));
    auto pivots = [&](const std::string& part) -> std::optional<pkg::Mtx> {
        const std::optional<std::string> file = ReadSideFile(folder, ReadPivotName(stem, part));
        pkg::Mtx mtx{};
        if (!file || !pkg::ReadMtx(Bytes(*file), mtx)) return std::nullopt;
        return mtx;
    };
    AddImportedPackage(read.file, pivots, SiblingFolder(path, "Texture"), *objects, *engine);
    ImportBound(frame, path, *objects);
    return 1;
}

QL_EXPORT DWORD Export(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest request, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    if (!objects || !engine) return 0;
    CPkgExportDlg dialog(frame, request);
    if (dialog.DoModal() != IDOK) return 0;
    WaitCursor wait;
    ExportOptions options;
    options.type = dialog.type;
    options.dashboardShaders = LowerCase(path).find("_dash") != std::string::npos;
    options.replaceSuffix = dialog.replaceSuffix;
    options.paintjobs = dialog.paintjobs;
    ExportPackage out;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!BuildExportPackage(*objects, *engine, options, PackageBase(path), out, error) ||
        !pkg::WritePackage(out.file, bytes, error)) {
        PromptFilterError(frame, "Can not write the package", error.c_str(), MB_ICONEXCLAMATION);
        return 0;
    }
    // The old file stays whole until the new one is completely on disk.
    if (!WriteFileAtomically(path, bytes, error)) {
        PromptFilterError(frame, "Error opening file for exporting",
                          WriteFailureReason("already opened, or has invalid attributes", error).c_str(),
                          MB_ICONEXCLAMATION);
        return 0;
    }
    WriteSideFiles(frame, path, out);
    return 0;
}
