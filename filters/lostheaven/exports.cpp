// lostheaven.qlf: imports and exports Mafia .4ds models; "Object Settings..."
// gives the scene's objects their part kinds.
#include <algorithm>
#include <string>
#include <vector>

#include "dravel/log.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "lostheaven/fourds_codec.h"
#include "lostheaven/object_settings.h"
#include "lostheaven/scene_adapter.h"
#include "platform/prompt.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT | SUP_TOOLS, 1, "Mafia 4DS files(*.4ds)|*.4ds|", "4ds")

namespace {

constexpr const char* kProcName = "Object Settings...";
constexpr DWORD kDone = 3;

}  // namespace

QL_EXPORT DWORD GetProcsAmount(DWORD) { return 1; }
QL_EXPORT DWORD PlaceType(DWORD) { return PT_MAINMENU; }
QL_EXPORT const char* GetProgrammingProcName(DWORD j) { return j == 0 ? kProcName : nullptr; }
QL_EXPORT const char* GetProcName(DWORD j) { return GetProgrammingProcName(j); }
QL_EXPORT const char* GetProcComment(DWORD) { return "Mafia 4DS filter object's settings\n"; }
QL_EXPORT const char* GetMenuFolder(DWORD j) { return j == 0 ? "&Tools\\Filters\\Mafia" : nullptr; }

QL_EXPORT DWORD ObjectSettingsActivate(tProcParams* params) {
    tSystemRequest request = params ? params->systemRequest : CurrentState.params.systemRequest;
    lostheaven::CObjectSettingsDlg dialog(nullptr, CurrentState.params.objectSet, request);
    if (dialog.DoModal() != IDOK) dialog.Restore();
    return 0;
}

namespace {

using filterkit::Call;

// A file whose frame list ends before its first frame, or that goes on past
// the end of an empty list, was read out of step (a length field off by a
// byte makes its count or its first frame look like nothing this filter
// reads): it is refused like a damaged file, with nothing added.  A file of
// materials alone still imports them.
fourds::ReadResult ReadImported(std::span<const uint8_t> bytes) {
    fourds::ReadResult read = fourds::ReadFile(bytes);
    const fourds::File& f = read.file;
    if (read.ok && f.frames.empty() && !read.notes.empty()) {
        read.ok = false;
        read.error = "the file is damaged: " + read.notes.front();
    } else if (read.ok && f.frames.empty() && (f.endedAtForeignFrame || f.bytesAfterEnd > 1)) {
        read.ok = false;
        read.error = "the file is damaged: it holds no frame this filter reads";
    }
    return read;
}

// Returns 3 after a file read (the host keeps the import's undo block and
// ends a multi-file batch after this file); a file whose frame list ends at a
// frame kind the reader does not know brings the frames before it.  A file
// that cannot be opened, is damaged or brings no frame adds nothing and
// returns 0.  A frame list cut at a damaged frame brings the frames before
// it and says where it was cut.  A level without faces is left out; one
// message says what was left out.
DWORD ToScene(const Call& call, fourds::ReadResult& read) {
    const std::vector<std::string> faceless =
        lostheaven::AddImportedScene(read.file, *call.objects, *call.engine, FilterFileFolder(call.path), call.request);
    std::string why;
    for (const std::string& note : read.notes) why += (why.empty() ? "" : "; ") + note;
    if (!faceless.empty()) {
        std::string names;
        const size_t shown = std::min<size_t>(faceless.size(), 5);
        for (size_t i = 0; i < shown; ++i) names += (i ? ", " : "") + faceless[i];
        if (faceless.size() > shown) names += " and " + std::to_string(faceless.size() - shown) + " more";
        why += std::string(why.empty() ? "" : "; ") + names + (faceless.size() == 1 ? " has" : " have") +
               " no faces and " + (faceless.size() == 1 ? "was" : "were") + " left out";
    }
    if (!why.empty())
        filterkit::ShowFilterMessage(call.frame,
                                     read.notes.empty() ? "Meshes without faces were left out"
                                                        : "The frames from a damaged one on were left out",
                                     why.c_str(), MB_ICONHAND);
    return kDone;
}

// A file to write, with the notes logged once it is written.
struct Written {
    fourds::File file;
    std::vector<std::string> notes;
};

bool FromScene(const Call& call, Written& out, std::string& error) {
    if (const int bad = filterkit::FirstNotFinite(*call.objects); bad >= 0) {
        error = filterkit::NotFiniteReason(call.objects->objects[bad]) + ".";
        return false;
    }
    lostheaven::BuildExportFile(*call.objects, *call.engine, call.request, out.file, out.notes);
    return true;
}

bool Write(const Call&, const Written& out, std::vector<uint8_t>& bytes, std::string& error) {
    return fourds::WriteFile(out.file, bytes, error);
}

// 3 says the file was written.
DWORD Finish(const Call&, const Written& out) {
    for (const std::string& note : out.notes) WriteMessage(note);
    return kDone;
}

const filterkit::ImportFormat<fourds::ReadResult, fourds::ReadResult> kImport{
    .cannotOpen = {"Can't open file", "interlocked or share violation", MB_ICONHAND},
    .reader = ReadImported,
    .refused = {.what = "Can't read file", .style = MB_ICONHAND},
    .toScene = ToScene,
};

const filterkit::ExportFormat<Written> kExport{
    .fromScene = FromScene,
    .write = Write,
    .cannotWrite = {"Can not write the specified file.", "", MB_ICONHAND},
    .cannotSave = {"Can not open the specified file.", "invalid file attributes or share violation.", MB_ICONHAND},
    .systemReason = true,
    .finish = Finish,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)
