// Orbit, pan and zoom of the engine camera.
#include "gl_camera.h"

#include <algorithm>
#include <cmath>

#include "dravel/math.h"

namespace fennick_gl {

namespace {

// Mouse key flags and virtual keys of the messages the views pass on.
constexpr DWORD MK_LBUTTON = 0x01;
constexpr DWORD MK_RBUTTON = 0x02;
constexpr DWORD MK_SHIFT = 0x04;
constexpr DWORD MK_MBUTTON = 0x10;
constexpr DWORD VK_PRIOR = 0x21;
constexpr DWORD VK_NEXT = 0x22;
constexpr DWORD VK_HOME = 0x24;
constexpr DWORD VK_LEFT = 0x25;
constexpr DWORD VK_UP = 0x26;
constexpr DWORD VK_RIGHT = 0x27;
constexpr DWORD VK_DOWN = 0x28;
constexpr DWORD VK_ADD = 0x6B;
constexpr DWORD VK_SUBTRACT = 0x6D;
constexpr DWORD VK_OEM_PLUS = 0xBB;
constexpr DWORD VK_OEM_MINUS = 0xBD;

constexpr float KEY_ORBIT = float(M_PI) / 36.0f;  // 5 degrees
constexpr float KEY_ZOOM = 0.9f;
// The eye stays this far (radians) from the up axis.
constexpr float POLE_MARGIN = 0.02f;

bool Finite(const tPOINT& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Gate of the three moves: finite vectors, and an up vector and eye distance that are not zero.
// The divisions and normalizations behind it depend on this.
bool Usable(const qlmEngineState& s) {
    return Finite(s.cameraFrom) && Finite(s.cameraAt) && Finite(s.cameraUp) && VectLen(s.cameraUp) > 1e-12f &&
           Dist3D(s.cameraFrom, s.cameraAt) > 1e-12f;
}

// Unit vectors of the picture: right and up on the screen, in engine axes.
bool ScreenAxes(const qlmEngineState& s, tPOINT& right, tPOINT& up) {
    tPOINT forward = s.cameraAt - s.cameraFrom;
    NormalizeVector(forward);
    right = CrossProduct(s.cameraUp, forward);
    // The cross product vanishes when the line of sight runs along the up vector; the screen then
    // has no defined right, and the pan is refused. The negated test also catches NaN.
    if (!(VectLen(right) > 1e-6f)) return false;
    NormalizeVector(right);
    up = CrossProduct(forward, right);
    return true;
}

}  // namespace

// Works on the eye's offset from the target: first a turn about the up axis, then a tilt limited
// by the angle between that axis and the offset. Both are rotations, so the eye distance stays the
// same apart from rounding.
bool OrbitCamera(qlmEngineState& state, float dx, float dy) {
    if (!Usable(state) || !std::isfinite(dx) || !std::isfinite(dy) || (dx == 0.0f && dy == 0.0f)) return false;
    tPOINT worldUp = state.cameraUp;
    NormalizeVector(worldUp);
    tPOINT offset = state.cameraFrom - state.cameraAt;
    tPOINT before = state.cameraFrom;
    // Turning about the up axis by a positive angle moves the eye to the
    // screen's left: the scene turns to the right.
    RotateAround(offset, worldUp, dx * ORBIT_PER_PIXEL, nullptr);
    if (dy != 0.0f) {
        float len = VectLen(offset);
        float polar = std::acos(std::clamp(DotProduct(offset, worldUp) / len, -1.0f, 1.0f));
        // A positive turn about the screen's right axis lifts the eye.
        float turn = dy * ORBIT_PER_PIXEL;
        // Clamping the angle reached, not the step, lets a large drag stop at the margin. From a
        // level eye (polar about 1.571) 100 pixels lead to 0.571, while 200 would pass the pole
        // and end at 0.02, so turn becomes 1.551.
        float target = std::clamp(polar - turn, POLE_MARGIN, float(M_PI) - POLE_MARGIN);
        turn = polar - target;
        tPOINT right = CrossProduct(worldUp, -offset);
        if (VectLen(right) > 1e-9f && turn != 0.0f) {
            NormalizeVector(right);
            RotateAround(offset, right, turn, nullptr);
        }
    }
    state.cameraFrom = state.cameraAt + offset;
    return state.cameraFrom != before;
}

bool PanCamera(qlmEngineState& state, float dx, float dy, float pixelSize) {
    if (!Usable(state) || !std::isfinite(dx) || !std::isfinite(dy) || !(pixelSize > 0.0f)) return false;
    tPOINT right, up;
    if (!ScreenAxes(state, right, up)) return false;
    // The scene follows the pointer: the camera moves the other way.
    tPOINT move = (up * dy - right * dx) * pixelSize;
    if (!Finite(move) || VectLen(move) == 0.0f) return false;
    // Eye and target move by the same vector, which keeps the viewing direction and distance.
    state.cameraFrom += move;
    state.cameraAt += move;
    return true;
}

bool ZoomCamera(qlmEngineState& state, float factor) {
    if (!Usable(state) || !(factor > 0.0f) || !std::isfinite(factor) || factor == 1.0f) return false;
    tPOINT offset = state.cameraFrom - state.cameraAt;
    float distance = VectLen(offset);
    float wanted = std::clamp(distance * factor, MIN_CAMERA_DISTANCE, MAX_CAMERA_DISTANCE);
    // At a limit the clamp returns the old distance, and the move reports no change.
    if (wanted == distance) return false;
    tPOINT before = state.cameraFrom;
    state.cameraFrom = state.cameraAt + offset * (wanted / distance);
    return state.cameraFrom != before;
}

float PixelSizeAtTarget(const qlmEngineState& state, int height) {
    float fov = state.fieldOfView;
    if (!(fov > 0.0f && fov < 180.0f)) fov = 45.0f;
    float distance = Dist3D(state.cameraFrom, state.cameraAt);
    float h = float(height > 0 ? height : 480);
    // The field of view is the full angle in degrees, so dividing by 360 gives half of it in
    // radians. Distance 3, 45 degrees and 480 pixels give 6 * tan(22.5 degrees) / 480, about
    // 0.0052 a pixel.
    return 2.0f * distance * std::tan(fov * float(M_PI) / 360.0f) / h;
}

void CameraButtonDown(tCameraDrag& drag, DWORD flags, POINT point) {
    drag.active = true;
    drag.flags = flags;
    drag.last = point;
}

bool CameraMouseMove(qlmEngineState& state, tCameraDrag& drag, DWORD flags, POINT point, int viewportHeight) {
    const DWORD buttons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;
    if (!(flags & buttons)) {
        drag.active = false;
        return false;
    }
    // A button may be down without a press having been seen here. The drag then starts at this
    // point, because measuring from the old one would make the camera jump.
    if (!drag.active) {
        CameraButtonDown(drag, flags, point);
        return false;
    }
    float dx = float(point.x) - float(drag.last.x), dy = float(point.y) - float(drag.last.y);
    drag.last = point;
    drag.flags = flags;
    bool left = flags & MK_LBUTTON, right = flags & MK_RBUTTON;
    if ((flags & MK_MBUTTON) || (left && right) || (left && (flags & MK_SHIFT)))
        return PanCamera(state, dx, dy, PixelSizeAtTarget(state, viewportHeight));
    if (left) return OrbitCamera(state, dx, dy);
    // Dragging up 50 pixels gives exp(-0.5), about 0.61 of the distance. Equal drags up and down
    // cancel out unless a limit is met.
    return ZoomCamera(state, std::exp(dy * ZOOM_PER_PIXEL));
}

bool CameraKeyDown(qlmEngineState& state, DWORD key, DWORD repeat) {
    float times = float(std::clamp<DWORD>(repeat, 1, 10));
    // Converts the key's angle into the pixels OrbitCamera expects, about 8.73 for one press. A
    // repeat of 0 counts as 1, and more than 10 as 10.
    float step = KEY_ORBIT / ORBIT_PER_PIXEL * times;
    switch (key) {
        case VK_LEFT: return OrbitCamera(state, -step, 0.0f);
        case VK_RIGHT: return OrbitCamera(state, step, 0.0f);
        case VK_UP: return OrbitCamera(state, 0.0f, -step);
        case VK_DOWN: return OrbitCamera(state, 0.0f, step);
        case VK_PRIOR:
        case VK_ADD:
        case VK_OEM_PLUS: return ZoomCamera(state, std::pow(KEY_ZOOM, times));
        case VK_NEXT:
        case VK_SUBTRACT:
        case VK_OEM_MINUS: return ZoomCamera(state, std::pow(1.0f / KEY_ZOOM, times));
        case VK_HOME: {
            qlmEngineState before = state;
            state.cameraFrom = {0.0f, 0.0f, 3.0f};
            state.cameraAt = {0.0f, 0.0f, 0.0f};
            state.cameraUp = {0.0f, 1.0f, 0.0f};
            return before.cameraFrom != state.cameraFrom || before.cameraAt != state.cameraAt ||
                   before.cameraUp != state.cameraUp;
        }
        default: return false;
    }
}

}  // namespace fennick_gl
