/*
 * Copies what a tool needs from the parameter block and CurrentState into a tEvent, so that later
 * key tests read the copy and not the block.
 */
#include "picker/logic/event.h"

#include "dravel/state.h"
#include "dravel/undo.h"
#include "platform/keys.h"

namespace picker {

bool tEvent::Ctrl() const { return (keys & MK_CONTROL) != 0; }
bool tEvent::Shift() const { return (keys & MK_SHIFT) != 0; }

bool ReadEvent(tProcParams* p, tEvent& ev) {
    if (!p || !p->objectSet) return false;
    ev.params = p;
    ev.set = p->objectSet;
    ev.level = CurrentState.GetLevel();
    // A block without key flags counts as no modifier held.
    ev.keys = p->keyFlags ? *p->keyFlags : 0;
    ev.selectedMode = CurrentState.IsSelectedMode() != 0;
    return true;
}

void Snapshot(tProcParams* p, const char* name) {
    if (CurrentState.undoDepth > 0) Backup(BT_FLAGS, name, 0, p);
}

bool Qualifies(const tObject& o, bool selectedMode) { return o.Marked() || (selectedMode && o.Selected()); }

}  // namespace picker
