/*
 * Edits the frames of objects from mouse clicks and drags. Copy works over two clicks and keeps
 * the source index in the set's scratch slot between them. Move and Rotate record their undo step
 * at the press, then apply each drag event as a small change to the matrix of every object
 * AxisToolTakes accepts. Rotate passes its angle through RotateStep, whose two accumulators live
 * in the parameter block from one event to the next. Flip and Reset finish in a single click.
 */
#include "sightline/logic/local_axis_tools.h"

#include <cmath>
#include <cstdio>

#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel/view.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "sdk/undo.h"

namespace sightline {

namespace {

bool LocalMode(int m) { return m == EM_LOCAL_X || m == EM_LOCAL_Y || m == EM_LOCAL_Z; }

// The undo block of Copy, recorded while undo is on.
void BackupFor(tProcParams* p, const char* name) {
    // Copy's row has a plain handler without an undo description, so the step is recorded here,
    // and it must come before the matrix is changed.
    if (p->undoStack && CurrentState.undoDepth > 0) Backup(BT_LOCAL_AXIS, name, 0, p);
}

bool AtObjects(const tProcParams* p) { return p && p->objectSet && CurrentState.IsLevel(LV_OBJECTS); }

// Selected mode looks at the selection alone and ignores the mark; otherwise it is the reverse.
bool Chosen(const tObject& o) { return CurrentState.IsSelectedMode() ? o.Selected() != 0 : o.Marked() != 0; }

tPOINT AxisRow(const tMATRIX& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }
void SetAxisRow(tMATRIX& m, int row, const tPOINT& v) {
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
}

// Step 2c: the components the edit mode and view keep.
tPOINT ClearByMode(tPOINT d, int mode, int view) {
    // In the user view, modes from EM_HORIZONTAL upwards keep all three components.
    if (view == VM_USER && mode >= EM_HORIZONTAL) return d;
    const bool depth = mode == EM_DEPTH;
    // In a frontal view EM_HORIZONTAL leaves only y and EM_VERTICAL only x. In a top view they
    // leave z and x, in a side view y and z. A local mode always keeps the component of its own
    // axis.
    if (mode != EM_LOCAL_X && (mode == EM_HORIZONTAL || !(IsFrontal(view) || IsTop(view))) && !(depth && IsSide(view)))
        d.x = 0;
    if (mode != EM_LOCAL_Y && (mode == EM_VERTICAL || !(IsFrontal(view) || IsSide(view))) && !(depth && IsTop(view)))
        d.y = 0;
    if (mode != EM_LOCAL_Z && (mode == EM_VERTICAL || !IsTop(view)) && (mode == EM_HORIZONTAL || !IsSide(view)) &&
        !(depth && IsFrontal(view)))
        d.z = 0;
    return d;
}

}  // namespace

bool AxisToolTakes(const tObject& o, int viewMode) {
    return o.AllowGenericEdit() && Chosen(o) && (o.IsMapperObject() != 0) == (viewMode == VM_UVMAPPER);
}

// The first click stores the index of the first marked, editable object and sets state 1; a click
// on nothing stays idle. The second click ends the operation even when nothing is marked, and then
// copies nothing.
DWORD AxisCopyClick(tProcParams* p) {
    if (!AtObjects(p)) return 0;
    tObjectSet& set = *p->objectSet;
    int picked = -1;
    for (int i = 0; i < set.count; ++i)
        if (set.objects[i].AllowGenericEdit() && set.objects[i].Marked()) {
            picked = i;
            break;
        }
    if (CurrentState.IsState(ST_IDLE)) {
        if (picked < 0) return PR_REDRAW;
        set.scratch[0] = static_cast<uintptr_t>(picked);
        CurrentState.SetState(1);
        return PR_REDRAW;
    }
    CurrentState.SetState(ST_IDLE);
    const uintptr_t source = set.scratch[0];
    set.scratch[0] = 0;
    // The set may have shrunk between the clicks, so the stored index is checked against the
    // current count.
    if (picked >= 0 && source < static_cast<uintptr_t>(set.count)) {
        BackupFor(p, "Axis Copy");
        tObject& to = set.objects[picked];
        // The whole matrix is taken, position as well as orientation.
        to.matrix = set.objects[source].matrix;
        to.DoWhatRequire(RQ_REBUILD);
    }
    return PR_REDRAW;
}

toolcommon::tEditResult AxisPress(const toolcommon::tToolEvent&) { return {}; }

DWORD AxisMoveDrag(tProcParams* p) {
    if (!AtObjects(p) || !p->cursorPoint || !p->previousPoint || !p->view) return 0;
    const int mode = CurrentState.GetEditMode();
    const int view = p->view->viewMode;
    tPOINT d = *p->cursorPoint - *p->previousPoint;
    // These modes also use the pointer's height on the screen. Screen y grows downwards, so the
    // previous point's y minus the pointer's is positive when the pointer moves up.
    if ((LocalMode(mode) && view != VM_USER) || mode == EM_DEPTH) {
        float s = 0;
        if (p->mousePoint) {
            const POINT c = ConvertToScreen(p->previousPoint->x, p->previousPoint->y, p->previousPoint->z, p->view);
            s = ScreenToDist(static_cast<float>(c.y - p->mousePoint->y), p->view);
        }
        if (d.x == 0) d.x = static_cast<float>(sgn(0)) * s;
        if (d.y == 0) d.y = static_cast<float>(sgn(0)) * s;
        if (d.z == 0) d.z = static_cast<float>(sgn(0)) * s;
        // In the user view depth runs along the line between the pressed point and the camera. The
        // scale is a divisor, hence the test for 0.
        if (view == VM_USER && mode == EM_DEPTH && p->pressPoint && p->view->scale != 0) {
            d = s * ((p->view->engineState.cameraFrom - *p->pressPoint) / p->view->scale);
            d.x = -d.x;
        }
    }
    d = ClearByMode(d, mode, view);
    tObjectSet& set = *p->objectSet;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!AxisToolTakes(o, view)) continue;
        tPOINT moved;
        // The step is put through the object's own matrix and the result becomes its position, so
        // objects with different axes move in different directions for the same drag.
        TransformPoint(moved, d, o.matrix);
        SetMatrixPosition(o.matrix, moved);
    }
    return PR_REDRAW;
}

// Sets the snap bar to 0, which RotateStep takes as no snapping.
DWORD AxisRotateStart(tProcParams* p) {
    if (!p || !p->systemRequest) return 0;
    int value = 0;
    p->systemRequest(SR_SET_BAR, 0, reinterpret_cast<uintptr_t>(" deg. Snap"), reinterpret_cast<uintptr_t>(&value), 0);
    return 0;
}

// With snapping, small increments gather in pending until the sum is nearer to the next multiple.
// For a snap of 10 degrees (0.1745 rad) and increments of 0.05, the first call returns 0; the
// second reaches 0.10, past half a step, and returns 0.1745 with a total of 10. Pending is then
// cleared, so the next step counts from the snapped angle. Without snapping, total is not written.
float RotateStep(float increment, int snap, float& accumulated, float& pending, long* total) {
    if (snap <= 0) {
        accumulated += increment;
        return increment;
    }
    const double h = snap * M_PI / 180.0;
    pending += increment;
    const double t = double(accumulated) + double(pending);
    // The cast cuts towards zero, so the rest has the sign of t and the correction below rounds
    // negative angles to the nearest multiple too.
    long k = static_cast<long>(t / h);
    const double rest = t - double(k) * h;
    if (std::fabs(rest) > h / 2) k += rest > 0 ? 1 : -1;
    // In floats, as the accumulator keeps it: no step leaves a rounding crumb.
    const float target = static_cast<float>(double(k) * h);
    const float angle = target - accumulated;
    accumulated = target;
    if (angle != 0) pending = 0;
    if (total) *total = k * snap;
    return angle;
}

DWORD AxisRotateDrag(tProcParams* p) {
    if (!AtObjects(p) || !p->previousPoint || !p->view || !p->mousePoint || !p->dragValue1 || !p->dragValue2) return 0;
    const qlmViewDescriptor& v = *p->view;
    // The screen height of the last position against the pointer's.
    const POINT c = ConvertToScreen(p->previousPoint->x, p->previousPoint->y, p->previousPoint->z, p->view);
    const float increment =
        ScreenToDist(static_cast<float>(c.y - p->mousePoint->y), p->view) / static_cast<float>(M_PI);
    const int snap = p->chunkSize;
    long total = 0;
    const float angle = RotateStep(increment, snap, *p->dragValue1, *p->dragValue2, &total);
    if (snap > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "Rotated: %li degrees", total);
        CurrentState.SetMessage(text);
    }
    // Nothing turned, so no redraw is asked for; the message above is still updated.
    if (angle == 0) return 0;
    const int mode = CurrentState.GetEditMode();
    const tPOINT& eye = v.engineState.cameraFrom;
    const tPOINT& at = v.engineState.cameraAt;
    const tPOINT& up = v.engineState.cameraUp;
    tObjectSet& set = *p->objectSet;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!AxisToolTakes(o, v.viewMode)) continue;
        tPOINT axis;
        switch (mode) {
            case EM_HORIZONTAL: axis = up; break;
            // The cross product of the viewing line and up is the view's sideways axis.
            case EM_VERTICAL: axis = CrossProduct(eye - at, up); break;
            case EM_LOCAL_X:
            case EM_LOCAL_Y:
            // The local modes must follow each other as X, Y, Z, since the difference is the row
            // number. AxisRow returns a copy, so the axis stays fixed while the rows are turned.
            case EM_LOCAL_Z: axis = AxisRow(o.matrix, mode - EM_LOCAL_X); break;
            default: axis = eye - at; break;
        }
        // The rows are directions: they turn about the axis through the origin,
        // whichever centre the mode names.
        for (int row = 0; row < 3; ++row) {
            tPOINT r = AxisRow(o.matrix, row);
            RotateAround(r, axis, angle, nullptr);
            SetAxisRow(o.matrix, row, r);
        }
    }
    return PR_REDRAW;
}

bool InLocalEditMode(const toolcommon::tToolEvent& ev) { return LocalMode(ev.editMode); }

// The row's level condition lets only the three local modes through, so row is 0, 1 or 2. Turning
// one axis around changes the handedness of the frame; a second flip restores it.
toolcommon::tEditResult AxisFlipClick(const toolcommon::tToolEvent& ev) {
    const int row = ev.editMode - EM_LOCAL_X;
    tObjectSet& set = *ev.set;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (AxisToolTakes(o, ev.viewMode)) SetAxisRow(o.matrix, row, AxisRow(o.matrix, row) * -1.0f);
    }
    return {PR_REDRAW};
}

toolcommon::tEditResult AxisResetClick(const toolcommon::tToolEvent& ev) {
    tObjectSet& set = *ev.set;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        // The view mode plays no part here, unlike in AxisToolTakes. Identity clears the position
        // together with the orientation.
        if (o.AllowGenericEdit() && Chosen(o)) SetIdentityMatrix(o.matrix);
    }
    return {PR_REDRAW};
}

}  // namespace sightline
