/*
 * Changes a view descriptor in place and keeps no state of its own. The zoom functions convert the
 * pixel to a scene point under the old scale, set the new clamped scale, and only then let
 * CentreView work out the offsets, which depend on that scale. Fitting takes its box from TakenBox
 * and hands it to FitBox. Scrolling runs from ScrollDirection through ScrollStep to ScrollView,
 * with distance and step counted in pixels.
 */
#include "camdeck/logic/view_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/view.h"

namespace camdeck {

namespace {

constexpr float kPi = 3.14159265358979f;

// The added 1 keeps the factor above zero for a byte of 0: 0 gives 0.2, 4 gives 1.
float SpeedFactor(const qlmViewDescriptor& view) { return (view.engineState.stateByte1 + 1) * 0.2f; }

void Widen(tPOINT& min, tPOINT& max, const tPOINT& lo, const tPOINT& hi) {
    min = {std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
    max = {std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
}

bool Taken(const tObject& o, bool all, bool selectedMode) {
    return all || o.Marked() || (selectedMode && o.Selected());
}

}  // namespace

float ClampScale(float scale) {
    // Written as a negated >= because a comparison with NaN is false; a plain < would let NaN
    // through to std::min.
    if (!(scale >= MINFLOAT)) return MINFLOAT;  // also NaN
    return std::min(scale, MAXFLOAT);
}

void CentreView(qlmViewDescriptor& view, const tPOINT& point, int width, int height) {
    // Half the size in scene units: 400 pixels at scale 100 give -2. The scale must be final
    // before this division.
    view.offset[0] = -static_cast<float>(width / 2) / view.scale;
    view.offset[1] = -static_cast<float>(height / 2) / view.scale;
    if (view.viewMode == VM_3D || view.viewMode == VM_USER) return;
    const tPOINT2D p = Make2D(point, view.viewMode);
    view.offset[0] += p.x;
    view.offset[1] += p.y;
}

POINT ZoomRectangle(qlmViewDescriptor& view, POINT a, POINT b) {
    const POINT lo = {std::min(a.x, b.x), std::min(a.y, b.y)};
    const POINT hi = {std::max(a.x, b.x), std::max(a.y, b.y)};
    const int width = view.rect.right - view.rect.left;
    const int height = view.rect.bottom - view.rect.top;
    const int rw = hi.x - lo.x, rh = hi.y - lo.y;
    tPOINT centre;
    // A plain click has equal corners and lands here too, which keeps zero sides out of the
    // divisions below.
    if (rw < 10 || rh < 10) {
        centre = ConvertFromScreen(hi.x, hi.y, &view);
        view.scale *= 1.2f;
    } else {
        centre = ConvertFromScreenF((lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f, &view);
        // The smaller ratio keeps the whole rectangle visible: 100 x 100 pixels in a 400 x 300
        // view give min(4, 3) = 3.
        if (width != 0 && height != 0)
            view.scale *= std::min(static_cast<float>(width) / rw, static_cast<float>(height) / rh);
    }
    view.scale = ClampScale(view.scale);
    CentreView(view, centre, width, height);
    return hi;
}

void ZoomOut(qlmViewDescriptor& view, POINT mouse, int width, int height) {
    const tPOINT centre = ConvertFromScreen(mouse.x, mouse.y, &view);
    view.scale = ClampScale(view.scale * 0.8f);
    CentreView(view, centre, width, height);
}

void PanTo(qlmViewDescriptor& view, const tPOINT& anchor, POINT mouse) {
    const POINT s = ConvertToScreen(anchor.x, anchor.y, anchor.z, &view);
    // The offset belongs to the left edge, so it falls as the scene moves right: 60 pixels at
    // scale 100 subtract 0.6.
    view.offset[0] -= static_cast<float>(mouse.x - s.x) / view.scale;
    view.offset[1] -= static_cast<float>(mouse.y - s.y) / view.scale;
}

void PanCamera(qlmViewDescriptor& view, const tPOINT& previous, const tPOINT& cursor) {
    const tPOINT d = {previous.x - cursor.x, previous.y - cursor.y, previous.z - cursor.z};
    // Shifting eye and target alike keeps the viewing direction and distance.
    for (tPOINT* p : {&view.engineState.cameraFrom, &view.engineState.cameraAt}) {
        p->x += d.x;
        p->y += d.y;
        p->z += d.z;
    }
}

bool TakenBox(const tObjectSet* set, bool all, bool selectedMode, tPOINT& min, tPOINT& max) {
    if (!set) return false;
    bool any = false;
    // The box starts inside out so that the first object replaces every bound. It stays that way
    // when nothing is taken, so check the result before using it.
    min = {MAXFLOAT, MAXFLOAT, MAXFLOAT};
    max = {-MAXFLOAT, -MAXFLOAT, -MAXFLOAT};
    for (int i = 0; i < set->count; ++i) {
        const tObject& o = set->objects[i];
        if (!Taken(o, all, selectedMode)) continue;
        any = true;
        // Block extents with min.x above max.x count as absent, and the box is computed from the
        // object instead.
        if (o.blockMin.x <= o.blockMax.x) {
            Widen(min, max, o.blockMin, o.blockMax);
        } else {
            tPOINT hi, lo;
            o.GetMaxMinPoints(&hi, &lo);
            Widen(min, max, lo, hi);
        }
    }
    return any;
}

void FitBox(qlmViewDescriptor& view, const tPOINT& min, const tPOINT& max) {
    const tPOINT c = {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
    if (view.viewMode == VM_USER) {
        tPOINT& eye = view.engineState.cameraFrom;
        tPOINT& target = view.engineState.cameraAt;
        // fieldOfView is in degrees, so pi / 360 gives half the angle in radians. At 90 degrees
        // the tangent is 1 and the distance is half the diagonal.
        const float f = Dist3D(min, max) / 2 / std::tan(view.engineState.fieldOfView * kPi / 360);
        // The camera keeps looking the way it looked.
        tPOINT d = {eye.x - target.x, eye.y - target.y, eye.z - target.z};
        // An eye lying on the target gives no direction, so the camera is placed along +z.
        if (NormalizeVector(d) <= MINFLOAT) d = {0, 0, 1};
        target = c;
        eye = {c.x + d.x * f, c.y + d.y * f, c.z + d.z * f};
        return;
    }
    const int width = view.rect.right - view.rect.left;
    const int height = view.rect.bottom - view.rect.top;
    // Measured under the old scale, so the fit below is a factor on it: 2 units at scale 100 are
    // 200 pixels, and 100 x 0.9 x 300 / 200 = 135.
    const tPOINT2D p = ConvertToScreenF(max, &view), q = ConvertToScreenF(min, &view);
    const float bw = std::fabs(p.x - q.x), bh = std::fabs(p.y - q.y);
    // A box that projects to a single point keeps the scale and is only centred.
    if (width != 0 && height != 0 && (bw > 0 || bh > 0)) {
        // A box flat in one direction of the view is fitted by the other.
        const float fx = bw > 0 ? width / bw : MAXFLOAT, fy = bh > 0 ? height / bh : MAXFLOAT;
        view.scale = view.scale * 0.9f * std::min(fx, fy);
    }
    view.scale = ClampScale(view.scale);
    const tPOINT2D a = Make2D(max, view.viewMode), b = Make2D(min, view.viewMode);
    view.offset[0] = -0.5f * width / view.scale + (a.x + b.x) / 2;
    view.offset[1] = -0.5f * height / view.scale + (a.y + b.y) / 2;
}

int ScrollDirection(POINT m, int right, int bottom, int& distance) {
    constexpr int kBorder = 20;
    const bool left = m.x < kBorder, top = m.y < kBorder;
    const bool rightEdge = right - m.x < kBorder, bottomEdge = bottom - m.y < kBorder;
    distance = 0;
    if (left && top) return 0;
    // Corners come before plain edges because a corner pixel passes both tests. The comma stores
    // the distance, then returns the direction: (395, 290) in 400 x 300 gives (5 + 10) / 2 = 7 and
    // direction 4.
    if (left && bottomEdge) return distance = (m.x + bottom - m.y) / 2, 6;
    if (left) return distance = m.x, 7;
    if (rightEdge && top) return distance = (right - m.x + m.y) / 2, 2;
    if (rightEdge && bottomEdge) return distance = (right - m.x + bottom - m.y) / 2, 4;
    if (rightEdge) return distance = right - m.x, 3;
    if (top) return distance = m.y, 1;
    if (bottomEdge) return distance = bottom - m.y, 5;
    return 0;
}

// Distances 0 to 19 give 6 down to 1, so the view still moves at the inner rim of the border.
int ScrollStep(int distance) { return (24 - distance) / 4; }

void ScrollView(qlmViewDescriptor& view, int direction, int step) {
    // Dividing by the scale keeps the speed in pixels at any zoom; diagonals move half the step on
    // each axis.
    const float a = step / view.scale, b = a / 2;
    float& x = view.offset[0];
    float& y = view.offset[1];
    switch (direction) {
        case 1: y -= a; break;
        case 2: x += b, y -= b; break;
        case 3: x += a; break;
        case 4: x += b, y += b; break;
        case 5: y += a; break;
        case 6: x -= b, y += b; break;
        case 7: x -= a; break;
        case 8: x -= b, y -= b; break;
        default: break;
    }
}

void MoveBackImage(qlmViewDescriptor& view, POINT last, POINT mouse) {
    const float k = SpeedFactor(view) * view.engineState.backImageScale * 0.002f;
    view.engineState.backImageOffset[0] += k * (mouse.x - last.x);
    view.engineState.backImageOffset[1] += k * (mouse.y - last.y);
}

void ScaleBackImage(qlmViewDescriptor& view, POINT last, POINT mouse) {
    float& s = view.engineState.backImageScale;
    // Each call multiplies the current scale, so the moves of a drag compound. At speed factor 1,
    // 40 pixels up give 1 - 0.1 = 0.9.
    s = std::min(s * (1 - (last.y - mouse.y) * SpeedFactor(view) * 0.0025f), 2.0f);
}

}  // namespace camdeck
