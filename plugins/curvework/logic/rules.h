// What every curvework tool shares: the level and view guards, the undo
// snapshot, messages, the spline being built and the snapping of clicks to
// spline vertices.
#pragma once
#include "common/tool_edit.h"
#include "dravel/splines.h"
#include "sdk/levels.h"
#include "sdk/procparams.h"

namespace curvework {

// Result of the right-button handlers.
constexpr DWORD kCancelResult = 3;

// The block has splines, a view, the mouse and the cursor point.
bool HasEvent(const tProcParams* p);
// LV_SPLINES or LV_SPLINE_VERTICES.
bool AtSplineLevel();
// A view that is neither the UV Mapper nor the 3D view.
bool InPlaneView(const tProcParams* p);
// The guards of the left-button handlers: a full event at a spline level in a
// plane view.
bool ButtonAllowed(const tProcParams* p);
// The same guards as a row states them: the spline levels, and a full
// event in a plane view.
bool ButtonReady(const toolcommon::tToolEvent& ev);
constexpr toolcommon::tEditLevels kButtonLevels =
    toolcommon::AtLevels(LV_SPLINES, LV_SPLINE_VERTICES).When(ButtonReady);
// The undo step of a button row: a BT_SPLINES snapshot while undo is on.
constexpr toolcommon::tEditUndo SplinesUndo(const char* name) {
    return {.name = name, .type = BT_SPLINES, .withDepth = true};
}

// The snapshot of a change (only while undo is recorded).  The tool remembers
// it, so that DropSnapshot can take it back when the change is withdrawn.
void TakeSnapshot(tProcParams* p, const char* name);
// A tool whose row took the snapshot remembers it as TakeSnapshot does, and
// forgets it when it reports no change (the row then drops the snapshot).
void NoteSnapshot(tProcParams* p);
void ForgetSnapshot(tProcParams* p);
// Releases the snapshot named `name` when it is still the newest block and
// the one this tool took last.
void DropSnapshot(tProcParams* p, const char* name);

// The application's standard message box with an OK button.
void Message(const char* text);

// The spline being built by Line, Linestrip or N-Gon is the last one; the
// tool notes the spline count right after creating it, and a later click
// continues only while that spline is still the last (an undo in between
// may have removed it).
void RememberBuiltSpline(tProcParams* p);
bool StillBuilding(const tProcParams* p);

// Snapping of a Line or Linestrip click to a spline vertex under the mouse,
// for the spline S being built.  No vertex hit: 0.  Otherwise 1: S empty -
// the vertex is added to S (shared); the vertex belongs to S - S is closed;
// else the vertex is added to S; in the last two cases the step returns to
// idle.
int SnapToSplineVertex(tProcParams* p, tVertReference* s);

// The pixel of a scene point in the event's view.
POINT PixelOf(const tProcParams* p, const tPOINT& point);

}  // namespace curvework
