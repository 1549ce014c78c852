// Dispatch of the editing views' button, move and key events.
#include <cstring>
#include <string>

#include "core/scene/scene.h"
#include "core/scene/scene_hover.h"
#include "dravel/global.h"
#include "dravel/numbers.h"
#include "dravel/state.h"
#include "platform/keys.h"
#include "sdk/eventlists.h"
#include "sdk/results.h"

namespace {

// Alternate mode replaces the whole handler set, so a slot left empty there does not fall back to
// the normal tool's handler.
const qlmProcsSet& SetInForce() { return IsAlternateMode() ? CurrentState.altToolSet : CurrentState.toolSet; }

bool IsMeshLevel(int level) {
    return level == LV_OBJECTS || level == LV_FACES || level == LV_VERTICES || level == LV_EDGES;
}

// A status pane holds at most 27 characters.
constexpr size_t kPaneTextMax = 27;

std::string CoordinateText(const char* prefix, float value) {
    std::string text = prefix + FormatFixed(value, 4);
    // The limit includes the prefix: "X: " takes 3 characters and leaves 24 for the number. Longer
    // text loses its last digits.
    if (text.size() > kPaneTextMax) text.resize(kPaneTextMax);
    return text;
}

}  // namespace

// The results are ORed, so a PR_STOP from either the Pre list or a hook holds the handler back
// when honourStop is set; the hooks run even after a Pre list has stopped. The Post list is left
// to the callers, which update their points before or after it.
DWORD CScene::RunEvent(int list, DWORD hookBit, tProcedure qlmProcsSet::*slot, bool honourStop) {
    tProcParams* p = &Params();
    DWORD r = lists_->ProcessPre(list, p);
    r |= CallHooks(hookBit);
    // The handler of the set in force after the Pre list and the hooks ran.
    const tProcedure handler = SetInForce().*slot;
    if (handler && (!honourStop || !(r & PR_STOP))) r |= handler(p);
    return r;
}

// With clearBusyFirst the follow-up events of ApplyResultFlags run with the scene free, otherwise
// they run while it is still busy. The flag has to be down before UpdateScene in both cases, since
// updates are refused while it is set. Any non-zero word counts as a change of the scene.
DWORD CScene::FinishDispatch(DWORD r, bool clearBusyFirst) {
    if (clearBusyFirst) busy_ = 0;
    const DWORD result = ApplyResultFlags(r);
    busy_ = 0;
    UpdateScene(result);
    if (result) NotifyChanged();
    return result;
}

DWORD CScene::OnLButtonDown(CDC* dc, int* keyFlags, POINT*, POINT* mouse, qlmViewDescriptor* view) {
    const int level = CurrentState.GetLevel();
    if (level == LV_NONE) return 0;
    // A press at another level does nothing; the switch to the tool's level waits for the release
    // in OnLButtonUp. Alternate mode works at any level except LV_NONE.
    if (level != CurrentState.toolLevel && !IsAlternateMode()) return 0;
    if (busy_) return 0;
    busy_ = 1;
    FillParams(dc, keyFlags, mouse, view);
    DWORD r = RunEvent(EL_LBUTTONDOWN, HM_LBUTTONDOWN, &qlmProcsSet::onLButtonDown, true);
    r |= lists_->ProcessPost(EL_LBUTTONDOWN, &Params());
    // Set last, so the handler and both lists still find the previous press in pressPoint and the
    // new one in cursorPoint.
    pressPoint = cursorPoint;
    return FinishDispatch(r, true);
}

DWORD CScene::OnLButtonUp(CDC* dc, int* keyFlags, POINT*, POINT* mouse, qlmViewDescriptor* view) {
    if (busy_) return 0;
    const int toolLevel = CurrentState.toolLevel;
    if (CurrentState.GetLevel() != toolLevel && !IsAlternateMode()) {
        // Without a view the front view is assumed, which limits the switch to objects that are
        // not mapper objects.
        SwitchToToolLevel(toolLevel, view ? view->viewMode : VM_FRONT);
        // The level moves only when an object qualified, so an unchanged level means there was
        // nothing to switch to. The click is used up by the switch and does not reach the tool.
        if (CurrentState.GetLevel() != toolLevel) return 0;
        UpdateScene(PR_LEVEL_CHANGED | PR_REBUILD);
        return 3;
    }
    busy_ = 1;
    FillParams(dc, keyFlags, mouse, view);
    DWORD r = RunEvent(EL_LBUTTONUP, HM_LBUTTONUP, &qlmProcsSet::onLButtonUp, true);
    r |= lists_->ProcessPost(EL_LBUTTONUP, &Params());
    return FinishDispatch(r, false);
}

DWORD CScene::OnRButtonDown(CDC* dc, int* keyFlags, POINT*, POINT* mouse, qlmViewDescriptor* view) {
    if (busy_) return 0;
    const int level = CurrentState.GetLevel();
    if (level == LV_NONE) return 0;
    const int toolLevel = CurrentState.toolLevel;
    // Unlike the left button, alternate mode makes no exception here.
    if (level != toolLevel) {
        // The release that follows (it has no level test) works from this
        // press, switched or not, never from an older one.
        pressPoint = cursorPoint;
        SwitchToToolLevel(toolLevel, view ? view->viewMode : VM_FRONT);
        if (CurrentState.GetLevel() != toolLevel) return 0;
        UpdateScene(PR_REBUILD);
        return 3;
    }
    busy_ = 1;
    FillParams(dc, keyFlags, mouse, view);
    // The handler runs even when the Pre list or a hook returned PR_STOP.
    DWORD r = RunEvent(EL_RBUTTONDOWN, HM_RBUTTONDOWN, &qlmProcsSet::onRButtonDown, false);
    // Set between the handler and the Post list: the handler still sees the previous press, the
    // Post list this one.
    pressPoint = cursorPoint;
    r |= lists_->ProcessPost(EL_RBUTTONDOWN, &Params());
    return FinishDispatch(r, false);
}

DWORD CScene::OnRButtonUp(CDC* dc, int* keyFlags, POINT*, POINT* mouse, qlmViewDescriptor* view) {
    if (busy_) return 0;
    busy_ = 1;
    FillParams(dc, keyFlags, mouse, view);
    DWORD r = RunEvent(EL_RBUTTONUP, HM_RBUTTONUP, &qlmProcsSet::onRButtonUp, false);
    r |= lists_->ProcessPost(EL_RBUTTONUP, &Params());
    return FinishDispatch(r, false);
}

DWORD CScene::OnKeyDown(CDC* dc, int* keyCode, POINT*, POINT* mouse, qlmViewDescriptor* view) {
    if (busy_) return 0;
    const int key = keyCode ? *keyCode : 0;
    if (CurrentState.IsExtendedMode() && (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN)) {
        tState& s = CurrentState;
        // The steps keep the inner radius at 0 or more, the outer at least 2 above it and at least
        // 2 below the limit. With inner 3 and outer 6, VK_RIGHT gives 4; a second press fails 4 <
        // 4 and changes nothing. The key is consumed here without reaching lists, hooks or
        // handler.
        if (key == VK_LEFT && s.innerRadius > 0) --s.innerRadius;
        if (key == VK_RIGHT && s.innerRadius < s.outerRadius - 2) ++s.innerRadius;
        if (key == VK_DOWN && s.innerRadius + 2 < s.outerRadius) --s.outerRadius;
        if (key == VK_UP && s.outerRadius < s.radiusLimit - 2) ++s.outerRadius;
        return 4;
    }
    busy_ = 1;
    FillParams(dc, keyCode, mouse, view);
    DWORD r = RunEvent(EL_KEYDOWN, HM_KEYDOWN, &qlmProcsSet::onKey, false);
    r |= lists_->ProcessPost(EL_KEYDOWN, &Params());
    // The next mouse move then measures from where the cursor stood at the key press.
    previousPoint = cursorPoint;
    return FinishDispatch(r, false);
}

DWORD CScene::HoverObjectsAtLevel(const POINT* mouse, const qlmViewDescriptor* view) {
    if (!mouse || !view) return 0;
    return HoverTestObjects(*objects_, CurrentState.GetLevel(), *mouse, *view, CurrentState.IsMultyMode(),
                            CurrentState.GetMultyRadius(), CurrentState.IsSelectedMode());
}

DWORD CScene::OnMouseMove(CDC* dc, int* keyFlags, POINT*, POINT* mouse, qlmViewDescriptor* view) {
    const int level = CurrentState.GetLevel();
    // Away from the tool's level a move only marks what lies under the mouse. Those marks matter
    // later, because SwitchToToolLevel takes marked objects along on a click.
    if (level != CurrentState.toolLevel) {
        if (busy_ || IsAlternateMode() || !IsMeshLevel(level)) return 0;
        if (!HoverObjectsAtLevel(mouse, view)) return 0;
        const DWORD r = lists_->ProcessPost(EL_MARKAGE_CHANGED, &Params()) | PR_MARKAGE_CHANGED | PR_REFRESH_BLOCKS |
                        PR_UPDATE_BLOCKS;
        UpdateScene(r);
        return r;
    }

    // The coordinates of the point before this move.
    const float unit = Global.unitFactor != 0 ? Global.unitFactor : 1.0f;
    frame_->SetPaneText(1, CoordinateText("X: ", previousPoint.x / unit).c_str());
    frame_->SetPaneText(2, CoordinateText("Y: ", previousPoint.y / unit).c_str());
    frame_->SetPaneText(3, CoordinateText("Z: ", previousPoint.z / unit).c_str());

    // Tested after the panes are written, so the coordinates follow the mouse even without a level
    // or while busy.
    if (level == LV_NONE || busy_) return 0;
    busy_ = 1;
    FillParams(dc, keyFlags, mouse, view);
    // The flag is written into the caller's descriptor and stays there; the face hover test then
    // also accepts faces turned away.
    if (view && view->viewMode == VM_UVMAPPER) view->flags |= VF_SEE_THROUGH;

    tProcParams* p = &Params();
    const int flags = keyFlags ? *keyFlags : 0;
    const bool left = (flags & MK_LBUTTON) != 0;
    const bool right = (flags & MK_RBUTTON) != 0;
    DWORD r = 0;
    if (left) {
        r = RunEvent(EL_MOUSEMOVE_LBD, HM_MOUSEMOVE_LBD, &qlmProcsSet::onMouseMoveLBD, true);
        r |= lists_->ProcessPost(EL_MOUSEMOVE_LBD, p);
    }
    if (right) {
        // With both buttons held only the right-button path's result is kept.
        r = RunEvent(EL_MOUSEMOVE_RBD, HM_MOUSEMOVE_RBD, &qlmProcsSet::onMouseMoveRBD, true);
        r |= lists_->ProcessPost(EL_MOUSEMOVE_RBD, p);
    }
    // The Post list for a plain move waits until the hover test is done, so that it sees the new
    // marks.
    if (!left && !right) r = RunEvent(EL_MOUSEMOVE, HM_MOUSEMOVE, &qlmProcsSet::onMouseMove, true);
    // Cleared ahead of the hover test and the follow-ups, because UpdateScene would be refused
    // otherwise.
    busy_ = 0;

    if (!left && !right && !(r & PR_NO_HOVER)) {
        // Read again, since a list, hook or handler may have changed the level during this move.
        const int now = CurrentState.GetLevel();
        if (now == LV_SPLINES || now == LV_SPLINE_VERTICES) {
            if (mouse && view && splines_->HoverTest(mouse, view, CurrentState.GetMultyRadius())) r |= PR_REDRAW;
        } else if (IsMeshLevel(now)) {
            if (HoverObjectsAtLevel(mouse, view))
                r |= lists_->ProcessPost(EL_MARKAGE_CHANGED, p) | PR_REDRAW | PR_MARKAGE_CHANGED;
        }
        r |= lists_->ProcessPost(EL_MOUSEMOVE, p);
    }
    const DWORD result = ApplyResultFlags(r);
    // No bits are passed, so only the objects' own require flags can ask for work. The returned
    // word still carries the redraw bits for the view.
    UpdateScene(0);
    previousPoint = cursorPoint;
    return result;
}

// Marks each visible object that is marked, or selected in selected mode, and raises the level
// once one is found. Other editable objects of this view's kind lose their own marks and those of
// their vertices and faces, and in selected mode their selection. Objects skipped by the first two
// tests keep everything. Returns 1 when any object qualified.
int CScene::SwitchToToolLevel(int toolLevel, int viewMode) {
    const bool selectedMode = CurrentState.IsSelectedMode() != 0;
    const bool mapperView = viewMode == VM_UVMAPPER;
    int qualified = 0;
    for (int i = 0; i < objects_->count; ++i) {
        tObject& o = objects_->objects[i];
        if (!o.AllowLowLevelEdit()) continue;
        if ((o.IsMapperObject() != 0) != mapperView) continue;
        const bool chosen = (o.Marked() || (selectedMode && o.Selected())) && !o.Hidden();
        if (chosen) {
            o.Mark();
            CurrentState.SetLevel(toolLevel);
            qualified = 1;
            continue;
        }
        o.UnMark();
        if (selectedMode) o.UnSelect();
        o.vertices.UnMarkAll();
        o.faces.UnMarkAll();
    }
    return qualified;
}
