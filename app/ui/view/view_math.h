// The editing view's arithmetic without a window: zoom about the pointer
// and about the centre, the scale clamp, panning, the view centre, the
// corner button, the camera point of the wheel and the cursor wrap.
#pragma once
#include "sdk/types.h"
#include "sdk/viewdesc.h"

// The corner button: the 15 x 15 pixels at the top left.
constexpr int kCornerSize = 15;
bool InCornerButton(POINT p);
// Strictly inside the button (1..14 in both coordinates).
bool StrictlyInCornerButton(POINT p);

// One notch of the wheel.
constexpr int kWheelNotch = 120;
constexpr float kWheelZoomPerUnit = 0.00041666668f;
constexpr float kKeyZoomOut = 0.8f;
constexpr float kKeyZoomIn = 1.25f;
constexpr int kPanStep = 10;

enum class tScaleClamp { None, Lower, Upper };

// Keeps the scale within Dravel's float limits; which bound it hit.
tScaleClamp ClampScale(float& scale);

// The wheel in a 2D view: the scale grows by (1 + delta x 0.00041666668)
// and the scene point under client pixel p stays under it.  Offsets that
// would not be finite keep their old values.
tScaleClamp WheelZoom(qlmViewDescriptor& view, POINT p, int delta);
// "-" and "=": scale x 0.8 (x 1.25) about the centre of a width x height view.
tScaleClamp ZoomOutAboutCentre(qlmViewDescriptor& view, int width, int height);
tScaleClamp ZoomInAboutCentre(qlmViewDescriptor& view, int width, int height);
// Moves the picture by (dx, dy) pixels.
void PanView(qlmViewDescriptor& view, int dx, int dy);
// The pan of an arrow key (virtual-key code); false for other keys.
bool ArrowPan(int virtualKey, int* dx, int* dy);

// The scene point (across, down) at the centre pixel (integer halves) and
// the offsets that put a scene point there.
tPOINT2D ViewCentre(const qlmViewDescriptor& view, int width, int height);
void SetViewCentre(qlmViewDescriptor& view, int width, int height, float x, float y);

// The wheel in the 3D and User views becomes a right-button drag of the
// camera from p to this point: 12 pixels up per notch.
POINT WheelCameraPoint(POINT p, int delta);

// Cursor wrap during a drag.  `cursor` and `viewRect` are screen pixels,
// `distanceFromPress` is the pointer's distance from the press point.  When
// the cursor must jump, `jump` is the cursor's move and the wrap offset
// changes by -jump.
struct tWrapStep {
    bool jumped = false;
    POINT jump = {0, 0};
};
tWrapStep WrapStep(POINT cursor, const RECT& viewRect, float distanceFromPress);
