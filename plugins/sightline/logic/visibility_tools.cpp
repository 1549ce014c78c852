/*
 * Carries out the visibility and axis tools as plain changes to the flags, matrices and global
 * Axis they are given, and returns codes telling the caller what to refresh. The flag tools turn
 * the event's mode into a pair of switches and pass them to the object set at the object level, or
 * to each object's faces or vertices below it. Objects that need work afterwards are marked
 * through requireFlags.
 */
#include "sightline/logic/visibility_tools.h"

#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace sightline {

namespace {

using toolcommon::tEditResult;
using toolcommon::tToolEvent;

// The "has" switches of marked and selected: the selection in selected mode,
// else the marked element under the cursor.
struct Has {
    int marked;
    int selected;
};
// Exactly one switch is 1: selected mode gives {0, 1}, any other mode {1, 0}.
Has ModeHas(const tToolEvent& ev) {
    const int sel = ev.selectedMode ? 1 : 0;
    return {sel ? 0 : 1, sel};
}

// Assigns the flags instead of adding them, so the previous value of requireFlags is replaced.
void RequireAll(tObjectSet& set, tRequire flags) {
    for (int i = 0; i < set.count; ++i) set.objects[i].requireFlags = flags;
}

// The objects dialog of Enable and UnHide; Cancel withdraws the step.
tEditResult ObjectsDialog(const tToolEvent& ev, DWORD code) {
    tProcParams* p = ev.params;
    // Without a systemRequest callback the answer is 0, which is not IDOK, so the step is
    // withdrawn just as on Cancel.
    const uintptr_t answer =
        p->systemRequest ? p->systemRequest(code, reinterpret_cast<uintptr_t>(ev.set), 0, 0, 0) : 0;
    if (answer == static_cast<uintptr_t>(IDOK)) return {PR_VISIBILITY_CHANGED};
    return toolcommon::Withdrawn();
}

}  // namespace

tEditResult DisableClick(const tToolEvent& ev) {
    tObjectSet* set = ev.set;
    const Has h = ModeHas(ev);
    if (ev.level == LV_OBJECTS) {
        set->ToHasFlagSetFlag(h.marked, h.selected, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0);
        return {PR_VISIBILITY_CHANGED};
    }
    // Only LV_FACES is told apart here; the edge level takes the else branch and works on the
    // vertices.
    for (int i = 0; i < set->count; ++i) {
        tObject& o = set->objects[i];
        if (ev.level == LV_FACES)
            o.faces.ToHasFlagSetFlag(h.marked, h.selected, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0);
        else
            o.vertices.ToHasFlagSetFlag(h.marked, h.selected, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0);
    }
    RequireAll(*set, RQ_UPDATE);
    return {PR_VISIBILITY_CHANGED};
}

tEditResult EnableClick(const tToolEvent& ev) {
    if (ev.level == LV_OBJECTS) return ObjectsDialog(ev, SR_ENABLE_OBJECTS);
    tObjectSet* set = ev.set;
    const Has h = ModeHas(ev);
    // Ctrl adds the marked switch in selected mode: {0, 1} is then passed as {1, 1}.
    const int marked = (h.marked || ev.Ctrl()) ? 1 : 0;
    for (int i = 0; i < set->count; ++i) {
        tObject& o = set->objects[i];
        if (ev.level == LV_FACES)
            o.faces.ToHasFlagSetFlag(marked, h.selected, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0);
        else
            o.vertices.ToHasFlagSetFlag(marked, h.selected, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0);
    }
    RequireAll(*set, RQ_UPDATE);
    return {ev.level == LV_FACES ? PR_VISIBILITY_CHANGED : PR_VISIBILITY_CHANGED | PR_REBUILD};
}

tEditResult HideClick(const tToolEvent& ev) {
    tObjectSet* set = ev.set;
    const Has h = ModeHas(ev);
    if (ev.level == LV_OBJECTS) {
        set->ToHasFlagSetFlag(h.marked, h.selected, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1);
        return {PR_VISIBILITY_CHANGED};
    }
    for (int i = 0; i < set->count; ++i) {
        tObject& o = set->objects[i];
        // Below the object level, elements are hidden only in marked objects, and unmarked ones
        // keep their requireFlags.
        if (!o.Marked()) continue;
        if (ev.level == LV_FACES)
            o.faces.ToHasFlagSetFlag(h.marked, h.selected, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1);
        else
            o.vertices.ToHasFlagSetFlag(h.marked, h.selected, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1);
        o.requireFlags = RQ_REBUILD;
    }
    return {PR_VISIBILITY_CHANGED};
}

tEditResult UnHideClick(const tToolEvent& ev) {
    if (ev.level == LV_OBJECTS) return ObjectsDialog(ev, SR_UNHIDE_OBJECTS);
    tObjectSet* set = ev.set;
    // Neither mark nor selection is consulted: the elements of all objects in the set are
    // unhidden.
    for (int i = 0; i < set->count; ++i) {
        tObject& o = set->objects[i];
        if (ev.level == LV_FACES)
            o.faces.UnHideAll();
        else
            o.vertices.UnHideAll();
    }
    return {PR_VISIBILITY_CHANGED};
}

DWORD PlaceAxisClick(tProcParams* p) {
    // A missing pointer returns 0 and leaves Axis as it was.
    if (!p || !p->mousePoint || !p->view) return 0;
    Axis = ConvertFromScreen(p->mousePoint->x, p->mousePoint->y, p->view);
    return PR_REBUILD;
}

DWORD ResetAxisStart(tProcParams*) {
    Axis = {0, 0, 0};
    return PR_REDRAW;
}

tEditResult CenterAxisClick(const tToolEvent& ev) {
    tObjectSet* set = ev.set;
    for (int i = 0; i < set->count; ++i) {
        tObject& o = set->objects[i];
        // A selected but unmarked object counts only in selected mode, and AllowGenericEdit must
        // hold in either case.
        if (!o.AllowGenericEdit() || !(o.Marked() || (ev.selectedMode && o.Selected()))) continue;
        SetMatrixPosition(o.matrix, o.GetCenterPoint());
        o.requireFlags = RQ_REBUILD;
    }
    return {PR_REDRAW};
}

}  // namespace sightline
