// midtowntwo.qlf: imports and exports Midtown Madness 2 vehicle packages
// with their pivot files and collision file.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/readfile.h"
#include "filtercommon/runner.h"
#include "filtercommon/text.h"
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

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Outcome;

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
        filterkit::ShowFilterMessage(frame, what.c_str(), "file missing", MB_ICONEXCLAMATION);
        return;
    }
    const pkg::BoundResult read = pkg::ReadBound(*text);
    if (!read.ok) {
        filterkit::ShowFilterMessage(frame, "Invalid _BOUND.bnd file.", read.error.c_str(), MB_ICONEXCLAMATION);
        return;
    }
    tObject bound = BuildBoundObject(read.file);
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
    // A collision file of no polygon is one the import refuses: an older
    // one stays as it was.
    const bool boundWithoutFaces = out.bound && out.bound->triangles.empty();
    if (boundWithoutFaces)
        filterkit::ShowFilterMessage(frame, "The collision file was not written", "the BOUND object has no faces",
                                     MB_ICONEXCLAMATION);
    if (out.bound && !boundWithoutFaces) {
        bool exists = false;
        const std::string boundFolder = SiblingFolder(path, "bound", &exists);
        std::error_code ec;
        if (!exists) std::filesystem::create_directory(boundFolder, ec);
        ok = WriteSide(boundFolder, base + "_BOUND.bnd", Bytes(pkg::WriteBound(*out.bound))) && ok;
    }
    if (!ok)
        filterkit::ShowFilterMessage(frame, "Error writing the pivot, text or collision files",
                                     "already opened, or has invalid attributes", MB_ICONEXCLAMATION);
}

DWORD ToScene(const Call& call, pkg::ReadResult& package) {
    QWidget* frame = call.frame;
    const std::string& path = call.path;
    const pkg::ReadResult& read = package;
    // A package cut short or partly damaged still brings its whole sections
    // and the collision file; the user is told what was left out.
    if (!read.notes.empty()) {
        const std::string damage = filterkit::JoinedNotes(read.notes);
        filterkit::ShowFilterMessage(frame, "Error reading the package", damage.c_str(), MB_ICONEXCLAMATION);
    }
    const std::string folder = PackageFolder(path);
    const std::string stem(RemoveExtension(GetFileNamePart(path)));
    auto pivots = [&](const std::string& part) -> std::optional<pkg::Mtx> {
        const std::optional<std::string> file = ReadSideFile(folder, ReadPivotName(stem, part));
        pkg::Mtx mtx{};
        if (!file || !pkg::ReadMtx(Bytes(*file), mtx)) return std::nullopt;
        return mtx;
    };
    AddImportedPackage(read.file, pivots, SiblingFolder(path, "Texture"), *call.objects, *call.engine);
    ImportBound(frame, path, *call.objects);
    return 1;
}

// What Export writes: the package of the scene as the user asks for it.
struct Written {
    ExportOptions options;
    ExportPackage out;
};

Outcome Prepare(Call& call, Written& written) {
    CPkgExportDlg dialog(call.frame, call.request);
    if (dialog.DoModal() != IDOK) return 0;
    ExportOptions& options = written.options;
    options.type = dialog.type;
    options.dashboardShaders = LowerCase(call.path).find("_dash") != std::string::npos;
    options.replaceSuffix = dialog.replaceSuffix;
    options.paintjobs = dialog.paintjobs;
    return kGoOn;
}

// An object with a number that is not finite is refused ahead of any other
// fault: the build checks the numbers as it goes, and where it fails or
// meets one, the first such object is named.
bool FromScene(const Call& call, Written& written, std::string& error) {
    bool finite = false;
    const bool built = BuildExportPackage(*call.objects, *call.engine, written.options, PackageBase(call.path),
                                          written.out, error, &finite);
    if (built && finite) return true;
    if (const int bad = filterkit::FirstNotFinite(*call.objects); bad >= 0) {
        error = filterkit::NotFiniteReason(call.objects->objects[bad]);
        return false;
    }
    return built;
}

bool Write(const Call&, const Written& written, std::vector<uint8_t>& bytes, std::string& error) {
    return pkg::WritePackage(written.out.file, bytes, error);
}

DWORD Finish(const Call& call, const Written& written) {
    WriteSideFiles(call.frame, call.path, written.out);
    return 0;
}

const filterkit::ImportFormat<pkg::ReadResult, pkg::ReadResult> kImport{
    .answer = filterkit::BoxAnswer::zeroForOk,
    .wait = filterkit::Wait::overWork,
    .cannotOpen = {"Error opening input file for importing", "already opened, or has invalid attributes",
                   MB_ICONEXCLAMATION},
    .reader = pkg::ReadPackage,
    .refused = {.what = "Error reading the package", .style = MB_ICONEXCLAMATION},
    .toScene = ToScene,
};

// The old file stays whole until the new one is completely on disk.
const filterkit::ExportFormat<Written> kExport{
    .wait = filterkit::Wait::overWork,
    .prepare = Prepare,
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {"Can not write the package", "", MB_ICONEXCLAMATION},
    .cannotSave = {"Error opening file for exporting", "already opened, or has invalid attributes", MB_ICONEXCLAMATION},
    .systemReason = true,
    .finish = Finish,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)
