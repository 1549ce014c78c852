/*
 * Runs two menu commands that change the scene around a dialog, each refusing to start at the
 * wrong level. The tuner records undo first, because its dialog edits live, and takes the block
 * back when nothing was captured or the dialog is cancelled. The reorder asks first and records
 * only after OK, so a cancel has nothing to take back.
 */
#include "bendwork/logic/commands.h"

#include "bendwork/logic/dialogs.h"
#include "bendwork/logic/faces_reorder.h"
#include "bendwork/logic/normals_tuner.h"
#include "common/announce.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "fennick/direct3d.h"
#include "platform/prompt.h"
#include "sdk/results.h"

namespace bendwork {

namespace {

int UndoCount(const tProcParams* params) { return params->undoStack ? params->undoStack->UndoCount() : 0; }

// Records the block when undo is on; true when one was added.
bool Record(sBackupType type, const char* name, tProcParams* params) {
    // A missing undo stack counts 0 before and after, so the result is false; callers may
    // therefore use params->undoStack unchecked once this returns true.
    if (CurrentState.undoDepth <= 0) return false;
    const int before = UndoCount(params);
    Backup(type, name, 0, params);
    return UndoCount(params) > before;
}

}  // namespace

DWORD MenuOnLoad(tProcParams*) { return PR_MENU_ENABLED; }

DWORD NormalsTunerActivate(tProcParams* params) {
    if (!params || !params->objectSet) return 0;
    if (CurrentState.IsLevel(LV_FACES)) {
        platform::appMessageBox(kTunerLevelText, MB_OK);
        return 0;
    }
    const bool recorded = Record(BT_NORMALS, "Normals Tuner", params);
    tNormalsTuner tuner;
    if (tuner.Capture(params->objectSet, CurrentState.GetLevel(), CurrentState.IsSelectedMode() != 0) == 0) {
        // Nothing was captured, so the block just recorded is dropped rather than left as an empty
        // undo step.
        platform::appMessageBox(kTunerEmptyText, MB_OK);
        if (recorded) params->undoStack->ReleaseTopBlock();
        return PR_REDRAW;
    }
    const int code = RunNormalsTunerDialog(
        tuner, [params] { toolcommon::Announce(params, PR_REDRAW_3D); }, params->systemRequest);
    if (code != IDOK) {
        // The normals go back before the announcement, so the 3D redraw shows the restored scene.
        tuner.Restore();
        if (recorded) params->undoStack->ReleaseTopBlock();
        toolcommon::Announce(params, PR_REDRAW_3D);
    }
    return PR_REDRAW;
}

DWORD FacesReorderActivate(tProcParams* params) {
    if (!params || !params->objectSet) return 0;
    if (!CurrentState.IsLevel(LV_FACES)) {
        platform::messageBox(platform::mainWindow(), kReorderLevelText, kReorderLevelCaption,
                             MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    tReorderOptions options;
    if (RunFacesReorderDialog(options, params->systemRequest) == IDOK) {
        Record(BT_FACE_ORDER, "Faces Reorder", params);
        ReorderFaces(*params->objectSet, options, params->engine ? &params->engine->materials : nullptr);
    }
    return PR_REDRAW;
}

}  // namespace bendwork
