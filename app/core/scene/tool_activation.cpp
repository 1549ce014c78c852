#include "core/scene/tool_activation.h"

#include "core/scene/scene.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "sdk/results.h"

using qlm::CToolActivator;

namespace {

qlmProcsSet& SetInForce(intptr_t alternate) { return alternate ? CurrentState.altToolSet : CurrentState.toolSet; }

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

QLCursor ChooseCursor(const qlmProcsSet& s, bool leftHeld, bool rightHeld, bool shift, bool ctrl) {
    if (leftHeld) return shift ? s.cursorLeftShift : ctrl ? s.cursorLeftCtrl : s.cursorLeft;
    if (rightHeld) return shift ? s.cursorRightShift : ctrl ? s.cursorRightCtrl : s.cursorRight;
    return shift ? s.cursorIdleShift : ctrl ? s.cursorIdleCtrl : s.cursorIdle;
}

void CToolActivator::ReleaseProcSlots(intptr_t ownerId, intptr_t alternate) {
    qlmProcsSet& s = SetInForce(alternate);
    intptr_t* owner = owners_.owners + OwnerBase(alternate);
    if (owner[OWNER_LEFT] == ownerId) {
        s.onLButtonDown = s.onMouseMoveLBD = s.onLButtonUp = nullptr;
        s.undo = s.undoRelease = s.createRedo = nullptr;
        ReleaseCursors(s, s.cursorLeft, s.cursorLeftShift, s.cursorLeftCtrl);
        owner[OWNER_LEFT] = 0;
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

void CToolActivator::InstallLeft(qlmProcsSet& t, const qlmProcsSet& set, int base) {
    ReleaseProcSlots(owners_.owners[base + OWNER_LEFT], set.alternate);
    owners_.owners[base + OWNER_LEFT] = set.ownerId;
    t.leftModule = set.leftModule;
    t.onLButtonDown = set.onLButtonDown;
    t.onMouseMoveLBD = set.onMouseMoveLBD;
    t.onLButtonUp = set.onLButtonUp;
    t.undo = set.undo;
    t.undoRelease = set.undoRelease;
    t.createRedo = set.createRedo;
    if (set.cursorIdle != hArrowCursor) t.cursorIdle = set.cursorIdle;
    if (set.cursorIdleShift != set.cursorIdle || set.cursorIdleShift == hArrowCursor)
        t.cursorIdleShift = set.cursorIdleShift;
    if (set.cursorIdleCtrl != set.cursorIdle || set.cursorIdleCtrl == hArrowCursor)
        t.cursorIdleCtrl = set.cursorIdleCtrl;
    t.cursorLeft = set.cursorLeft;
    t.cursorLeftShift = set.cursorLeftShift;
    t.cursorLeftCtrl = set.cursorLeftCtrl;
    tProcParams& p = CurrentState.params;
    if (t.undo) p.undoProc = t.undo;
    if (t.undoRelease) p.undoReleaseProc = t.undoRelease;
    if (t.createRedo) p.createRedoProc = t.createRedo;
}

void CToolActivator::InstallRight(qlmProcsSet& t, const qlmProcsSet& set, int base) {
    ReleaseProcSlots(owners_.owners[base + OWNER_RIGHT], set.alternate);
    owners_.owners[base + OWNER_RIGHT] = set.ownerId;
    t.rightModule = set.rightModule;
    t.onRButtonDown = set.onRButtonDown;
    t.onMouseMoveRBD = set.onMouseMoveRBD;
    t.onRButtonUp = set.onRButtonUp;
    t.rbdUndo = set.rbdUndo;
    t.rbdUndoRelease = set.rbdUndoRelease;
    t.rbdCreateRedo = set.rbdCreateRedo;
    if (t.cursorIdleShift == t.cursorIdle || t.cursorIdleShift == hArrowCursor) t.cursorIdleShift = set.cursorIdleShift;
    if (t.cursorIdleCtrl == t.cursorIdle || t.cursorIdleCtrl == hArrowCursor) t.cursorIdleCtrl = set.cursorIdleCtrl;
    if (t.cursorIdle == hArrowCursor) t.cursorIdle = set.cursorIdle;
    t.cursorRight = set.cursorRight;
    t.cursorRightShift = set.cursorRightShift;
    t.cursorRightCtrl = set.cursorRightCtrl;
    tProcParams& p = CurrentState.params;
    if (t.rbdUndo) p.rbdUndoProc = t.rbdUndo;
    if (t.rbdUndoRelease) p.rbdUndoReleaseProc = t.rbdUndoRelease;
    if (t.rbdCreateRedo) p.rbdCreateRedoProc = t.rbdCreateRedo;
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
        r = scene_.Commit(target.postMode(&p));
    } else {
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

    if (HasLeftHandlers(s)) InstallLeft(target, s, base);
    if (HasRightHandlers(s)) InstallRight(target, s, base);
    if (s.onKey) {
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
    if (target.preMode) r = target.preMode(&p);
    const DWORD r2 = scene_.ApplyResultFlags(r);
    scene_.UpdateScene(r2);
    if (r2 & PR_UPDATE_MASK) scene_.Frame().RedrawViews();
    target.postMode = s.postMode;
}
