/*
 * Holds the guards, the undo bookkeeping and the vertex snapping that the spline tools share. Two
 * words in the object set's scratch memory carry state from one handler call to the next: a spline
 * count and an undo count. Each is noted right after the change it describes, because the later
 * check is a plain comparison with the current count.
 */
#include "curvework/logic/rules.h"

#include <cstring>

#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel/view.h"
#include "platform/prompt.h"
#include "sdk/levels.h"
#include "sdk/undo.h"

namespace curvework {

namespace {

// The tool's scratch words: the spline count after the built spline was made,
// and the undo count right after the tool's last snapshot (0: none).
constexpr int kBuiltCount = 0;
constexpr int kSnapshotDepth = 1;

uintptr_t* Scratch(const tProcParams* p) { return p && p->objectSet ? p->objectSet->scratch : nullptr; }

bool RecordsSnapshot(const tProcParams* p) { return CurrentState.undoDepth > 0 && p && p->undoStack; }

}  // namespace

bool HasEvent(const tProcParams* p) {
    return p && p->splines && p->view && p->mousePoint && p->cursorPoint && p->pressPoint;
}

bool AtSplineLevel() { return CurrentState.IsLevel(LV_SPLINES) || CurrentState.IsLevel(LV_SPLINE_VERTICES); }

bool InPlaneView(const tProcParams* p) {
    return p && p->view && p->view->viewMode != VM_UVMAPPER && p->view->viewMode != VM_3D;
}

bool ButtonAllowed(const tProcParams* p) { return HasEvent(p) && AtSplineLevel() && InPlaneView(p); }

// Omits the level test that ButtonAllowed makes, since kButtonLevels states the levels itself.
bool ButtonReady(const toolcommon::tToolEvent& ev) { return HasEvent(ev.params) && InPlaneView(ev.params); }

void TakeSnapshot(tProcParams* p, const char* name) {
    if (!RecordsSnapshot(p)) return;
    Backup(BT_SPLINES, name, 0, p);
    NoteSnapshot(p);
}

void NoteSnapshot(tProcParams* p) {
    if (!RecordsSnapshot(p)) return;
    if (uintptr_t* s = Scratch(p)) s[kSnapshotDepth] = static_cast<uintptr_t>(p->undoStack->UndoCount());
}

void ForgetSnapshot(tProcParams* p) {
    if (uintptr_t* s = Scratch(p)) s[kSnapshotDepth] = 0;
}

// Depth and name must both match. With 3 noted, a stack at 2 or 4 keeps its top block; a different
// step that brings the count back to 3 is told apart by its name.
void DropSnapshot(tProcParams* p, const char* name) {
    uintptr_t* s = Scratch(p);
    if (!s || !p->undoStack || s[kSnapshotDepth] == 0) return;
    tUndoStack& stack = *p->undoStack;
    const char* top = stack.GetUndoName();
    if (static_cast<uintptr_t>(stack.UndoCount()) == s[kSnapshotDepth] && top && std::strcmp(top, name) == 0)
        stack.ReleaseTopBlock();
    // Cleared even when nothing was released, so a second call does nothing.
    s[kSnapshotDepth] = 0;
}

void Message(const char* text) { platform::appMessageBox(text, MB_OK); }

void RememberBuiltSpline(tProcParams* p) {
    if (uintptr_t* s = Scratch(p)) s[kBuiltCount] = static_cast<uintptr_t>(p->splines->Count());
}

bool StillBuilding(const tProcParams* p) {
    const uintptr_t* s = Scratch(p);
    if (!s) return true;  // nothing to check against
    // If 2 was noted and an undo leaves 1, building has ended. The test for more than 0 keeps a
    // zeroed word from matching an empty scene.
    const int count = p->splines->Count();
    return count > 0 && s[kBuiltCount] == static_cast<uintptr_t>(count);
}

int SnapToSplineVertex(tProcParams* p, tVertReference* s) {
    tSplines& splines = *p->splines;
    tSplineVertex* v = splines.FindCloseMatch(splines.clickedSpline, p->mousePoint, p->view, 0);
    if (!v) return 0;
    if (s->IsEmpty()) {
        s->AddVertex(v);
        return 1;
    }
    // A vertex already in S only sets the flag; no second node is added for it.
    if (s->GetNode(v))
        s->closed = 1;
    else
        s->AddVertex(v);
    CurrentState.SetState(ST_IDLE);
    return 1;
}

POINT PixelOf(const tProcParams* p, const tPOINT& point) { return ConvertToScreen(point.x, point.y, point.z, p->view); }

}  // namespace curvework
