/*
 * Computes zoom, pan, centring and cursor wrap from one relation: scene point = pixel / scale +
 * offset. Each zoom sets the new scale, solves that relation for the offsets and clamps the scale
 * last. Offsets are written through SetOffsets, so a result that is not finite leaves the old pair
 * in place. Nothing is kept between calls; WrapStep only reports a jump and leaves moving the
 * cursor to its caller.
 */
#include "ui/view/view_math.h"

#include <cmath>

#include "dravel/math.h"
#include "dravel/view.h"
#include "platform/keys.h"

namespace {

constexpr int kWrapMargin = 10;
// Must stay well above kWrapMargin: a cursor d pixels from one edge lands 30 - d pixels from the
// opposite one, outside its margin, so it does not jump straight back.
constexpr int kWrapKeep = 30;
constexpr float kWrapStartDistance = 5.0f;
constexpr int kWheelCameraPixels = 12;

// Sets the offsets unless one of them is not finite.
void SetOffsets(qlmViewDescriptor& view, float x, float y) {
    // Both or neither, so the picture never shifts along one axis only.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    view.offset[0] = x;
    view.offset[1] = y;
}

}  // namespace

bool InCornerButton(POINT p) { return p.x < kCornerSize && p.y < kCornerSize; }

bool StrictlyInCornerButton(POINT p) {
    return p.x >= 1 && p.x <= kCornerSize - 1 && p.y >= 1 && p.y <= kCornerSize - 1;
}

tScaleClamp ClampScale(float& scale) {
    if (!(scale >= MINFLOAT)) {  // NaN too
        scale = MINFLOAT;
        return tScaleClamp::Lower;
    }
    if (scale > MAXFLOAT) {
        scale = MAXFLOAT;
        return tScaleClamp::Upper;
    }
    return tScaleClamp::None;
}

tScaleClamp WheelZoom(qlmViewDescriptor& view, POINT p, int delta) {
    const float s = view.scale;
    // The scene point under the pointer, taken with the old scale. With scale 100, offset -1.5 and
    // p.x 300 it is 1.5; a delta of 120 makes the scale 105 and the offset about -1.357, which
    // puts 1.5 under pixel 300 again.
    const float qx = static_cast<float>(p.x) / s + view.offset[0];
    const float qy = static_cast<float>(p.y) / s + view.offset[1];
    const float s2 = s * (1.0f + static_cast<float>(delta) * kWheelZoomPerUnit);
    view.scale = s2;
    SetOffsets(view, qx - static_cast<float>(p.x) / s2, qy - static_cast<float>(p.y) / s2);
    // If s2 comes to zero, the divisions above are not finite, the offsets stay, and this lifts
    // the scale to MINFLOAT.
    return ClampScale(view.scale);
}

tScaleClamp ZoomOutAboutCentre(qlmViewDescriptor& view, int width, int height) {
    const float s = view.scale * kKeyZoomOut;
    view.scale = s;
    // 0.1 is half of 1 - kKeyZoomOut and must change with it. At width 800, scale 100 becomes 80,
    // the visible width grows from 8 to 10, and the offset moves back by 1.
    SetOffsets(view, view.offset[0] - static_cast<float>(width) / s * 0.1f,
               view.offset[1] - static_cast<float>(height) / s * 0.1f);
    return ClampScale(view.scale);
}

tScaleClamp ZoomInAboutCentre(qlmViewDescriptor& view, int width, int height) {
    const float s = view.scale * kKeyZoomIn;
    view.scale = s;
    // 0.125 is half of kKeyZoomIn - 1: at width 800, scale 100 becomes 125, the visible width
    // shrinks from 8 to 6.4, and the offset advances by 0.8.
    SetOffsets(view, view.offset[0] + static_cast<float>(width) / s * 0.125f,
               view.offset[1] + static_cast<float>(height) / s * 0.125f);
    return ClampScale(view.scale);
}

void PanView(qlmViewDescriptor& view, int dx, int dy) {
    SetOffsets(view, view.offset[0] - ScreenToDist(static_cast<float>(dx), &view),
               view.offset[1] - ScreenToDist(static_cast<float>(dy), &view));
}

// The signs are those PanView expects: the left key moves the picture right. For other keys dx and
// dy are not written.
bool ArrowPan(int virtualKey, int* dx, int* dy) {
    int x = 0, y = 0;
    switch (virtualKey) {
        case VK_LEFT: x = kPanStep; break;
        case VK_RIGHT: x = -kPanStep; break;
        case VK_UP: y = kPanStep; break;
        case VK_DOWN: y = -kPanStep; break;
        default: return false;
    }
    *dx = x;
    *dy = y;
    return true;
}

tPOINT2D ViewCentre(const qlmViewDescriptor& view, int width, int height) {
    return {static_cast<float>(width / 2) / view.scale + view.offset[0],
            static_cast<float>(height / 2) / view.scale + view.offset[1]};
}

void SetViewCentre(qlmViewDescriptor& view, int width, int height, float x, float y) {
    // Uses the same integer halves as ViewCentre, so the two undo each other at odd sizes as well.
    SetOffsets(view, x - static_cast<float>(width / 2) / view.scale, y - static_cast<float>(height / 2) / view.scale);
}

// Multiplies before dividing so that part of a notch still counts: a delta of 60 gives 6 pixels
// up, where 60 / 120 alone would be 0.
POINT WheelCameraPoint(POINT p, int delta) { return {p.x, p.y + (-kWheelCameraPixels * delta) / kWheelNotch}; }

tWrapStep WrapStep(POINT cursor, const RECT& viewRect, float distanceFromPress) {
    tWrapStep step;
    if (distanceFromPress < kWrapStartDistance) return step;
    const int w = viewRect.right - viewRect.left - kWrapKeep;
    const int h = viewRect.bottom - viewRect.top - kWrapKeep;
    // Only one axis jumps per call, and in a corner the horizontal one goes first. A view no more
    // than 30 pixels wide never wraps sideways.
    if (w > 0 && cursor.x - viewRect.left < kWrapMargin) {
        step.jump.x = w;
    } else if (w > 0 && viewRect.right - cursor.x < kWrapMargin) {
        step.jump.x = -w;
    } else if (h > 0 && cursor.y - viewRect.top < kWrapMargin) {
        step.jump.y = h;
    } else if (h > 0 && viewRect.bottom - cursor.y < kWrapMargin) {
        step.jump.y = -h;
    }
    step.jumped = step.jump.x != 0 || step.jump.y != 0;
    return step;
}
