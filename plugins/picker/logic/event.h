// What the selection tools read from an event, and their undo snapshot.
#pragma once
#include "dravel/objectset.h"
#include "sdk/procparams.h"
#include "sdk/results.h"

namespace picker {

// Result words of the tools.
constexpr DWORD kSelectionChangedObjects = PR_SELECTION_CHANGED | PR_UPDATE_BLOCKS;
constexpr DWORD kSelectionRebuilt = PR_SELECTION_CHANGED | PR_REBUILD;
constexpr DWORD kSelectionChanged = PR_SELECTION_CHANGED;
constexpr DWORD kSelectionRedrawn = PR_REDRAW | PR_SELECTION_CHANGED;
constexpr DWORD kRubberBand = PR_OVERLAY | PR_NO_HOVER;

struct tEvent {
    tProcParams* params = nullptr;
    tObjectSet* set = nullptr;
    int level = 0;
    int keys = 0;  // MK_ flags
    bool selectedMode = false;
    bool Ctrl() const;
    bool Shift() const;
};
// False without a parameter block or an object set.
bool ReadEvent(tProcParams* p, tEvent& ev);

// The element-state snapshot on the undo stack, when undo levels are on.
void Snapshot(tProcParams* p, const char* name);

// An object the whole-table tools act on: marked, or selected in selected mode.
bool Qualifies(const tObject& o, bool selectedMode);

}  // namespace picker
