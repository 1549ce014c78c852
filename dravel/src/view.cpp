// Scene point <-> view pixel conversions.
#include "dravel/view.h"

#include <cstdio>
#include <cstring>

namespace {

// The scene directions of a view's pixel x, pixel y and depth. Each set holds three perpendicular
// unit vectors, so dot products take a point into the view and the weighted sum of the axes brings
// it back.
struct ViewAxes {
    tPOINT across, down, depth;
};

ViewAxes AxesOf(int viewMode) {
    switch (viewMode) {
        case VM_TOP: return {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
        case VM_BOTTOM: return {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}};
        case VM_LEFT: return {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}};
        case VM_RIGHT: return {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}};
        case VM_BACK: return {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
        case VM_UVMAPPER: return {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
        case VM_FRONT:
        // Modes without a case of their own get the front view's axes.
        default: return {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
    }
}

// A missing view or a zero scale counts as 1, so callers can divide by the result.
float ScaleOf(const qlmViewDescriptor* view) { return (view && view->scale != 0.0f) ? view->scale : 1.0f; }

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut toward
// zero and make pixel 0 twice as wide.
int Round(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

}  // namespace

int IsTop(int viewMode) { return viewMode == VM_TOP || viewMode == VM_BOTTOM; }
int IsSide(int viewMode) { return viewMode == VM_LEFT || viewMode == VM_RIGHT; }
int IsFrontal(int viewMode) { return viewMode == VM_FRONT || viewMode == VM_BACK; }

tPOINT ViewAcross(int viewMode) { return AxesOf(viewMode).across; }
tPOINT ViewDown(int viewMode) { return AxesOf(viewMode).down; }
tPOINT ViewDepth(int viewMode) { return AxesOf(viewMode).depth; }

namespace {
// Relies on the plane views' constants forming one unbroken range from VM_TOP to VM_BACK.
bool IsPlaneView(int viewMode) { return viewMode >= VM_TOP && viewMode <= VM_BACK; }
}  // namespace

// Points from the scene toward the viewer. It has unit length for plane views, but the camera's
// distance for the others; view must not be null.
tPOINT ViewingDirection(const qlmViewDescriptor* view) {
    if (IsPlaneView(view->viewMode)) return ViewDepth(view->viewMode);
    return view->engineState.cameraFrom - view->engineState.cameraAt;
}

tPOINT ViewingUp(const qlmViewDescriptor* view) {
    if (IsPlaneView(view->viewMode)) return ViewDown(view->viewMode) * -1.0f;
    return view->engineState.cameraUp;
}

tPOINT2D Make2D(const tPOINT& p, int viewMode) {
    ViewAxes a = AxesOf(viewMode);
    return {DotProduct(p, a.across), DotProduct(p, a.down)};
}

// The inverse of De3DPoint: in the top view, scene point (2, 5, 3) has across 2, down 3 and depth
// 5, and these give (2, 5, 3) again.
tPOINT Make3DDepth(const tPOINT2D& p, float depth, int viewMode) {
    ViewAxes a = AxesOf(viewMode);
    return a.across * p.x + a.down * p.y + a.depth * depth;
}

tPOINT Make3D(const tPOINT2D& p, int viewMode) { return Make3DDepth(p, 0.0f, viewMode); }

tPOINT De3DPoint(float x, float y, float z, int viewMode) {
    ViewAxes a = AxesOf(viewMode);
    tPOINT p = {x, y, z};
    return {DotProduct(p, a.across), DotProduct(p, a.down), DotProduct(p, a.depth)};
}

// The offset is the view-plane point shown at pixel (0, 0), so it is subtracted before scaling:
// with offset -1.5 and scale 100, coordinate 0 lands on pixel 150.
tPOINT2D ConvertToScreenF(const tPOINT& p, const qlmViewDescriptor* view) {
    if (!view) return {0, 0};
    tPOINT2D q = Make2D(p, view->viewMode);
    float s = ScaleOf(view);
    return {(q.x - view->offset[0]) * s, (q.y - view->offset[1]) * s};
}

POINT ConvertToScreen(float x, float y, float z, const qlmViewDescriptor* view) {
    tPOINT2D q = ConvertToScreenF({x, y, z}, view);
    return {Round(q.x), Round(q.y)};
}

// Undoes ConvertToScreenF by dividing first and then adding the offset. A pixel has no depth, so
// the point lies in the plane of depth 0.
tPOINT ConvertFromScreenF(float x, float y, const qlmViewDescriptor* view) {
    if (!view) return {0, 0, 0};
    float s = ScaleOf(view);
    tPOINT2D q = {x / s + view->offset[0], y / s + view->offset[1]};
    return Make3D(q, view->viewMode);
}

tPOINT ConvertFromScreen(int x, int y, const qlmViewDescriptor* view) {
    return ConvertFromScreenF(static_cast<float>(x), static_cast<float>(y), view);
}

// Lengths need only the scale; the offset would cancel out between two points.
float ScreenToDist(float pixels, const qlmViewDescriptor* view) { return pixels / ScaleOf(view); }
float DistToScreen(float dist, const qlmViewDescriptor* view) { return dist * ScaleOf(view); }

int IsFaceVisible(const tPOINT& a, const tPOINT& b, const tPOINT& c, int viewMode) {
    if (viewMode == VM_3D || viewMode == VM_USER) return 1;
    const tPOINT n = CrossProduct(c - a, b - a);  // GetNormal's direction, unscaled
    // The face shows when its normal leans toward the viewer; edge-on faces and faces without area
    // give 0 and count as hidden.
    return DotProduct(n, AxesOf(viewMode).depth) > 0.0f ? 1 : 0;
}

// The angle in radians at the second point, between the directions to the first and third as they
// appear in the view. It carries no sign, so it doesn't tell which way the corner turns.
float Angle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3, int viewMode) {
    tPOINT2D a = Make2D({x1, y1, z1}, viewMode);
    tPOINT2D b = Make2D({x2, y2, z2}, viewMode);
    tPOINT2D c = Make2D({x3, y3, z3}, viewMode);
    tPOINT u = {a.x - b.x, a.y - b.y, 0}, v = {c.x - b.x, c.y - b.y, 0};
    return std::acos(GetCosAB(u, v));
}

void InitViewDescriptor(qlmViewDescriptor* view, int viewMode, const char* caption) {
    if (!view) return;
    // Clearing comes first, since it would wipe out the values set below; fields not named here
    // stay zero.
    std::memset(view, 0, sizeof(*view));
    std::snprintf(view->caption, sizeof(view->caption), "%s", caption ? caption : "");
    view->viewMode = viewMode;
    view->flags = VF_DEFAULT;
    // Together with the offsets of -1.5, this puts the scene's origin at pixel (150, 150) in a
    // plane view.
    view->scale = 100.0f;
    view->offset[0] = -1.5f;
    view->offset[1] = -1.5f;
    view->engineState.backTexture = -1;
}
