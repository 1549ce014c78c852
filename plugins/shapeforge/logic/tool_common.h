// What the shapeforge tools read from an event and the small services they
// share: messages, the name dialog, undo snapshots and the level rules of
// their PreModes.
#pragma once
#include <cstdint>

#include "common/tool_event.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "sdk/procparams.h"
#include "sdk/undo.h"

namespace shapeforge {

// One event as the tools see it: the tool plug-ins' common event.
using tEvent = toolcommon::tToolEvent;
inline tEvent ReadEvent(tProcParams* params) { return toolcommon::ReadToolEvent(params); }

// The (marked, selected) pair of the mode: (1, 0), or (0, 1) in selected mode.
struct tPick {
    int marked;
    int selected;
};
tPick ModePick(bool selectedMode);
// Marked, or selected while the selected mode is on.
bool ObjectQualifies(const tObject& o, bool selectedMode);

// The application's standard message box with an OK button.
void ShowMessage(const char* text);

// SR_NAME_OBJECT on `name` (the dialog writes at most 64 bytes), with the
// optional step counts; the dialog result, 2 (Cancel) without a host.
int AskObjectName(tSystemRequest request, tObjectSet* set, char* name, int* horizontal = nullptr,
                  int* vertical = nullptr);

// Undo snapshots: taken only while undo levels are kept.  Release drops the
// top block when a snapshot was taken.
bool TakeSnapshot(sBackupType type, const char* name, tProcParams* params);
void ReleaseSnapshot(tProcParams* params);

// The spline tools' PreMode: the splines level for the scene and the tool;
// PR_REBUILD | PR_LEVEL_CHANGED.
DWORD SplinesPreMode(tProcParams* params);
// The objects PreMode: 0 when scene and tool are at the objects level
// already, else both are set there and the result is PR_REBUILD |
// PR_LEVEL_CHANGED.
DWORD ObjectsPreMode(tProcParams* params);

}  // namespace shapeforge
