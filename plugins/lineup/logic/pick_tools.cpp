/*
 * Runs two tools that collect two or three vertices and then align others to the line or plane
 * through them. Both share one set of functions, driven by a tPickTool description, and the
 * exported procedures just bind it. Progress lives in the tool step, which counts the picks, and
 * in the set's scratch words, which hold indices. PreMode clears both and registers the drawing, a
 * plain click adds a pick, a Ctrl click applies, and PostMode removes the drawing again.
 */
#include "lineup/logic/pick_tools.h"

#include "dravel/objectset.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel/view.h"
#include "fennick/splinedraw.h"
#include "lineup/logic/align.h"
#include "lineup/logic/procedures.h"
#include "platform/keys.h"
#include "sdk/eventlists.h"
#include "sdk/levels.h"
#include "sdk/results.h"
#include "sdk/undo.h"

namespace lineup {

namespace {

// What tells the two tools apart.
struct tPickTool {
    int picks;             // 2 or 3
    int objectWord;        // scratch word of the picks' object
    int overlayWord;       // scratch word of the overlay request
    int row;               // the procedure's row in the table (help box)
    const char* drawName;  // resident drawing procedure
    // Called by the wire-render list under drawName and directly by Move.
    tProcedure draw;
    const char* undoName;
};

// The object and overlay words follow the pick words directly, so the numbers here must change
// together with the count of picks.
const tPickTool kLine = {2, 2, 3, proc::Line, kLineDrawingName, &LineDrawing, "Line align"};
const tPickTool kPlane = {3, 3, 4, proc::Plane, kPlaneDrawingName, &PlaneDrawing, "Plane align"};

// Picks made in a step: ST_STEP1 one, ST_STEP2 two, ST_STEP3 three.
int PicksMade(int state) { return state >= ST_STEP1 && state <= ST_STEP3 ? state - ST_STEP1 + 1 : 0; }

// The inverse of PicksMade for one to three picks: two picks give ST_STEP2.
int StepOf(int picks) { return ST_STEP1 + picks - 1; }

// The picks' object, when it and the first `count` picks are still in the set.
const tObject* PickedObject(const tPickTool& t, const tObjectSet& set, int count) {
    const uintptr_t i = set.scratch[t.objectWord];
    // The words are unsigned, so one comparison covers the whole range of bad indices, and an
    // empty set fails it too. With a count of 0 the object alone is checked.
    if (i >= static_cast<uintptr_t>(set.count)) return nullptr;
    const tObject& o = set.objects[i];
    for (int k = 0; k < count; ++k)
        if (set.scratch[k] >= static_cast<uintptr_t>(o.vertices.count)) return nullptr;
    return &o;
}

// The indices are used unchecked here, so PickedObject must have accepted at least k + 1 picks
// first.
tPOINT PickPosition(const tObjectSet& set, const tObject& o, int k) {
    return o.vertices.items[set.scratch[k]].position;
}

CProcsList* WireList(tProcParams* p) { return p && p->procLists ? p->procLists->GetList(EL_WIRE_RENDER) : nullptr; }

bool ClickRefused(const tProcParams* p) {
    if (!p || !p->objectSet || !p->view) return true;
    if (CurrentState.IsLevel(LV_OBJECTS) || CurrentState.IsLevel(LV_SPLINES) ||
        CurrentState.IsLevel(LV_SPLINE_VERTICES))
        return true;
    return p->view->viewMode == VM_UVMAPPER;
}

DWORD PreMode(const tPickTool& t, tProcParams* p) {
    if (!p || !p->objectSet) return 0;
    // Clears the picks, the object and the overlay request in one go, as the overlay word is the
    // last one in use: words 0 to 3 for Line, 0 to 4 for Plane.
    for (int w = 0; w <= t.overlayWord; ++w) p->objectSet->scratch[w] = 0;
    CurrentState.SetState(ST_IDLE);
    if (!CurrentState.IsLevel(LV_VERTICES)) {
        // Picking needs vertices. The face and edge levels are switched over; at other levels the
        // current level stays, and ClickRefused turns down clicks at the object and spline levels.
        CurrentState.toolLevel = LV_VERTICES;
        if (CurrentState.IsLevel(LV_FACES) || CurrentState.IsLevel(LV_EDGES)) CurrentState.SetLevel(LV_VERTICES);
    }
    if (CProcsList* list = WireList(p))
        list->AddProc(t.drawName, nullptr, t.draw, nullptr, nullptr, p, p->pluginInstance);
    return PR_LEVEL_CHANGED;
}

DWORD PostMode(const tPickTool& t, tProcParams* p) {
    // The entry is found by the name PreMode registered, so both must use the same drawName.
    if (CProcsList* list = WireList(p)) list->RemoveProc(t.drawName, p);
    return 0;
}

// A pick: the first marked vertex (neither hidden nor disabled) of the first
// marked object.
void Pick(const tPickTool& t, tProcParams* p) {
    tObjectSet& set = *p->objectSet;
    int object = -1;
    for (int i = 0; i < set.count && object < 0; ++i)
        if (set.objects[i].Marked()) object = i;
    if (object < 0) return;
    const tObject& o = set.objects[object];
    int vertex = -1;
    for (int k = 0; k < o.vertices.count && vertex < 0; ++k) {
        const tNormalVertex& v = o.vertices.items[k];
        if (v.Marked() && !v.Hidden() && !v.Disabled()) vertex = k;
    }
    if (vertex < 0) return;
    // For Line, the first pick fills word 0 and sets ST_STEP1, the second fills word 1 and sets
    // ST_STEP2. A third finds the line complete and starts over at word 0.
    int made = PicksMade(CurrentState.GetState());
    // The next pick continues only in the same object with its picks intact.
    if (made >= t.picks || set.scratch[t.objectWord] != static_cast<uintptr_t>(object) || !PickedObject(t, set, made))
        made = 0;
    set.scratch[made] = static_cast<uintptr_t>(vertex);
    set.scratch[t.objectWord] = static_cast<uintptr_t>(object);
    CurrentState.SetState(StepOf(made + 1));
}

DWORD Apply(const tPickTool& t, tProcParams* p) {
    tObjectSet& set = *p->objectSet;
    const tObject* o = PickedObject(t, set, t.picks);
    if (!o) {
        // The picks are gone (an undo or a deletion in between): pick again.
        CurrentState.SetState(ST_IDLE);
        return toolcommon::ShowProcHelp(kProcTable, t.row);
    }
    // Copies of the positions: the picked vertices may qualify and move themselves, and the later
    // objects must still be aligned to the original line or plane.
    tPOINT q[3];
    for (int k = 0; k < t.picks; ++k) q[k] = PickPosition(set, *o, k);
    tPOINT depth = {0, 0, 1};
    // A plane needs a direction to move along, a line does not. A view that gives none ends the
    // click here.
    if (t.picks == 3 && !ViewDirections(*p->view, &depth, nullptr)) return 0;
    const tAlignScope scope = {CurrentState.IsSelectedMode() != 0, CurrentState.GetEditMode() < EM_HORIZONTAL};
    if (!AnythingToAlign(set, scope.selectedMode)) return 0;
    // The snapshot comes after the last reason to give up, so a click that changes nothing leaves
    // no undo entry, and before the first vertex moves.
    Backup(BT_ALIGN, t.undoName, 0, p);
    const tCoords coords = PickCoords(CurrentState.GetEditMode());
    if (t.picks == 2)
        AlignToLine(set, q[0], q[1], coords, scope);
    else
        AlignToPlane(set, q[0], q[1], q[2], depth, coords, scope);
    return PR_REDRAW;
}

DWORD Click(const tPickTool& t, tProcParams* p) {
    if (ClickRefused(p)) return 0;
    // A missing keyFlags pointer counts as Ctrl not held, which makes the click a pick.
    const bool ctrl = p->keyFlags && (*p->keyFlags & MK_CONTROL);
    if (!ctrl) {
        Pick(t, p);
        return 0;
    }
    // Applying does not change the step, so further Ctrl clicks can use the same picks, at their
    // current positions.
    if (CurrentState.IsState(StepOf(t.picks))) return Apply(t, p);
    return toolcommon::ShowProcHelp(kProcTable, t.row);
}

DWORD Move(const tPickTool& t, tProcParams* p) {
    // With the picks complete no line follows the mouse any more, so there is nothing to draw.
    if (!p || !p->objectSet || CurrentState.IsState(StepOf(t.picks))) return 0;
    uintptr_t* scratch = p->objectSet->scratch;
    // The request holds for this one call. It is cleared at once so that a later redraw through
    // the wire-render list does not take the mouse for a corner.
    scratch[t.overlayWord] = 1;
    const DWORD r = t.draw(p);
    scratch[t.overlayWord] = 0;
    return r;
}

bool DrawRefused(const tProcParams* p) {
    if (!p || !p->dc || !p->view || !p->objectSet) return true;
    if (CurrentState.IsLevel(LV_OBJECTS) || CurrentState.IsLevel(LV_SPLINES) ||
        CurrentState.IsLevel(LV_SPLINE_VERTICES))
        return true;
    const int mode = p->view->viewMode;
    return mode == VM_UVMAPPER || mode == VM_3D || CurrentState.IsState(ST_IDLE);
}

// The pixels the overlay joins: the picks made, then the mouse when a mouse
// move asked for it.
struct tOverlayPoints {
    POINT pick[3] = {};
    int picks = 0;
    bool mouse = false;
    POINT mousePixel = {};
};

bool CollectOverlay(const tPickTool& t, const tProcParams* p, tOverlayPoints& out) {
    const tObjectSet& set = *p->objectSet;
    out.picks = PicksMade(CurrentState.GetState());
    // A step beyond this tool's picks would read the object word as a vertex: Line at ST_STEP3
    // would take word 2 for a third pick.
    if (out.picks > t.picks) return false;
    const tObject* o = PickedObject(t, set, out.picks);
    if (!o) return false;
    for (int k = 0; k < out.picks; ++k) {
        const tPOINT q = PickPosition(set, *o, k);
        out.pick[k] = ConvertToScreen(q.x, q.y, q.z, p->view);
    }
    out.mouse = set.scratch[t.overlayWord] == 1 && p->mousePoint;
    if (out.mouse) out.mousePixel = *p->mousePoint;
    return true;
}

}  // namespace

DWORD LinePreMode(tProcParams* p) { return PreMode(kLine, p); }
DWORD LineClick(tProcParams* p) { return Click(kLine, p); }
DWORD LineMove(tProcParams* p) { return Move(kLine, p); }
DWORD LinePostMode(tProcParams* p) { return PostMode(kLine, p); }

DWORD LineDrawing(tProcParams* p) {
    if (DrawRefused(p)) return 0;
    tOverlayPoints o;
    // From here on the answer is PR_OVERLAY whether or not something is drawn; 0 is kept for a
    // refused call.
    if (!CollectOverlay(kLine, p, o)) return PR_OVERLAY;
    if (o.picks == 1 && o.mouse) DrawRubberLine(*p->dc, o.pick[0], o.mousePixel);
    if (o.picks == 2) DrawRubberLine(*p->dc, o.pick[0], o.pick[1]);
    return PR_OVERLAY;
}

DWORD PlanePreMode(tProcParams* p) { return PreMode(kPlane, p); }
DWORD PlaneClick(tProcParams* p) { return Click(kPlane, p); }
DWORD PlaneMove(tProcParams* p) { return Move(kPlane, p); }
DWORD PlanePostMode(tProcParams* p) { return PostMode(kPlane, p); }

DWORD PlaneDrawing(tProcParams* p) {
    if (DrawRefused(p)) return 0;
    tOverlayPoints o;
    if (!CollectOverlay(kPlane, p, o)) return PR_OVERLAY;
    // The triangle grows with the picks; the mouse stands in for the next one.
    // Before the third pick only a mouse move draws.
    if (o.picks < 3 && !o.mouse) return PR_OVERLAY;
    CDC& dc = *p->dc;
    POINT corners[3];
    int n = 0;
    for (int k = 0; k < o.picks; ++k) corners[n++] = o.pick[k];
    // One pick and the mouse give two corners and a single line, two picks and the mouse a closed
    // triangle. Three picks fill the array, and the mouse is left out.
    if (o.mouse && n < 3) corners[n++] = o.mousePixel;
    if (n >= 2) DrawRubberLine(dc, corners[0], corners[1]);
    if (n == 3) {
        DrawRubberLine(dc, corners[1], corners[2]);
        DrawRubberLine(dc, corners[2], corners[0]);
    }
    return PR_OVERLAY;
}

}  // namespace lineup
