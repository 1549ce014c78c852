// Perspective, a taper along one axis: the press measures the largest
// distance D of the tool's vertices from the centre along the axis; each
// drag step scales the other two coordinates of every vertex by
// 1 + w (distance along the axis) / D.
#include <cmath>

#include "bendwork/logic/deform_tools.h"
#include "bendwork/logic/tool_event.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "sdk/results.h"

namespace bendwork {

DWORD PerspectiveStart(tProcParams*) {
    if (!CurrentState.IsEditMode(EM_VIEW_PLANE)) return 0;
    CurrentState.SetEditMode(EM_DEPTH);
    return PR_EDITMODE_CHANGED;
}

bool PerspectiveReady(const tToolEvent& ev) {
    return ev.viewMode != VM_USER && ev.params->dragValue1 && ev.params->dragValue2;
}

toolcommon::tEditResult PerspectivePress(const tToolEvent& ev) {
    tProcParams* params = ev.params;
    // After the row's snapshot, so that undo gives back the marks the user left.
    if (ev.level == LV_OBJECTS) MarkToolVertices(ev.set, ev.viewMode);
    *params->dragValue1 = 0;
    *params->dragValue2 = params->mousePoint ? static_cast<float>(params->mousePoint->y) : 0.0f;
    const int chosen = LengthAxis(ev.editMode, ev.viewMode);
    if (chosen) ev.set->scratch[0] = static_cast<uintptr_t>(chosen);
    const int a = static_cast<int>(ev.set->scratch[0]);
    if (a < 1 || a > 3) return {PR_REDRAW};  // no axis to measure along
    bool measured = false;
    float D = 0;
    for (int i = 0; i < ev.set->count; ++i) {
        tObject& o = ev.set->objects[i];
        if (!QualifyingObject(o, ev.selectedMode)) continue;
        RequireRefresh(o);
        for (int k = 0; k < o.vertices.count; ++k) {
            const tNormalVertex& v = o.vertices.items[k];
            if (!QualifyingVertex(v, ev.selectedMode)) continue;
            const float d = std::fabs(Coord(v.position, a) - Coord(Axis, a));
            if (!measured || d > D) D = d;
            measured = true;
        }
    }
    if (measured) *params->dragValue1 = D;
    return {PR_REDRAW};
}

DWORD PerspectiveDrag(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    if (Refused(ev) || !params->dragValue1 || !params->dragValue2 || *params->dragValue1 == 0) return 0;
    const float y = params->mousePoint ? static_cast<float>(params->mousePoint->y) : *params->dragValue2;
    const float w = (y - *params->dragValue2) * 0.0001f;
    *params->dragValue2 = y;
    const float D = *params->dragValue1;
    const int a = static_cast<int>(ev.set->scratch[0]);
    const bool axisOk = a >= 1 && a <= 3;
    for (int i = 0; i < ev.set->count; ++i) {
        tObject& o = ev.set->objects[i];
        if (ev.level != LV_OBJECTS && !o.Marked()) continue;
        for (int k = 0; axisOk && k < o.vertices.count; ++k) {
            tNormalVertex& v = o.vertices.items[k];
            if (v.Hidden() || v.Disabled() || !QualifyingVertex(v, ev.selectedMode)) continue;
            const float f = 1 + w * (Coord(v.position, a) - Coord(Axis, a)) / D;
            for (int c = 1; c <= 3; ++c) {
                if (c == a) continue;
                SetCoord(v.position, c, Coord(Axis, c) + f * (Coord(v.position, c) - Coord(Axis, c)));
            }
        }
        if (o.IsMapperObject()) ev.set->UpdateMapping(i);
        RequireRefresh(o);
    }
    return PR_REDRAW;
}

}  // namespace bendwork
