// Bend: wraps the tool's vertices around a circle through the centre point.
// A press without Ctrl records the vertices; each drag step bends them from
// the recorded positions by the accumulated angle.  Ctrl bends at once by the
// angle typed in the first numeric bar.
#include <cmath>
#include <vector>

#include "bendwork/logic/deform_tools.h"
#include "bendwork/logic/host_requests.h"
#include "bendwork/logic/tool_event.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel/view.h"
#include "sdk/results.h"

namespace bendwork {

namespace {

// One bent vertex: where it was at the press, and its normal's tip.  The
// indices are full ints, so every vertex of a large mesh is addressed.
struct tBendRecord {
    tPOINT position;
    tPOINT tip;
    int object;
    int vertex;
};

// State carried from the press through the drag steps to the release. The two axes travel
// separately, in the set's scratch words.
struct tBendDrag {
    float length = 0;  // L: extent of the bent vertices along a2
    // Recomputed as length / angle at each step; in a drag it takes the sign of the angle, which
    // puts the circle on one side of the centre or the other.
    float radius = 0;  // R
    std::vector<tBendRecord> records;
};
tBendDrag gBend;

// Bends the position and the normal's tip by the same map and passes their difference as the new
// normal, so the normal turns with the surface without a rotation of its own.
void BendVertex(tNormalVertex& v, const tPOINT& p, const tPOINT& tip, float r, int a1, int a2) {
    const tPOINT p2 = BendPoint(p, Axis, r, a1, a2);
    const tPOINT e2 = BendPoint(tip, Axis, r, a1, a2);
    v.MakeVertex(p2, e2 - p2);
}

// Axis 0 means no axis, so a press that found no axes, found no vertices or bent at once through
// Ctrl leaves the drag and release with nothing to do.
bool Idle(const tObjectSet& set) { return set.scratch[0] == 0 || set.scratch[1] == 0 || gBend.records.empty(); }

}  // namespace

// The circle's centre lies r from `centre` along a1, and q keeps its distance r - d from it while
// turning by theta. With r = 10, d = 0 and an a2 offset of 15.708, theta is about 90 degrees and
// the offsets become a1 = 10, a2 = 10. At theta = 0 the point stays where it is. r must not be 0,
// which the callers check first.
tPOINT BendPoint(const tPOINT& q, const tPOINT& centre, float r, int a1, int a2) {
    const float d = Coord(q, a1) - Coord(centre, a1);
    const float theta = (Coord(q, a2) - Coord(centre, a2)) / r;
    const float c = std::cos(static_cast<float>(M_PI) - theta);
    const float s = std::sin(static_cast<float>(M_PI) - theta);
    tPOINT out = q;
    SetCoord(out, a1, Coord(centre, a1) + (c + 1) * r - c * d);
    SetCoord(out, a2, Coord(centre, a2) + r * s - s * d);
    return out;
}

int BendRecordCount() { return static_cast<int>(gBend.records.size()); }

// The bar starts at 0, so a Ctrl press does nothing until an angle is typed. The view-plane mode
// is swapped for horizontal, and the change is reported only when it happens.
DWORD BendStart(tProcParams* params) {
    SetFirstBar(params, "Bend Help", 0);
    if (!CurrentState.IsEditMode(EM_VIEW_PLANE)) return 0;
    CurrentState.SetEditMode(EM_HORIZONTAL);
    return PR_EDITMODE_CHANGED;
}

DWORD BendButtonDown(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    if (Refused(ev) || !params->dragValue1 || !params->dragValue2) return 0;
    tSavedMarks marks(ev.set, ev.viewMode, ev.level == LV_OBJECTS);
    *params->dragValue1 = *params->dragValue2 = 0;
    const int a1 = BendAxis(ev.editMode, ev.viewMode);
    const int a2 = LengthAxis(ev.editMode, ev.viewMode);
    ev.set->scratch[0] = static_cast<uintptr_t>(a1);
    ev.set->scratch[1] = static_cast<uintptr_t>(a2);
    // Emptied before the early returns below, so records of an earlier press can't be dragged
    // again.
    gBend.records.clear();
    if (a1 == 0 || a2 == 0) return 0;  // the view and mode choose no axes

    tPOINT lo{}, hi{};
    int n = 0;
    for (int i = 0; i < ev.set->count; ++i) {
        const tObject& o = ev.set->objects[i];
        if (!QualifyingObject(o, ev.selectedMode)) continue;
        for (int k = 0; k < o.vertices.count; ++k) {
            const tNormalVertex& v = o.vertices.items[k];
            if (!QualifyingVertex(v, ev.selectedMode)) continue;
            // Starts from the first object's box with its corners swapped, so that a vertex inside
            // that box replaces both limits.
            if (n++ == 0) {
                hi = o.boxMin;
                lo = o.boxMax;
            }
            lo = {std::fmin(lo.x, v.position.x), std::fmin(lo.y, v.position.y), std::fmin(lo.z, v.position.z)};
            hi = {std::fmax(hi.x, v.position.x), std::fmax(hi.y, v.position.y), std::fmax(hi.z, v.position.z)};
        }
    }
    if (n == 0) return 0;
    gBend.length = Coord(hi, a2) - Coord(lo, a2);

    // The sign of the typed angle is dropped. A length of 100 and 90 degrees (1.5708 radians) give
    // a radius of about 63.7. No records are kept, so moving the mouse afterwards doesn't bend
    // again.
    if (ev.Ctrl()) {
        const float A = static_cast<float>(FirstBarValue(params));
        marks.Backup(BT_TRANSFORM, "Bend", params);
        const float angle = std::fabs(A) * static_cast<float>(M_PI) / 180.0f;
        if (!(angle > MINFLOAT)) return 0;
        gBend.radius = gBend.length / angle;
        if (std::fabs(gBend.radius) < MINFLOAT) return 0;
        for (int i = 0; i < ev.set->count; ++i) {
            tObject& o = ev.set->objects[i];
            if (!QualifyingObject(o, ev.selectedMode)) continue;
            for (int k = 0; k < o.vertices.count; ++k) {
                tNormalVertex& v = o.vertices.items[k];
                if (!QualifyingVertex(v, ev.selectedMode)) continue;
                const tPOINT p = v.position;
                BendVertex(v, p, p + v.normal, gBend.radius, a1, a2);
            }
            RequireRefresh(o);
        }
        return PR_REDRAW;
    }

    // Backed up once here, before any drag step moves a vertex; the steps themselves make no
    // backup.
    marks.Backup(BT_TRANSFORM, "Bend", params);
    gBend.records.reserve(static_cast<size_t>(n));
    for (int i = 0; i < ev.set->count; ++i) {
        const tObject& o = ev.set->objects[i];
        if (!QualifyingObject(o, ev.selectedMode)) continue;
        for (int k = 0; k < o.vertices.count; ++k) {
            const tNormalVertex& v = o.vertices.items[k];
            if (QualifyingVertex(v, ev.selectedMode))
                gBend.records.push_back({v.position, v.position + v.normal, i, k});
        }
    }
    return 0;
}

DWORD BendDrag(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    if (Refused(ev) || !params->dragValue1 || Idle(*ev.set)) return 0;
    // Adds the vertical mouse travel since the previous point at 0.001 radian per pixel: 500
    // pixels in total make 0.5, and a length of 100 then gets radius 200.
    if (params->mousePoint && params->previousPoint && params->view) {
        const tPOINT& prev = *params->previousPoint;
        const POINT before = ConvertToScreen(prev.x, prev.y, prev.z, params->view);
        *params->dragValue1 += static_cast<float>(params->mousePoint->y - before.y) * 0.001f;
    }
    const float angle = *params->dragValue1;
    // An angle near 0 would make the radius infinite, and a radius near 0 would divide by zero in
    // BendPoint. The negated comparisons also turn away NaN.
    if (!(std::fabs(angle) > MINFLOAT)) return PR_REDRAW;
    gBend.radius = gBend.length / angle;
    if (!(std::fabs(gBend.radius) >= MINFLOAT)) return PR_REDRAW;
    const int a1 = static_cast<int>(ev.set->scratch[0]);
    const int a2 = static_cast<int>(ev.set->scratch[1]);
    for (const tBendRecord& r : gBend.records) {
        tObject* o = ev.set->GetObject(r.object);
        if (!o || !o->vertices.Valid(r.vertex)) continue;
        // Works from the recorded position and tip, not the current ones; otherwise each step
        // would bend the result of the last one again.
        BendVertex(o->vertices.items[r.vertex], r.position, r.tip, gBend.radius, a1, a2);
        RequireRefresh(*o);
    }
    return PR_REDRAW;
}

DWORD BendButtonUp(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    if (Refused(ev) || Idle(*ev.set)) return 0;
    // Clearing the axes as well as the records makes later drag calls idle until the next press.
    ev.set->scratch[0] = ev.set->scratch[1] = 0;
    gBend.records.clear();
    gBend.records.shrink_to_fit();
    return 0;
}

}  // namespace bendwork
