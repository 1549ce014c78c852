#include "sightline/logic/visibility_tools.h"

#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel/view.h"
#include "platform/keys.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace sightline {

namespace {

bool ElementLevel(int level) {
    return level == LV_OBJECTS || level == LV_FACES || level == LV_VERTICES || level == LV_EDGES;
}

tObjectSet* SetOf(tProcParams* p) { return p ? p->objectSet : nullptr; }

bool Ctrl(const tProcParams* p) { return p->keyFlags && (*p->keyFlags & MK_CONTROL); }

// The "has" switches of marked and selected: the selection in selected mode,
// else the marked element under the cursor.
struct Has {
    int marked;
    int selected;
};
Has ModeHas() {
    const int sel = CurrentState.IsSelectedMode() ? 1 : 0;
    return {sel ? 0 : 1, sel};
}

void RequireAll(tObjectSet& set, tRequire flags) {
    for (int i = 0; i < set.count; ++i) set.objects[i].requireFlags = flags;
}

// The objects dialog of Enable and UnHide; the backup is withdrawn when it is
// cancelled.
DWORD ObjectsDialog(tProcParams* p, DWORD code, bool recorded) {
    const uintptr_t answer =
        p->systemRequest ? p->systemRequest(code, reinterpret_cast<uintptr_t>(p->objectSet), 0, 0, 0) : 0;
    if (answer == static_cast<uintptr_t>(IDOK)) return PR_VISIBILITY_CHANGED;
    WithdrawBackup(p, recorded);
    return 0;
}

}  // namespace

bool BackupFor(tProcParams* p, int type, const char* name) {
    if (!p || !p->undoStack || CurrentState.undoDepth <= 0) return false;
    Backup(static_cast<sBackupType>(type), name, 0, p);
    return true;
}

void WithdrawBackup(tProcParams* p, bool recorded) {
    if (!recorded || !p || !p->undoStack) return;
    p->undoStack->PerformUndo(p);
    p->undoStack->Add(nullptr, nullptr, nullptr, nullptr, nullptr);
}

DWORD DisableClick(tProcParams* p) {
    tObjectSet* set = SetOf(p);
    const int level = CurrentState.GetLevel();
    if (!set || !ElementLevel(level)) return 0;
    BackupFor(p, BT_FLAGS, "Disable");
    const Has h = ModeHas();
    if (level == LV_OBJECTS) {
        set->ToHasFlagSetFlag(h.marked, h.selected, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0);
        return PR_VISIBILITY_CHANGED;
    }
    for (int i = 0; i < set->count; ++i) {
        tObject& o = set->objects[i];
        if (level == LV_FACES)
            o.faces.ToHasFlagSetFlag(h.marked, h.selected, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0);
        else
            o.vertices.ToHasFlagSetFlag(h.marked, h.selected, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0);
    }
    RequireAll(*set, RQ_UPDATE);
    return PR_VISIBILITY_CHANGED;
}

DWORD EnableClick(tProcParams* p) {
    tObjectSet* set = SetOf(p);
    const int level = CurrentState.GetLevel();
    if (!set || !ElementLevel(level)) return 0;
    const bool recorded = BackupFor(p, BT_FLAGS, "Enable");
    if (level == LV_OBJECTS) return ObjectsDialog(p, SR_ENABLE_OBJECTS, recorded);
    const Has h = ModeHas();
    const int marked = (h.marked || Ctrl(p)) ? 1 : 0;
    for (int i = 0; i < set->count; ++i) {
        tObject& o = set->objects[i];
        if (level == LV_FACES)
            o.faces.ToHasFlagSetFlag(marked, h.selected, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0);
        else
            o.vertices.ToHasFlagSetFlag(marked, h.selected, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0);
    }
    RequireAll(*set, RQ_UPDATE);
    return level == LV_FACES ? PR_VISIBILITY_CHANGED : PR_VISIBILITY_CHANGED | PR_REBUILD;
}

DWORD EnableStart(tProcParams* p) { return CurrentState.IsLevel(LV_OBJECTS) ? EnableClick(p) : 0; }

DWORD HideClick(tProcParams* p) {
    tObjectSet* set = SetOf(p);
    const int level = CurrentState.GetLevel();
    if (!set || !ElementLevel(level)) return 0;
    BackupFor(p, BT_FLAGS, "Hide");
    const Has h = ModeHas();
    if (level == LV_OBJECTS) {
        set->ToHasFlagSetFlag(h.marked, h.selected, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1);
        return PR_VISIBILITY_CHANGED;
    }
    for (int i = 0; i < set->count; ++i) {
        tObject& o = set->objects[i];
        if (!o.Marked()) continue;
        if (level == LV_FACES)
            o.faces.ToHasFlagSetFlag(h.marked, h.selected, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1);
        else
            o.vertices.ToHasFlagSetFlag(h.marked, h.selected, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1);
        o.requireFlags = RQ_REBUILD;
    }
    return PR_VISIBILITY_CHANGED;
}

DWORD UnHideClick(tProcParams* p) {
    tObjectSet* set = SetOf(p);
    const int level = CurrentState.GetLevel();
    if (!set || !ElementLevel(level)) return 0;
    const bool recorded = BackupFor(p, BT_FLAGS, "UnHide");
    if (level == LV_OBJECTS) return ObjectsDialog(p, SR_UNHIDE_OBJECTS, recorded);
    for (int i = 0; i < set->count; ++i) {
        tObject& o = set->objects[i];
        if (level == LV_FACES)
            o.faces.UnHideAll();
        else
            o.vertices.UnHideAll();
    }
    return PR_VISIBILITY_CHANGED;
}

DWORD UnHideStart(tProcParams* p) { return CurrentState.IsLevel(LV_OBJECTS) ? UnHideClick(p) : 0; }

DWORD PlaceAxisClick(tProcParams* p) {
    if (!p || !p->mousePoint || !p->view) return 0;
    Axis = ConvertFromScreen(p->mousePoint->x, p->mousePoint->y, p->view);
    return PR_REBUILD;
}

DWORD ResetAxisStart(tProcParams*) {
    Axis = {0, 0, 0};
    return PR_REDRAW;
}

DWORD CenterAxisClick(tProcParams* p) {
    tObjectSet* set = SetOf(p);
    if (!set) return 0;
    const bool sel = CurrentState.IsSelectedMode() != 0;
    for (int i = 0; i < set->count; ++i) {
        tObject& o = set->objects[i];
        if (!o.AllowGenericEdit() || !(o.Marked() || (sel && o.Selected()))) continue;
        SetMatrixPosition(o.matrix, o.GetCenterPoint());
        o.requireFlags = RQ_REBUILD;
    }
    return PR_REDRAW;
}

}  // namespace sightline
