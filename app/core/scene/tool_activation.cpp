/*
 * Moves a tool's handlers, cursors and undo procedures from the set it is given into one of the
 * two sets in CurrentState, taking the former owner's out first. ActivateProc drives the sequence:
 * the replaced PostMode, the mouse groups through InstallButton, then key and move, then the new
 * PreMode, with the result words going through CScene for events, update and redraw. The owner
 * list ties the steps together: ReleaseProcSlots finds by procedure id what to clear, so it has to
 * run before a slot receives its new id.
 */
#include "core/scene/tool_activation.h"

#include "core/scene/scene.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "sdk/results.h"

using qlm::CToolActivator;

namespace {

qlmProcsSet& SetInForce(intptr_t alternate) { return alternate ? CurrentState.altToolSet : CurrentState.toolSet; }

// A group's owner slot is this base plus its owner constant: the key group of altToolSet is 4 + 2
// = 6.
int OwnerBase(intptr_t alternate) { return alternate ? OWNER_ALT : 0; }

void ReleaseAll(qlmProcsSet& s) {
    s.leftModule = nullptr;
    s.rightModule = nullptr;
    s.onLButtonDown = s.onLButtonUp = s.onMouseMove = s.onMouseMoveLBD = s.onMouseMoveRBD = nullptr;
    s.onRButtonDown = s.onRButtonUp = nullptr;
    s.onKey = nullptr;
    s.undo = s.rbdUndo = s.undoRelease = s.rbdUndoRelease = s.createRedo = s.rbdCreateRedo = nullptr;
    QLCursor* cursors[] = {&s.cursorIdle,  &s.cursorIdleShift,  &s.cursorIdleCtrl,
                           &s.cursorLeft,  &s.cursorLeftShift,  &s.cursorLeftCtrl,
                           &s.cursorRight, &s.cursorRightShift, &s.cursorRightCtrl};
    for (QLCursor* c : cursors) *c = hArrowCursor;
}

// Idle cursors that show a group's cursor go back to the arrow with the group.
void ReleaseCursors(qlmProcsSet& s, QLCursor& plain, QLCursor& shift, QLCursor& ctrl) {
    // The comparisons come before the reset below because the parameters are references into s
    // itself: once they show the arrow, the match is lost.
    if (s.cursorIdle == plain) s.cursorIdle = hArrowCursor;
    if (s.cursorIdleShift == shift) s.cursorIdleShift = hArrowCursor;
    if (s.cursorIdleCtrl == ctrl) s.cursorIdleCtrl = hArrowCursor;
    plain = shift = ctrl = hArrowCursor;
}

}  // namespace

int HasLeftHandlers(const qlmProcsSet& s) { return s.onLButtonDown || s.onMouseMoveLBD || s.onLButtonUp; }

int HasRightHandlers(const qlmProcsSet& s) { return s.onRButtonDown || s.onMouseMoveRBD || s.onRButtonUp; }

int HasInputHandlers(const qlmProcsSet& s) {
    return HasLeftHandlers(s) || HasRightHandlers(s) || s.onMouseMove || s.onKey;
}

// Shift is tested before Ctrl and left before right, so both buttons held with both keys down give
// cursorLeftShift.
QLCursor ChooseCursor(const qlmProcsSet& s, bool leftHeld, bool rightHeld, bool shift, bool ctrl) {
    if (leftHeld) return shift ? s.cursorLeftShift : ctrl ? s.cursorLeftCtrl : s.cursorLeft;
    if (rightHeld) return shift ? s.cursorRightShift : ctrl ? s.cursorRightCtrl : s.cursorRight;
    return shift ? s.cursorIdleShift : ctrl ? s.cursorIdleCtrl : s.cursorIdle;
}

// The four tests are independent, so a tool loses all its groups in one call, whichever of them is
// being taken over. An id of 0 matches the groups nobody owns and clears them once more.
void CToolActivator::ReleaseProcSlots(intptr_t ownerId, intptr_t alternate) {
    qlmProcsSet& s = SetInForce(alternate);
    intptr_t* owner = owners_.owners + OwnerBase(alternate);
    if (owner[OWNER_LEFT] == ownerId) {
        s.onLButtonDown = s.onMouseMoveLBD = s.onLButtonUp = nullptr;
        s.undo = s.undoRelease = s.createRedo = nullptr;
        ReleaseCursors(s, s.cursorLeft, s.cursorLeftShift, s.cursorLeftCtrl);
        owner[OWNER_LEFT] = 0;
        // The bars go off with the left group of toolSet only; releasing a group of altToolSet
        // leaves them alone.
        if (!alternate) scene_.Frame().DisableNumericBars();
    }
    if (owner[OWNER_RIGHT] == ownerId) {
        s.onRButtonDown = s.onMouseMoveRBD = s.onRButtonUp = nullptr;
        s.rbdUndo = s.rbdUndoRelease = s.rbdCreateRedo = nullptr;
        ReleaseCursors(s, s.cursorRight, s.cursorRightShift, s.cursorRightCtrl);
        owner[OWNER_RIGHT] = 0;
    }
    if (owner[OWNER_KEY] == ownerId) {
        s.onKey = nullptr;
        owner[OWNER_KEY] = 0;
    }
    if (owner[OWNER_MOVE] == ownerId) {
        s.onMouseMove = nullptr;
        owner[OWNER_MOVE] = 0;
    }
}

namespace {

// The fields one mouse button's group of a set, and of the parameter block,
// is made of.
struct ButtonFields {
    int owner;
    QLModule qlmProcsSet::*module;
    tProcedure qlmProcsSet::*down;
    tProcedure qlmProcsSet::*drag;
    tProcedure qlmProcsSet::*up;
    tProcedure qlmProcsSet::*undo;
    tProcedure qlmProcsSet::*undoRelease;
    tProcedure qlmProcsSet::*createRedo;
    QLCursor qlmProcsSet::*cursor;
    QLCursor qlmProcsSet::*cursorShift;
    QLCursor qlmProcsSet::*cursorCtrl;
    tProcedure tProcParams::*undoProc;
    tProcedure tProcParams::*undoReleaseProc;
    tProcedure tProcParams::*createRedoProc;
};

// Initialised by position: neighbours such as down, drag and up share a type, so swapping two of
// them would still compile and attach the wrong handler.
constexpr ButtonFields kLeftButton{OWNER_LEFT,
                                   &qlmProcsSet::leftModule,
                                   &qlmProcsSet::onLButtonDown,
                                   &qlmProcsSet::onMouseMoveLBD,
                                   &qlmProcsSet::onLButtonUp,
                                   &qlmProcsSet::undo,
                                   &qlmProcsSet::undoRelease,
                                   &qlmProcsSet::createRedo,
                                   &qlmProcsSet::cursorLeft,
                                   &qlmProcsSet::cursorLeftShift,
                                   &qlmProcsSet::cursorLeftCtrl,
                                   &tProcParams::undoProc,
                                   &tProcParams::undoReleaseProc,
                                   &tProcParams::createRedoProc};
constexpr ButtonFields kRightButton{OWNER_RIGHT,
                                    &qlmProcsSet::rightModule,
                                    &qlmProcsSet::onRButtonDown,
                                    &qlmProcsSet::onMouseMoveRBD,
                                    &qlmProcsSet::onRButtonUp,
                                    &qlmProcsSet::rbdUndo,
                                    &qlmProcsSet::rbdUndoRelease,
                                    &qlmProcsSet::rbdCreateRedo,
                                    &qlmProcsSet::cursorRight,
                                    &qlmProcsSet::cursorRightShift,
                                    &qlmProcsSet::cursorRightCtrl,
                                    &tProcParams::rbdUndoProc,
                                    &tProcParams::rbdUndoReleaseProc,
                                    &tProcParams::rbdCreateRedoProc};

// The idle cursors: the left group sets them unless it leaves them as the
// arrow; the right group fills only those still unset.
void TakeIdleCursors(qlmProcsSet& t, const qlmProcsSet& set, bool left) {
    if (left) {
        if (set.cursorIdle != hArrowCursor) t.cursorIdle = set.cursorIdle;
        if (set.cursorIdleShift != set.cursorIdle || set.cursorIdleShift == hArrowCursor)
            t.cursorIdleShift = set.cursorIdleShift;
        if (set.cursorIdleCtrl != set.cursorIdle || set.cursorIdleCtrl == hArrowCursor)
            t.cursorIdleCtrl = set.cursorIdleCtrl;
        return;
    }
    // A Shift or Ctrl cursor equal to the plain idle one counts as unset. The plain one is filled
    // last because these tests need its old value: with idle at the arrow, Shift at S and a set
    // whose idle is S, taking idle first would make Shift look unset and overwrite it.
    if (t.cursorIdleShift == t.cursorIdle || t.cursorIdleShift == hArrowCursor) t.cursorIdleShift = set.cursorIdleShift;
    if (t.cursorIdleCtrl == t.cursorIdle || t.cursorIdleCtrl == hArrowCursor) t.cursorIdleCtrl = set.cursorIdleCtrl;
    if (t.cursorIdle == hArrowCursor) t.cursorIdle = set.cursorIdle;
}

}  // namespace

void CToolActivator::InstallButton(qlmProcsSet& t, const qlmProcsSet& set, int base, bool left) {
    const ButtonFields& f = left ? kLeftButton : kRightButton;
    // Clears everything the former owner holds in this set, not just this button: if tool 7 owns
    // left and key and tool 9 brings only a left group, the left slot ends up as 9 and the key
    // slot as 0. It has to precede the copying below, since it nulls the same fields.
    ReleaseProcSlots(owners_.owners[base + f.owner], set.alternate);
    owners_.owners[base + f.owner] = set.ownerId;
    t.*f.module = set.*f.module;
    t.*f.down = set.*f.down;
    t.*f.drag = set.*f.drag;
    t.*f.up = set.*f.up;
    t.*f.undo = set.*f.undo;
    t.*f.undoRelease = set.*f.undoRelease;
    t.*f.createRedo = set.*f.createRedo;
    TakeIdleCursors(t, set, left);
    t.*f.cursor = set.*f.cursor;
    t.*f.cursorShift = set.*f.cursorShift;
    t.*f.cursorCtrl = set.*f.cursorCtrl;
    tProcParams& p = CurrentState.params;
    if (t.*f.undo) p.*f.undoProc = t.*f.undo;
    if (t.*f.undoRelease) p.*f.undoReleaseProc = t.*f.undoRelease;
    if (t.*f.createRedo) p.*f.createRedoProc = t.*f.createRedo;
}

void CToolActivator::ActivateProc(const qlmProcsSet* set) {
    tProcParams& p = CurrentState.params;
    if (!set) {
        ReleaseAll(CurrentState.toolSet);
        ReleaseAll(CurrentState.altToolSet);
        p.undoProc = p.rbdUndoProc = p.undoReleaseProc = nullptr;
        p.rbdUndoReleaseProc = p.createRedoProc = p.rbdCreateRedoProc = nullptr;
        scene_.Frame().DisableNumericBars();
        return;
    }
    // The set may live in a toolbar button or the toolbox: work on a copy, so
    // that the procedures called below cannot change it under us.
    const qlmProcsSet s = *set;
    qlmProcsSet& target = SetInForce(s.alternate);
    const int base = OwnerBase(s.alternate);

    // The replaced tool ends.
    DWORD r;
    if (target.postMode) {
        // Commit brings the scene up to date with what the old PostMode changed before any handler
        // is exchanged.
        r = scene_.Commit(target.postMode(&p));
    } else {
        // A zero word raises no follow-up, so this leaves r at 0.
        r = scene_.ApplyResultFlags(0);
    }

    if ((s.preMode || s.postMode) && !HasInputHandlers(s)) {
        // One-shot procedure: it runs and leaves the installed tool alone.
        if (s.preMode) r = s.preMode(&p);
        if (s.postMode) r = s.postMode(&p);
        if (r & PR_LEVEL_CHANGED) scene_.Frame().RefreshLevelButtons();
        if (r & PR_UPDATE_MASK) {
            scene_.UpdateScene(r);
            scene_.Frame().RedrawViews();
        }
        return;
    }

    if (HasLeftHandlers(s)) InstallButton(target, s, base, true);
    if (HasRightHandlers(s)) InstallButton(target, s, base, false);
    if (s.onKey) {
        // Key and move take over like a button: the former owner loses its mouse groups as well.
        // When a tool is installed again with the same groups, taking its first one has already
        // zeroed this slot, so the call does not clear the button just filled in.
        ReleaseProcSlots(owners_.owners[base + OWNER_KEY], s.alternate);
        owners_.owners[base + OWNER_KEY] = s.ownerId;
        target.onKey = s.onKey;
    }
    if (s.onMouseMove) {
        ReleaseProcSlots(owners_.owners[base + OWNER_MOVE], s.alternate);
        owners_.owners[base + OWNER_MOVE] = s.ownerId;
        target.onMouseMove = s.onMouseMove;
    }

    target.preMode = s.preMode;
    // Runs with the new handlers already in place, while target.postMode keeps its former value
    // until the last line.
    if (target.preMode) r = target.preMode(&p);
    const DWORD r2 = scene_.ApplyResultFlags(r);
    // Called even for a zero word, since objects may carry requirements of their own; the views
    // are redrawn only when the word asks for it.
    scene_.UpdateScene(r2);
    if (r2 & PR_UPDATE_MASK) scene_.Frame().RedrawViews();
    target.postMode = s.postMode;
}
