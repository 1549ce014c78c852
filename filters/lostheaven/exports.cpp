// lostheaven.qlf: imports and exports Mafia .4ds models; "Object Settings..."
// gives the scene's objects their part kinds.
#include <string>
#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/log.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/write_failure.h"
#include "filtercommon/probe.h"
#include "lostheaven/fourds_codec.h"
#include "lostheaven/object_settings.h"
#include "lostheaven/scene_adapter.h"
#include "platform/prompt.h"
#include "filtercommon/readfile.h"

QL_FILTER_PROBES(0x106E107A, SUP_IMPORT | SUP_EXPORT | SUP_TOOLS, 1, "Mafia 4DS files(*.4ds)|*.4ds|", "4ds")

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

// Returns 3 after a file read (the host keeps the import's undo block and
// ends a multi-file batch after this file); a file whose frame list ends at a
// frame kind the reader does not know brings the frames before it.  A file
// that cannot be opened or is damaged adds nothing and returns 0.
QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest request, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return DWORD(ShowFilterError(frame, "Can't open file", "interlocked or share violation", MB_ICONHAND));
    fourds::ReadResult read = fourds::ReadFile(bytes);
    if (!read.ok) return DWORD(ShowFilterError(frame, "Can't read file", read.error.c_str(), MB_ICONHAND));
    if (!objects || !engine) return 0;
    lostheaven::AddImportedScene(read.file, *objects, *engine, FilterFileFolder(path), request);
    return kDone;
}

// 3 says the file was written.
QL_EXPORT DWORD Export(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest request, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    if (!objects || !engine) return 0;
    fourds::File file;
    std::vector<std::string> notes;
    lostheaven::BuildExportFile(*objects, *engine, request, file, notes);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!fourds::WriteFile(file, bytes, error))
        return DWORD(ShowFilterError(frame, "Can not write the specified file.", error.c_str(), MB_ICONHAND));
    // The old file stays whole until the new one is completely on disk.
    if (!WriteFileAtomically(path, bytes, error))
        return DWORD(ShowFilterError(frame, "Can not open the specified file.",
                                     WriteFailureReason("invalid file attributes or share violation.", error).c_str(),
                                     MB_ICONHAND));
    for (const std::string& note : notes) WriteMessage(note);
    return kDone;
}
