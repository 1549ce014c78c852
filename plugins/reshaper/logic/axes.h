// Which scene axes an edit touches, and the axis and centre of a rotation.
//
// Screen-axis edit modes pick scene axes by the view family:
//
//   view family          EM_HORIZONTAL  EM_VERTICAL  EM_DEPTH
//   Front, Back          X              Y            Z
//   Top, Bottom          X              Z            Y
//   Left, Right          Z              Y            X
//   any other view       none           none         none
//
// EM_LOCAL_X/Y/Z pick X, Y or Z of the object's own frame.  EM_VIEW_PLANE
// keeps all three components of a move, and mirrors or scales along both
// the horizontal and the vertical axis of the table.
#pragma once
#include "dravel/object.h"
#include "sdk/viewdesc.h"

namespace reshaper {

struct tAxes {
    bool x = false;
    bool y = false;
    bool z = false;
    bool operator==(const tAxes&) const = default;
};

// The components a move keeps.
tAxes MoveAxes(int editMode, int viewMode);
// The axes a mirror flips and a scale stretches.
tAxes MirrorAxes(int editMode, int viewMode);
// d with the components outside `axes` set to 0.
tPOINT MaskOffset(const tPOINT& d, tAxes axes);
// f with the factors outside `axes` set to 1.
tPOINT MaskFactors(const tPOINT& f, tAxes axes);

// A scene travel d turned to the screen's sense of a view: every scene axis
// that the view draws running leftward or downward (dravel's view axes,
// ViewAcross and ViewDown) is negated, so that dragging right or up gives a
// positive component in every view type.  The depth axis and the axes of the
// 3D and User views (drawn as Front) follow the same rule.  Scale and
// Scaleing grow their factors by it.
tPOINT ScreenSense(tPOINT d, int viewMode);

// The axis and the centre of a rotation of `object` in `view` for the edit
// mode: the view's viewing direction (cameraFrom - cameraAt) about the
// global Axis for the view-plane and depth modes; cameraUp for the
// horizontal mode; viewing direction x cameraUp for the vertical one; the
// object's own local axis (not normalised) through its frame position for
// the local modes.
void RotationAxisFor(int editMode, const qlmViewDescriptor* view, const tMATRIX& frame, tPOINT* axis, tPOINT* centre);
// The same with CurrentState's edit mode and the object's matrix.
void GetRotationAxis(const qlmViewDescriptor* view, const tObject* object, tPOINT* axis, tPOINT* centre);
// Splines have no frame: the local modes turn about the scene's own axes,
// and every rotation is about the global Axis.
void SplineRotationAxis(int editMode, const qlmViewDescriptor* view, tPOINT* axis, tPOINT* centre);

}  // namespace reshaper
