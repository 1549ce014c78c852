/*
 * Works out which scene axes an edit touches and the axis and centre of a rotation, from the edit
 * mode and the view. Moves and mirrors look the screen modes up in one table and return switches
 * in the form the mask functions take. The rotation functions share one switch over the edit mode
 * and differ in the frame they feed it.
 */
#include "reshaper/logic/axes.h"

#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/view.h"

namespace reshaper {

namespace {

// The scene axis (0 x, 1 y, 2 z) a screen-axis mode picks in a view, -1 for none.
int TableAxis(int editMode, int viewMode) {
    static constexpr int kTable[3][3] = {
        // horizontal, vertical, depth
        {0, 1, 2},  // Front, Back
        {0, 2, 1},  // Top, Bottom
        {2, 1, 0},  // Left, Right
    };
    int family = IsFrontal(viewMode) ? 0 : IsTop(viewMode) ? 1 : IsSide(viewMode) ? 2 : -1;
    // The column is the mode's distance from EM_HORIZONTAL, so the horizontal, vertical and depth
    // modes must stay consecutive.
    if (family < 0 || editMode < EM_HORIZONTAL || editMode > EM_DEPTH) return -1;
    return kTable[family][editMode - EM_HORIZONTAL];
}

// An axis of -1 matches none of the tests, so an unlisted view or mode leaves every switch off.
void Switch(tAxes& a, int axis) {
    if (axis == 0) a.x = true;
    if (axis == 1) a.y = true;
    if (axis == 2) a.z = true;
}

tAxes LocalAxes(int editMode) {
    tAxes a;
    Switch(a, editMode - EM_LOCAL_X);
    return a;
}

}  // namespace

tAxes MoveAxes(int editMode, int viewMode) {
    if (editMode == EM_VIEW_PLANE) return {true, true, true};
    if (editMode >= EM_LOCAL_X && editMode <= EM_LOCAL_Z) return LocalAxes(editMode);
    tAxes a;
    Switch(a, TableAxis(editMode, viewMode));
    return a;
}

tAxes MirrorAxes(int editMode, int viewMode) {
    if (editMode >= EM_LOCAL_X && editMode <= EM_LOCAL_Z) return LocalAxes(editMode);
    tAxes a;
    // In the Top view the two lookups give 0 and 2, so x and z are switched on and y stays off.
    if (editMode == EM_VIEW_PLANE) {
        Switch(a, TableAxis(EM_HORIZONTAL, viewMode));
        Switch(a, TableAxis(EM_VERTICAL, viewMode));
        return a;
    }
    Switch(a, TableAxis(editMode, viewMode));
    return a;
}

tPOINT MaskOffset(const tPOINT& d, tAxes axes) {
    return {axes.x ? d.x : 0.0f, axes.y ? d.y : 0.0f, axes.z ? d.z : 0.0f};
}

tPOINT MaskFactors(const tPOINT& f, tAxes axes) {
    return {axes.x ? f.x : 1.0f, axes.y ? f.y : 1.0f, axes.z ? f.z : 1.0f};
}

tPOINT ScreenSense(tPOINT d, int viewMode) {
    const tPOINT across = ViewAcross(viewMode), down = ViewDown(viewMode);
    // The two tests share one condition per axis, so a component changes sign at most once.
    if (across.x < 0 || down.x > 0) d.x = -d.x;
    if (across.y < 0 || down.y > 0) d.y = -d.y;
    if (across.z < 0 || down.z > 0) d.z = -d.z;
    return d;
}

void RotationAxisFor(int editMode, const qlmViewDescriptor* view, const tMATRIX& frame, tPOINT* axis, tPOINT* centre) {
    tPOINT a = {0, 0, 0};
    if (view) a = ViewingDirection(view);
    tPOINT c = GetMatrixPosition(frame);
    switch (editMode) {
        case EM_HORIZONTAL:
            if (view) a = ViewingUp(view);
            c = Axis;
            break;
        case EM_VERTICAL:
            if (view) a = CrossProduct(a, ViewingUp(view));
            c = Axis;
            break;
        case EM_VIEW_PLANE:
        case EM_DEPTH: c = Axis; break;
        case EM_LOCAL_X:
        case EM_LOCAL_Y:
        case EM_LOCAL_Z: {
            tPOINT unit = {editMode == EM_LOCAL_X ? 1.0f : 0.0f, editMode == EM_LOCAL_Y ? 1.0f : 0.0f,
                           editMode == EM_LOCAL_Z ? 1.0f : 0.0f};
            TransformPoint(a, unit, frame);
            // The transformed point includes the frame's translation; taking the position away
            // leaves a pure direction.
            a = a - GetMatrixPosition(frame);
            break;
        }
        // Other modes keep the defaults: the viewing direction, or zero without a view, through
        // the frame's position.
        default: break;
    }
    if (axis) *axis = a;
    if (centre) *centre = c;
}

void GetRotationAxis(const qlmViewDescriptor* view, const tObject* object, tPOINT* axis, tPOINT* centre) {
    tMATRIX frame;
    SetIdentityMatrix(frame);
    if (object) frame = object->matrix;
    RotationAxisFor(CurrentState.GetEditMode(), view, frame, axis, centre);
}

void SplineRotationAxis(int editMode, const qlmViewDescriptor* view, tPOINT* axis, tPOINT* centre) {
    tMATRIX frame;
    SetIdentityMatrix(frame);
    RotationAxisFor(editMode, view, frame, axis, nullptr);
    // For the local modes the shared function would give the identity frame's origin, so the
    // centre is set here instead.
    if (centre) *centre = Axis;
}

}  // namespace reshaper
