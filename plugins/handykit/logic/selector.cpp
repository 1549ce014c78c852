/*
 * Lets two toolbar buttons share one set of mouse hooks that work beside the active tool. Pressing
 * a button registers the hooks; each hover then decides whether they are armed and swaps the
 * tool's cursors to match. While armed, press and drag are kept from the tool, and the release
 * becomes either a click replayed to the tool or a region selection with an undo step. All of this
 * runs on the single state from SelectorState, so a press relies on the hover before it having
 * stored the pointer and the armed flag.
 */
#include "handykit/logic/selector.h"

#include <cmath>

#include "common/region_select.h"
#include "common/tool_edit.h"
#include "common/tool_module.h"
#include "dravel/global.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "handykit/logic/toolbar.h"
#include "platform/keys.h"
#include "sdk/eventlists.h"
#include "sdk/levels.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace handykit {

namespace {

constexpr DWORD kSelected = PR_REDRAW | PR_STOP | PR_SELECTION_CHANGED;

// The result points into the given set, so writing through it changes that set. The array order
// must keep plain, Shift, Ctrl in each group of three, because KeyOf takes the key as slot % 3:
// slot 5, left with Ctrl, gives 2.
QLCursor* ToolSlot(qlmProcsSet& s, int slot) {
    QLCursor* cells[kCursorSlots] = {&s.cursorIdle, &s.cursorIdleShift, &s.cursorIdleCtrl,
                                     &s.cursorLeft, &s.cursorLeftShift, &s.cursorLeftCtrl};
    return cells[slot];
}

// The key (plain, Shift, Ctrl) of a slot.
int KeyOf(int slot) { return slot % 3; }

// The ellipse's cursors start at index 3, so an ellipse with Ctrl (key 2) is entry 5, loaded from
// resource 108.
QLCursor EasyCursor(tShape shape, int key) {
    return SelectorState().easyCursors[(shape == tShape::Circ ? 3 : 0) + key];
}

bool IsEasyCursor(QLCursor c, int key) {
    return c == EasyCursor(tShape::Rect, key) || c == EasyCursor(tShape::Circ, key);
}

// A remembered arrow stands for nothing remembered: unforced, such a slot is left alone. Forced,
// all six slots are written, arrows included.
void RestoreCursors(bool forced) {
    tSelectorState& s = SelectorState();
    for (int slot = 0; slot < kCursorSlots; ++slot)
        if (forced || s.remembered[slot] != hArrowCursor) *ToolSlot(CurrentState.toolSet, slot) = s.remembered[slot];
}

void ShowEasyCursors() {
    tSelectorState& s = SelectorState();
    // Remembering comes before overwriting and is repeated on each arming hover, so a cursor the
    // tool has set meanwhile is picked up. A slot already showing an easy cursor of either shape
    // is skipped; otherwise, after a change of shape, the old easy cursor would be remembered as
    // the tool's own.
    for (int slot = 0; slot < kCursorSlots; ++slot) {
        QLCursor* c = ToolSlot(CurrentState.toolSet, slot);
        if (!IsEasyCursor(*c, KeyOf(slot))) s.remembered[slot] = *c;
    }
    for (int slot = 0; slot < kCursorSlots; ++slot)
        *ToolSlot(CurrentState.toolSet, slot) = EasyCursor(s.shape, KeyOf(slot));
}

// The hooks take the left button only while armed, outside the Alt set.
bool Taking() {
    const tSelectorState& s = SelectorState();
    return s.active && s.armed && !IsAlternateMode();
}

// A drag selects at the mesh levels, with a view and the press point; its
// undo step records the flags while undo is on.
bool DragReady(const toolcommon::tToolEvent& ev) { return ev.view && ev.params->pressPoint; }
constexpr toolcommon::tEditLevels kDragLevels =
    toolcommon::AtLevels(LV_OBJECTS, LV_VERTICES, LV_EDGES, LV_FACES).When(DragReady);
constexpr toolcommon::tEditUndo kSelectionUndo = {.name = "Selection", .type = BT_FLAGS, .withDepth = true};

bool MeshLevel(int level) { return (kDragLevels.levels & toolcommon::LevelBit(level)) != 0; }

DWORD SwitchOn(tProcParams* p, tShape shape) {
    if (!p || !p->procLists) return 0;
    tSelectorState& s = SelectorState();
    // With the hooks already in place, the second button only changes the shape and releases the
    // other button. Registering again would add the four hooks a second time.
    if (s.active) {
        PopOutButton(shape == tShape::Rect ? kCircCommand : kRectCommand);
        s.shape = shape;
        return 0;
    }
    s.active = true;
    s.shape = shape;
    const QLModule module = p->pluginInstance;
    CProcsListSet& lists = *p->procLists;
    // The four hooks share one name, which lets OnPostMode remove them in a single call with
    // kHookMask.
    lists.AddProc(HM_MOUSEMOVE, kHookName, nullptr, EasySelectOnMouseMove, nullptr, nullptr, p, module);
    lists.AddProc(HM_LBUTTONDOWN, kHookName, EasySelectOnLButtonDown, nullptr, nullptr, nullptr, p, module);
    lists.AddProc(HM_MOUSEMOVE_LBD, kHookName, EasySelectOnMouseMoveLBD, nullptr, nullptr, nullptr, p, module);
    lists.AddProc(HM_LBUTTONUP, kHookName, EasySelectOnLButtonUp, nullptr, nullptr, nullptr, p, module);
    return 0;
}

// Calls the active tool's button handlers with the pointer as it was at the
// last hover.  Its release runs here, so the host must not run it again.
DWORD HandClickToTool(tProcParams* p) {
    tSelectorState& s = SelectorState();
    const qlmProcsSet& tool = IsAlternateMode() ? CurrentState.altToolSet : CurrentState.toolSet;
    // Both handlers are copied before either runs, so a press handler that changes the active tool
    // cannot change which release handler follows it.
    const tProcedure down = tool.onLButtonDown;
    const tProcedure up = tool.onLButtonUp;
    const int keys = p->keyFlags ? *p->keyFlags : 0;
    const tPOINT cursor = p->cursorPoint ? *p->cursorPoint : tPOINT{0, 0, 0};
    // The mouse point is read without a check here; EasySelectOnLButtonUp has already turned away
    // a null one.
    const POINT mouse = *p->mousePoint;
    // The tool gets the keys stored at the press and the pointer of the last hover. The parameters
    // belong to the caller, so the values saved above are put back after the calls.
    if (p->keyFlags) *p->keyFlags = s.keys;
    if (p->cursorPoint) *p->cursorPoint = s.cursorPoint;
    *p->mousePoint = s.mouse;
    DWORD r = 0;
    if (down) r |= down(p);
    if (up) r |= up(p);
    if (p->keyFlags) *p->keyFlags = keys;
    if (p->cursorPoint) *p->cursorPoint = cursor;
    *p->mousePoint = mouse;
    return r | PR_STOP;
}

toolcommon::tEditResult SelectByDrag(const toolcommon::tToolEvent& ev) {
    tProcParams* p = ev.params;
    tObjectSet& set = *ev.set;
    // A drag without keys replaces the selection, so the old one is cleared first. With Shift or
    // Ctrl it is kept, and the keys are passed on to SelectInRegion.
    if ((ev.keys & (MK_SHIFT | MK_CONTROL)) == 0) ClearSelection(set, ev.level);
    const toolcommon::tRegion region = SelectorState().shape == tShape::Rect
                                           ? toolcommon::RectangleRegion(*ev.view, *p->pressPoint, *p->mousePoint)
                                           : toolcommon::EllipseRegion(*ev.view, *p->pressPoint, *p->mousePoint);
    for (int i = 0; i < set.count; ++i)
        toolcommon::SelectInRegion(set.objects[i], region, ev.level, ev.keys, 0, CurrentState.viewFlags);
    // The mode is switched only when it disagrees with the result, for example when a drag over
    // empty space has cleared the last selected element.
    if (AnythingSelected(set, ev.level) != (CurrentState.IsSelectedMode() != 0)) CurrentState.SwitchMode(MODE_SELECTED);
    if (p->systemRequest) p->systemRequest(SR_REFRESH_MODE_BUTTONS, 0, 0, 0, 0);
    return {kSelected};
}

}  // namespace

tSelectorState& SelectorState() {
    static tSelectorState state;
    return state;
}

void LoadEasyCursors() {
    tSelectorState& s = SelectorState();
    for (int i = 0; i < 6; ++i) {
        // Before the module is recorded there are no resources: the arrow.
        QLCursor c = toolcommon::LoadToolCursor(103 + i);
        s.easyCursors[i] = c ? c : hArrowCursor;
    }
    for (QLCursor& c : s.remembered) c = hArrowCursor;
}

// The scan ends at the first marked element that is not selected. A marked, selected one only sets
// over, and the search goes on: a selected vertex followed by an unselected one under the cursor
// gives both flags. At the edge level the vertices are examined, and a level not handled here
// reports nothing under the cursor.
tUnderCursor LookUnderCursor(const tObjectSet& set, int level) {
    tUnderCursor u;
    auto see = [&u](const tAbstract& e) {
        if (!e.Marked()) return false;
        u.over = true;
        u.unselected = !e.Selected();
        return u.unselected;
    };
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if (level == LV_OBJECTS) {
            if (see(o)) return u;
            continue;
        }
        if (!o.Marked()) continue;
        if (level == LV_VERTICES || level == LV_EDGES) {
            for (int k = 0; k < o.vertices.count; ++k)
                if (see(o.vertices.items[k])) return u;
        } else if (level == LV_FACES) {
            for (int k = 0; k < o.faces.count; ++k)
                if (see(o.faces.items[k])) return u;
        }
    }
    return u;
}

void ClearSelection(tObjectSet& set, int level) {
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        // Objects lose their selection whether marked or not; the mark matters only for the
        // vertices and faces below.
        if (level == LV_OBJECTS) o.UnSelect();
        if (!o.Marked()) continue;
        if (level == LV_VERTICES || level == LV_EDGES) o.vertices.UnSelectAll();
        if (level == LV_FACES) o.faces.UnSelectAll();
    }
}

bool AnythingSelected(const tObjectSet& set, int level) {
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if (level == LV_OBJECTS) {
            if (o.Selected()) return true;
            continue;
        }
        if (!o.Marked()) continue;
        if ((level == LV_VERTICES || level == LV_EDGES) && o.vertices.CountHasFlag(0, 1, 0, 0)) return true;
        if (level == LV_FACES && o.faces.CountHasFlag(0, 1, 0, 0)) return true;
    }
    return false;
}

DWORD RectOnPreMode(tProcParams* p) { return SwitchOn(p, tShape::Rect); }
DWORD CircOnPreMode(tProcParams* p) { return SwitchOn(p, tShape::Circ); }

DWORD OnPostMode(tProcParams* p) {
    tSelectorState& s = SelectorState();
    // Leaving early when inactive matters: the forced restore would otherwise write remembered
    // cursors over those of a tool the selector never touched.
    if (!s.active) return 0;
    if (p && p->procLists) p->procLists->RemoveProc(kHookMask, kHookName, p);
    s.active = false;
    s.armed = false;
    RestoreCursors(true);
    return 0;
}

DWORD EasySelectOnMouseMove(tProcParams* p) {
    tSelectorState& s = SelectorState();
    if (!p || !s.active || IsAlternateMode()) return 0;
    // Stored on each hover, armed or not: the release measures its distance from this point, and a
    // click is replayed at it.
    s.keys = p->keyFlags ? *p->keyFlags : 0;
    if (p->cursorPoint) s.cursorPoint = *p->cursorPoint;
    if (p->mousePoint) s.mouse = *p->mousePoint;
    const int level = CurrentState.GetLevel();
    const tUnderCursor under = p->objectSet ? LookUnderCursor(*p->objectSet, level) : tUnderCursor{};
    // Marked elements leave the button to the tool, except at the face level, where an unselected
    // face counts as empty space. There a drag can start on top of a mesh, while a selected face
    // still disarms the hooks.
    if (under.over && (level != LV_FACES || !under.unselected)) {
        s.armed = false;
        RestoreCursors(false);
        return PR_CURSOR;
    }
    s.armed = true;
    ShowEasyCursors();
    return PR_CURSOR;
}

DWORD EasySelectOnLButtonDown(tProcParams* p) {
    if (!p || !Taking()) return 0;
    // Only the keys are refreshed at the press; the pointer stays that of the last hover.
    SelectorState().keys = p->keyFlags ? *p->keyFlags : 0;
    return PR_STOP;
}

DWORD EasySelectOnMouseMoveLBD(tProcParams* p) {
    if (!p || !Taking()) return 0;
    toolcommon::DrawRubberBand(p, SelectorState().shape == tShape::Rect ? toolcommon::tRegionShape::Rectangle
                                                                        : toolcommon::tRegionShape::Ellipse);
    return PR_STOP | PR_OVERLAY;
}

DWORD EasySelectOnLButtonUp(tProcParams* p) {
    if (!p || !Taking()) return 0;
    const int level = CurrentState.GetLevel();
    if (!MeshLevel(level) || !p->mousePoint) return 0;
    const POINT& m = SelectorState().mouse;
    // With the last hover at (100, 100), a release at (102, 103) is about 3.6 away and counts as a
    // click, while one at (104, 100) is exactly 4 away and counts as a drag.
    const float d = std::hypot(static_cast<float>(p->mousePoint->x - m.x), static_cast<float>(p->mousePoint->y - m.y));
    if (d < kClickDistance) return HandClickToTool(p);
    return toolcommon::RunEdit(p, kDragLevels, kSelectionUndo, SelectByDrag);
}

}  // namespace handykit
