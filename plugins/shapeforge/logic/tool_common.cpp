/*
 * Answers small questions about marks and undo for the shapeforge tools and moves the global
 * CurrentState between levels. Snapshots work as a pair: the release tests the same conditions as
 * the taking and then drops whatever block is on top, so a caller must release only after its own
 * successful snapshot and before anything else is recorded. Both PreModes write toolLevel before
 * they call SetLevel.
 */
#include "shapeforge/logic/tool_common.h"

#include "dravel/state.h"
#include "dravel/undo.h"
#include "platform/prompt.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace shapeforge {

tPick ModePick(bool selectedMode) { return selectedMode ? tPick{0, 1} : tPick{1, 0}; }

bool ObjectQualifies(const tObject& o, bool selectedMode) {
    return o.Marked() != 0 || (selectedMode && o.Selected() != 0);
}

void ShowMessage(const char* text) { platform::appMessageBox(text, MB_OK); }

int AskObjectName(tSystemRequest request, tObjectSet* set, char* name, int* horizontal, int* vertical) {
    // Without a host there is no dialog to show, so the caller gets the same answer as for a
    // cancelled one.
    if (!request) return IDCANCEL;
    return static_cast<int>(request(SR_NAME_OBJECT, reinterpret_cast<uintptr_t>(set), reinterpret_cast<uintptr_t>(name),
                                    reinterpret_cast<uintptr_t>(horizontal), reinterpret_cast<uintptr_t>(vertical)));
}

bool TakeSnapshot(sBackupType type, const char* name, tProcParams* params) {
    if (!params || !params->undoStack || CurrentState.undoDepth <= 0) return false;
    Backup(type, name, 0, params);
    return true;
}

void ReleaseSnapshot(tProcParams* params) {
    if (params && params->undoStack && CurrentState.undoDepth > 0) params->undoStack->ReleaseTopBlock();
}

DWORD SplinesPreMode(tProcParams*) {
    if (!CurrentState.IsLevel(LV_SPLINES)) {
        CurrentState.toolLevel = LV_SPLINES;
        CurrentState.SetLevel(LV_SPLINES);
    }
    return PR_REBUILD | PR_LEVEL_CHANGED;
}

DWORD ObjectsPreMode(tProcParams*) {
    if (CurrentState.IsLevel(LV_OBJECTS) && CurrentState.toolLevel == LV_OBJECTS) return 0;
    CurrentState.toolLevel = LV_OBJECTS;
    CurrentState.SetLevel(LV_OBJECTS);
    return PR_REBUILD | PR_LEVEL_CHANGED;
}

}  // namespace shapeforge
