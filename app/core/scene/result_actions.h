// What the frame and the views do after the controller handed back a result
// word (the controller's own follow-ups are ApplyResultFlags and UpdateScene).
#pragma once
#include "sdk/types.h"

enum class tRedraw : int {
    None = 0,
    ThisView = 1,  // the view of the event (for timers: the active editing view)
    AllViews = 2,
    Views3D = 3,  // the 3D views only (timers with PR_REDRAW_3D)
};

// After a view's dispatch: any PR_UPDATE_MASK bit redraws the view alone with
// PR_VIEW_ONLY, else all views.
tRedraw ViewRedraw(DWORD word);
// After a timer callback: PR_UPDATE_MASK without PR_VIEW_ONLY redraws all
// views; PR_VIEW_ONLY the active view; otherwise PR_REDRAW_3D the 3D views.
tRedraw TimerRedraw(DWORD word);
// PR_CURSOR: the view chooses its cursor again.
bool RefreshesCursor(DWORD word);
// For a key event any non-zero result means the key was consumed.
bool KeyConsumed(DWORD word);
// PR_OVERLAY or PR_NO_HOVER: the view restores its image before the next move.
bool RestoresOverlay(DWORD word);
