// rcracer.qlf: imports and exports Re-Volt vehicles, a family of .prm files
// listed with their offsets and texture names in "ql_model.inf" in the
// vehicle's folder.
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <string>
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
#include "filtercommon/runner.h"
#include "platform/prompt.h"
#include "rcracer/prm.h"
#include "rcracer/scene_adapter.h"
#include "rcracer/side_file.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT, 1, "ReVolt Meshes (*.prm)|*.prm|", "prm")

namespace {

constexpr const char* kNoSideFile =
    "\"QL_Model.INF\" file was not found. Creating newer one.\nThis file is required to simplify import/export "
    "routines and for\nproper loading of neccessary textures.";
constexpr const char* kSideFileBusy =
    "Can't open \"QL_Model.INF\" file. Is it already opened?\nClose this file and try exporting again.";

bool ReadSideFile(const std::string& path, rcracer::SideFile& side) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    side = rcracer::ParseSideFile(std::string(bytes.begin(), bytes.end()));
    return true;
}

// Reads one listed or chosen file into a part; false with why when the file
// is damaged (or, with texture pages by letter, uses a page without one).
bool ReadPart(const std::string& path, rcracer::PrmPart& part, bool suffixes, std::string& why) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        why = "Invalid file attributes";
        return false;
    }
    prm::ReadResult read = prm::ReadPrm(bytes);
    if (!read.ok) {
        why = read.error + " in " + part.fileName;
        return false;
    }
    if (suffixes)
        for (const prm::Mesh& mesh : read.file)
            for (const prm::Polygon& p : mesh.polygons)
                if (p.page != prm::UNTEXTURED_PAGE && p.page >= 26) {
                    why = "a texture page without a letter in " + part.fileName;
                    return false;
                }
    part.meshes = std::move(read.file);
    return true;
}

// Adds the parts; the names of the meshes left out for having no polygons,
// as one clause ("" when none was).
std::string AddParts(const std::vector<rcracer::PrmPart>& parts, bool suffixes, tObjectSet& objects,
                     CDirect3D& engine) {
    rcracer::PageMaterialMap pages;
    std::vector<std::string> leftOut;
    for (const rcracer::PrmPart& part : parts) rcracer::AddPrmPart(part, suffixes, pages, objects, engine, leftOut);
    if (leftOut.empty()) return {};
    std::string names;
    for (const std::string& name : leftOut) names += (names.empty() ? "\"" : ", \"") + name + "\"";
    return (leftOut.size() == 1 ? "mesh " + names + " has" : "meshes " + names + " have") + " no polygons";
}

void ReportFacelessMeshes(QWidget* frame, const std::string& why) {
    if (!why.empty())
        filterkit::ShowFilterMessage(frame, "Meshes without faces were left out", why.c_str(), MB_ICONEXCLAMATION);
}

DWORD RefuseImport(QWidget* frame, const std::string& why) {
    filterkit::ShowFilterMessage(frame, "Can not open the file", why.c_str(), MB_ICONERROR);
    return 0;
}

// The chosen file alone; a new side file listing it when there was none.
// Without a side file its notice comes first, also before the message of a
// chosen file that can't be opened.
DWORD ImportChosen(QWidget* frame, const std::string& path, bool suffixes, bool createSideFile, tObjectSet& objects,
                   CDirect3D& engine) {
    rcracer::PrmPart part;
    part.fileName = std::string(GetFileNamePart(path));
    if (createSideFile && !CDiskFile(path, CDiskFile::modeRead).IsOpen()) {
        platform::messageBox(frame, kNoSideFile, "Importing...", MB_ICONINFORMATION);
        return RefuseImport(frame, "Invalid file attributes");
    }
    std::string why;
    if (!ReadPart(path, part, suffixes, why)) return RefuseImport(frame, why);
    if (createSideFile) {
        platform::messageBox(frame, kNoSideFile, "Importing...", MB_ICONINFORMATION);
        std::string error;
        WriteFileAtomically(JoinPath(FilterFileFolder(path), rcracer::SIDE_FILE_NAME),
                            rcracer::FormatCreatedSideFile(part.fileName), error);
    }
    ReportFacelessMeshes(frame, AddParts({part}, suffixes, objects, engine));
    return 1;
}

// The files the side file lists that open, read into parts; false with why
// when one is damaged.
bool ReadListedParts(const std::string& folder, const rcracer::SideFile& side, std::vector<rcracer::PrmPart>& parts,
                     std::string& why) {
    for (const rcracer::SideEntry& entry : side.entries) {
        const std::string file = JoinPath(folder, entry.file);
        if (!CDiskFile(file, CDiskFile::modeRead).IsOpen()) continue;
        rcracer::PrmPart part;
        part.fileName = entry.file;
        part.texture = entry.texture;
        for (int i = 0; i < 3; ++i) part.offset[i] = entry.offset[i];
        if (!ReadPart(file, part, side.suffixes, why)) return false;
        parts.push_back(std::move(part));
    }
    return true;
}

// A side file whose list is not whole: what is wrong with it and which files
// come in.
void ReportDamagedSideFile(QWidget* frame, const std::string& damage, const std::vector<rcracer::PrmPart>& parts,
                           const std::string& faceless) {
    const std::string what = std::string(rcracer::SIDE_FILE_NAME) + " is damaged";
    std::string why = damage + "; imported:";
    for (const rcracer::PrmPart& part : parts) why += (&part == &parts.front() ? " " : ", ") + part.fileName;
    if (!faceless.empty()) why += "; left out: " + faceless;
    filterkit::ShowFilterMessage(frame, what.c_str(), why.c_str(), MB_ICONWARNING);
}

// A whole list none of whose files opens: the chosen file comes in only
// through the list.
void ReportNoListedFile(QWidget* frame, const std::string& chosen) {
    const std::string what = std::string("None of the files ") + rcracer::SIDE_FILE_NAME + " lists could be opened";
    const std::string why = chosen + " is imported only when " + rcracer::SIDE_FILE_NAME + " lists it";
    filterkit::ShowFilterMessage(frame, what.c_str(), why.c_str(), MB_ICONWARNING);
}

using filterkit::Call;
using filterkit::Outcome;

// The chosen file, or every file the side file lists: the import opens
// them itself.
DWORD ToScene(const Call& call, filterkit::OwnFiles&) {
    const std::string& path = call.path;
    QWidget* frame = call.frame;
    tObjectSet& objects = *call.objects;
    CDirect3D& engine = *call.engine;
    const std::string folder = FilterFileFolder(path);
    rcracer::SideFile side;
    if (!ReadSideFile(JoinPath(folder, rcracer::SIDE_FILE_NAME), side))
        return ImportChosen(frame, path, false, true, objects, engine);
    // "USE_THIS_FILE NO" reads the chosen file alone with the suffix setting read before it.
    if (side.suffixesAtNo) return ImportChosen(frame, path, *side.suffixesAtNo, false, objects, engine);
    // Every listed file is read before anything joins the scene, so that a
    // damaged one leaves the scene as it was.
    std::vector<rcracer::PrmPart> parts;
    std::string why;
    if (!ReadListedParts(folder, side, parts, why)) return RefuseImport(frame, why);
    // A damaged list may have lost the chosen file's entry: it comes in
    // beside what the whole entries list.
    const std::string chosen(GetFileNamePart(path));
    const bool listed = std::any_of(parts.begin(), parts.end(), [&](const auto& p) { return p.fileName == chosen; });
    if (!side.damage.empty() && !listed) {
        rcracer::PrmPart part;
        part.fileName = chosen;
        if (!ReadPart(path, part, side.suffixes, why)) return RefuseImport(frame, why);
        parts.push_back(std::move(part));
    }
    const std::string faceless = AddParts(parts, side.suffixes, objects, engine);
    if (!side.damage.empty())
        ReportDamagedSideFile(frame, side.damage, parts, faceless);
    else if (parts.empty())
        ReportNoListedFile(frame, chosen);
    else
        ReportFacelessMeshes(frame, faceless);
    return 1;
}

const filterkit::ImportFormat<filterkit::OwnFiles> kImport{
    .toScene = ToScene,
};

// What Export writes: the side file and the vehicle's files it lists.
struct Written {
    std::string sidePath;
    rcracer::SideFile side;
    rcracer::ExportPlan plan;
};

// An empty scene is refused before the side file is rewritten.
Outcome Prepare(Call& call, Written&) {
    if (call.objects->count > 0) return filterkit::kGoOn;
    filterkit::ShowFilterMessage(call.frame, "there is nothing to export.", "the scene holds no object.",
                                 MB_ICONWARNING);
    return 0;
}

bool FromScene(const Call& call, Written& out, std::string& error) {
    const std::string folder = FilterFileFolder(call.path);
    out.sidePath = JoinPath(folder, rcracer::SIDE_FILE_NAME);
    rcracer::SideFile& side = out.side;
    if (ReadSideFile(out.sidePath, side)) side.entries.clear();
    if (!rcracer::PlanExport(*call.objects, *call.engine, side.suffixes, out.plan, error)) return false;
    if (out.plan.files.empty()) {
        error = "no object has faces; nothing was written.";
        return false;
    }
    for (const std::string& name : out.plan.unknownLevels)
        platform::appMessageBox(("Unknown Level of detail in object: " + name).c_str());
    if (!out.plan.renamed.empty()) {
        std::string text = "Names with blanks are written with '_' in their place in ";
        text += rcracer::SIDE_FILE_NAME;
        text += ":";
        for (const std::string& name : out.plan.renamed) text += "\n" + name;
        platform::appMessageBox(text.c_str());
    }
    if (!out.plan.faceless.empty()) {
        std::string text = "Objects without faces were left out:";
        for (const std::string& name : out.plan.faceless) text += "\n" + name;
        platform::appMessageBox(text.c_str());
    }
    return true;
}

bool NoBytes(const Call&, const Written&, std::vector<uint8_t>&, std::string&) { return true; }

// The side file first, then each listed file; the first that can't be
// written is said and ends the export.
DWORD WriteFiles(const Call& call, const Written& out) {
    QWidget* frame = call.frame;
    const std::string folder = FilterFileFolder(call.path);
    rcracer::SideFile side = out.side;
    std::string error;
    for (const rcracer::ExportFile& file : out.plan.files) side.entries.push_back(file.entry);
    if (!WriteFileAtomically(out.sidePath, rcracer::FormatSideFile(side), error)) {
        platform::messageBox(frame, kSideFileBusy, "Error exporting:", MB_ICONWARNING);
        return 0;
    }
    for (const rcracer::ExportFile& file : out.plan.files) {
        const std::string target = JoinPath(folder, file.name);
        // The old file is kept as the backup; it stays in place until the new
        // one is completely on disk.
        std::vector<uint8_t> old;
        if (ReadWholeFile(target, old)) WriteFileAtomically(JoinPath(folder, file.backup), old, error);
        if (!WriteFileAtomically(target, file.bytes, error)) {
            filterkit::ShowFilterMessage(frame, "Error rewriting file", error.c_str(), MB_ICONEXCLAMATION);
            return 0;
        }
    }
    return 0;
}

const filterkit::ExportFormat<Written> kExport{
    .prepare = Prepare,
    .fromScene = FromScene,
    .write = NoBytes,
    .cannotWrite = {"Can not write the file", "", MB_ICONEXCLAMATION},
    .writesFile = false,
    .finish = WriteFiles,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)
