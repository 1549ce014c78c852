#include "magnet/logic/grid_snap.h"

#include <cmath>

#include "dravel/grid.h"
#include "dravel/view.h"

namespace magnet {

namespace {

constexpr float kCapture = 3.0f;

// The snapped coordinate on one axis: the pixel m between the lines at
// k * s - origin.
float SnapAxis(float m, float s, float origin) {
    const float next = std::ceil((m + origin) / s) * s - origin;
    const float prev = next - s;
    float x = m;
    if (m - prev < kCapture && m - prev < next - m) x = prev;
    if (next - x < kCapture && next - x < x - prev) x = next;
    return x;
}

}  // namespace

float GridStepPixels(float scale, float unit, DWORD viewFlags) {
    if ((viewFlags & VF_NO_FINE_GRID) && (viewFlags & VF_NO_COARSE_GRID)) return 0;
    // The step the views draw their grid with; 0 (no grid) for a zero,
    // negative or undefined product.
    double s = GridStepForScale(static_cast<double>(unit) * static_cast<double>(scale));
    if (viewFlags & VF_NO_FINE_GRID) s *= 10.0;
    return s >= 5.0 && s < 1e30 ? static_cast<float>(s) : 0;
}

bool SnapToGrid(const qlmViewDescriptor& view, float unit, POINT* mouse, tPOINT* cursor) {
    if (!mouse || view.viewMode == VM_UVMAPPER || view.viewMode == VM_USER) return false;
    const float s = GridStepPixels(view.scale, unit, view.flags);
    if (s <= 0) return false;
    const float x = SnapAxis(static_cast<float>(mouse->x), s, view.offset[0] * view.scale);
    const float y = SnapAxis(static_cast<float>(mouse->y), s, view.offset[1] * view.scale);
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 2e9f || std::fabs(y) > 2e9f) return false;
    mouse->x = static_cast<int>(x);
    mouse->y = static_cast<int>(y);
    if (cursor) {
        // Only the two coordinates on the view plane come from the pixel.
        const tPOINT onPlane = ConvertFromScreen(mouse->x, mouse->y, &view);
        const tPOINT depth = ViewDepth(view.viewMode);
        if (depth.x == 0) cursor->x = onPlane.x;
        if (depth.y == 0) cursor->y = onPlane.y;
        if (depth.z == 0) cursor->z = onPlane.z;
    }
    return true;
}

}  // namespace magnet
