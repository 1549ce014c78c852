// Camera moves of a 3D view on the engine's render state: orbit about the
// target, pan across the line of sight, zoom along it.  The eye, target and
// up vector are in the engine's axes (x negated); screen directions follow
// the picture the camera draws.  Each move reports whether the camera changed.
#pragma once
#include "sdk/types.h"
#include "sdk/viewdesc.h"

namespace fennick_gl {

// Radians per pixel of an orbit drag; zoom factor exponent per pixel.
constexpr float ORBIT_PER_PIXEL = 0.01f;
constexpr float ZOOM_PER_PIXEL = 0.01f;
// Closest and farthest eye distance.
constexpr float MIN_CAMERA_DISTANCE = 1e-3f;
constexpr float MAX_CAMERA_DISTANCE = 1e6f;

// Turns the eye about the target: dx pixels to the right turn the scene to
// the right, dy pixels down tilt the eye up.  The eye never passes over the
// up vector.
bool OrbitCamera(qlmEngineState& state, float dx, float dy);
// Moves eye and target so that the scene follows a drag of dx, dy pixels;
// pixelSize is the scene length of one pixel at the target.
bool PanCamera(qlmEngineState& state, float dx, float dy, float pixelSize);
// Multiplies the eye distance by factor (clamped to the limits).
bool ZoomCamera(qlmEngineState& state, float factor);
// Scene length of one pixel at the target for a viewport `height` pixels high.
float PixelSizeAtTarget(const qlmEngineState& state, int height);

// Mouse and key bindings.
struct tCameraDrag {
    bool active = false;
    DWORD flags = 0;
    POINT last{0, 0};
};
// A press starts a drag; nothing changes yet.
void CameraButtonDown(tCameraDrag& drag, DWORD flags, POINT point);
// Left button: orbit; left with Shift, middle, or left and right: pan;
// right: zoom (up is closer).  No button held ends the drag.
bool CameraMouseMove(qlmEngineState& state, tCameraDrag& drag, DWORD flags, POINT point, int viewportHeight);
// Arrows orbit by 5 degrees, Page Up / Page Down and + / - zoom, Home resets.
bool CameraKeyDown(qlmEngineState& state, DWORD key, DWORD repeat);

}  // namespace fennick_gl
