/*
 * Gathers the parameter block and the current editing state into one event, with 0 standing in for
 * absent key flags or view.
 */
#include "common/tool_event.h"

#include "dravel/state.h"
#include "platform/keys.h"

namespace toolcommon {

bool tToolEvent::Ctrl() const { return (keys & MK_CONTROL) != 0; }
bool tToolEvent::Shift() const { return (keys & MK_SHIFT) != 0; }

tToolEvent ReadToolEvent(tProcParams* params) {
    tToolEvent ev;
    ev.params = params;
    ev.level = CurrentState.GetLevel();
    ev.editMode = CurrentState.GetEditMode();
    ev.selectedMode = CurrentState.IsSelectedMode() != 0;
    // Without a block `ok` stays false and the pointers null, while the editing state is already
    // filled.
    if (!params) return ev;
    ev.set = params->objectSet;
    ev.splines = params->splines;
    ev.view = params->view;
    ev.viewMode = params->view ? params->view->viewMode : 0;
    ev.keys = params->keyFlags ? *params->keyFlags : 0;
    ev.ok = ev.set != nullptr;
    return ev;
}

}  // namespace toolcommon
