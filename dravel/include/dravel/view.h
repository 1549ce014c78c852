// Conversions between scene points and the pixels of an editing view.
//
// A view shows a plane of the scene.  Its two in-plane axes are "across"
// (screen right) and "down" (screen down); the depth axis points at the viewer.
// qlmViewDescriptor.scale is pixels per scene unit and offset[0], offset[1]
// are the across/down coordinates of the view's top-left client pixel:
//     pixel x = (across - offset[0]) * scale,  pixel y = (down - offset[1]) * scale.
//
//   view type        across  down  depth (toward viewer)
//   101 Top          +x      +z    +y      (looks along -y)
//   102 Bottom       +x      -z    -y      (looks along +y)
//   103 Left         +z      -y    -x      (looks along +x)
//   104 Right        -z      -y    +x      (looks along -x)
//   105 Front        +x      -y    +z      (looks along -z, x right, y up)
//   106 Back         -x      -y    -z      (looks along +z)
//   107 UV Mapper    +x      +y    -z      (texture space: u right, v down)
//   108 3D, 109 User as Front
#pragma once
#include "dravel/math.h"
#include "sdk/levels.h"
#include "sdk/viewdesc.h"

QL_API int IsTop(int viewMode);      // 101, 102
QL_API int IsSide(int viewMode);     // 103, 104
QL_API int IsFrontal(int viewMode);  // 105, 106

// Scene point -> client pixel (rounded to the nearest pixel).
QL_API POINT ConvertToScreen(float x, float y, float z, const qlmViewDescriptor* view);
// Client pixel -> the scene point on the view plane (depth 0) under it.
QL_API tPOINT ConvertFromScreen(int x, int y, const qlmViewDescriptor* view);
// Same without rounding.
QL_API tPOINT2D ConvertToScreenF(const tPOINT& p, const qlmViewDescriptor* view);
QL_API tPOINT ConvertFromScreenF(float x, float y, const qlmViewDescriptor* view);
// Lengths: pixels <-> scene units.
QL_API float ScreenToDist(float pixels, const qlmViewDescriptor* view);
QL_API float DistToScreen(float dist, const qlmViewDescriptor* view);

// A scene point in view-plane coordinates (across, down) and back (depth 0).
QL_API tPOINT2D Make2D(const tPOINT& p, int viewMode);
QL_API tPOINT Make3D(const tPOINT2D& p, int viewMode);
// Make3D with a given depth.
QL_API tPOINT Make3DDepth(const tPOINT2D& p, float depth, int viewMode);
// A scene point in view coordinates: x across, y down, z depth.
QL_API tPOINT De3DPoint(float x, float y, float z, int viewMode);
// The view's axes as scene unit vectors.
QL_API tPOINT ViewAcross(int viewMode);
QL_API tPOINT ViewDown(int viewMode);
QL_API tPOINT ViewDepth(int viewMode);
// The direction toward the viewer and the screen's up direction in the
// scene: a plane view's (Front .. Back) own depth axis and the opposite of
// its down axis, whatever camera block it carries; any other view's camera
// (cameraFrom - cameraAt, cameraUp).
QL_API tPOINT ViewingDirection(const qlmViewDescriptor* view);
QL_API tPOINT ViewingUp(const qlmViewDescriptor* view);

// Facing, one sense for the whole program: a triangle a, b, c whose corners
// run clockwise on the screen (pixel y growing downward) faces the viewer.
// Its outward normal is GetNormal(a, b, c) = (c - a) x (b - a), which then
// points at the viewer (a positive depth component); CalculateNormals, the
// engine's culling, picking and the faces the tools build toward a view all
// follow it.  In pixel coordinates taken as they come (x across, y down),
// such a corner order has a positive area x0*y1 - x1*y0 summed round it: the
// "counter-clockwise" of those coordinates, which the eye sees clockwise.
//
// 1 when the triangle a, b, c faces the viewer of the view under that rule;
// always 1 in the 3D and User views.
QL_API int IsFaceVisible(const tPOINT& a, const tPOINT& b, const tPOINT& c, int viewMode);
// Angle in radians (0 to pi) at the middle point (x2, y2, z2) of three
// points as seen in the view: between the rays toward the first and the
// third point, both projected on the view plane; 0 when either ray has no
// length there.
QL_API float Angle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3,
                   int viewMode);

// The same taking the descriptor (its viewMode).
inline tPOINT2D Make2D(const tPOINT& p, const qlmViewDescriptor* view) { return Make2D(p, view->viewMode); }
inline tPOINT Make3D(const tPOINT2D& p, const qlmViewDescriptor* view) { return Make3D(p, view->viewMode); }
inline tPOINT De3DPoint(float x, float y, float z, const qlmViewDescriptor* view) {
    return De3DPoint(x, y, z, view->viewMode);
}
inline int IsFaceVisible(const tPOINT& a, const tPOINT& b, const tPOINT& c, const qlmViewDescriptor* view) {
    return IsFaceVisible(a, b, c, view->viewMode);
}
// The view's type decides the plane; NULL counts as the Front view.
inline float Angle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3,
                   const qlmViewDescriptor* view) {
    return Angle(x1, y1, z1, x2, y2, z2, x3, y3, z3, view ? view->viewMode : VM_FRONT);
}
// The angle at b of the points a, b, c.
inline float Angle(const tPOINT& a, const tPOINT& b, const tPOINT& c, const qlmViewDescriptor* view) {
    return Angle(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, view);
}

// A descriptor with caption, view type, scale and offsets set and the rest zero.
QL_API void InitViewDescriptor(qlmViewDescriptor* view, int viewMode, const char* caption);
