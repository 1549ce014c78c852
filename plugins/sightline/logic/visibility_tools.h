// The element visibility tools (Disable, Enable, Hide, UnHide) and the global
// axis tools (Place Axis, Reset Axis, Center Axis).  Each takes the event's
// parameter block and returns the result word.
#pragma once
#include "sdk/procparams.h"

namespace sightline {

DWORD DisableClick(tProcParams* p);
DWORD EnableClick(tProcParams* p);
// Activation of Enable and UnHide: acts at the object level only.
DWORD EnableStart(tProcParams* p);
DWORD HideClick(tProcParams* p);
DWORD UnHideClick(tProcParams* p);
DWORD UnHideStart(tProcParams* p);
DWORD PlaceAxisClick(tProcParams* p);
DWORD ResetAxisStart(tProcParams* p);
DWORD CenterAxisClick(tProcParams* p);

// Records the undo block of a tool when undo is on (CurrentState.undoDepth
// above 0 and a stack in the block); true when a block was recorded.
bool BackupFor(tProcParams* p, int type, const char* name);
// Takes back the change of a cancelled tool: restores and drops the block
// it recorded.  Nothing happens when the tool recorded none.
void WithdrawBackup(tProcParams* p, bool recorded);

}  // namespace sightline
