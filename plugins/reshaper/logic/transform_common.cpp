/*
 * Holds the steps that the dragging tools share from press to release. A press first drops what an
 * earlier drag left, then records the extended switch and may hold soft weights. The release
 * zeroes the drag cells, refreshes the boxes and drops the held state again. Each step reaches
 * that state through the event's object set, so press and release have to name the same set.
 */
#include "reshaper/logic/transform_common.h"

#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "reshaper/logic/drag_state.h"
#include "reshaper/logic/spline_ops.h"
#include "sdk/results.h"

namespace reshaper {

void ReleaseLastDrag(const tToolEvent& ev) { ReleaseDragState(ev.set); }

DWORD FinishTransform(const tToolEvent& ev, bool unmarkObjects) {
    // A failed event releases nothing here; the next press does it through ReleaseLastDrag.
    if (!ev.ok) return 0;
    if (ev.level == LV_NONE) {
        ReleaseDragState(ev.set);
        return 0;
    }
    if (ev.level == LV_OBJECTS && unmarkObjects) UnMarkUpAllObjects(*ev.set);
    if (ev.params->dragValue1) *ev.params->dragValue1 = 0;
    if (ev.params->dragValue2) *ev.params->dragValue2 = 0;
    RefreshBoxes(*ev.set);
    if (IsSplineLevel(ev.level) && ev.splines && ev.params->mousePoint && ev.view) {
        const int radius = CurrentState.GetMultyRadius();
        ev.splines->HoverTest(ev.params->mousePoint, ev.view, radius);
        CheckForUnition(*ev.splines, ev.params->mousePoint, ev.view, radius);
    }
    ReleaseDragState(ev.set);
    return PR_REDRAW | PR_UPDATE_BLOCKS;
}

int ScreenY(const tPOINT* p, const qlmViewDescriptor* view) {
    if (!p) return 0;
    return ConvertToScreen(p->x, p->y, p->z, view).y;
}

float UpwardTravel(const tToolEvent& ev, const tPOINT* from) {
    const int mouseY = ev.params && ev.params->mousePoint ? ev.params->mousePoint->y : 0;
    // Pixel rows grow downward, so going from row 200 up to row 150 gives +50 before the
    // conversion to scene units.
    return ScreenToDist(static_cast<float>(ScreenY(from, ev.view) - mouseY), ev.view);
}

tPOINT FillZeroComponents(tPOINT d, float dist) {
    const float filled = static_cast<float>(sgn(0.0f)) * dist;
    if (d.x == 0.0f) d.x = filled;
    if (d.y == 0.0f) d.y = filled;
    if (d.z == 0.0f) d.z = filled;
    return d;
}

DWORD BeginSoftDrag(const tToolEvent& ev, tProcParams* params) {
    const bool extended = CurrentState.IsExtendedMode() != 0;
    SetExtendedSwitch(ev.set, extended);
    if (!extended || !IsMeshEditLevel(ev.level)) return 0;
    HoldWeights(ev.set, ComputeSoftWeights(params));
    return PR_REDRAW;
}

}  // namespace reshaper
