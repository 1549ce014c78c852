// The handlers of the five view tools (Zoom, Pan, Fit, Scroll, BackImage)
// over the event in the parameter block, and the auto-scroller's state.
#pragma once
#include "sdk/procparams.h"

namespace camdeck {

inline constexpr const char* kScrollerName = "Views Auto Scroller";
inline constexpr DWORD kScrollerMask = 0x1C;  // the three mouse-move lists
inline constexpr int kScrollPeriod = 50;      // ms

DWORD ZoomOnMouseMoveLBD(tProcParams* p);
DWORD ZoomOnLButtonUp(tProcParams* p);
DWORD ZoomOnRButtonDown(tProcParams* p);
DWORD PanOnLButtonDown(tProcParams* p);
DWORD PanOnMouseMoveLBD(tProcParams* p);
DWORD FitOnLButtonDown(tProcParams* p);
DWORD FitOnRButtonDown(tProcParams* p);
// The Scroll tool's own mouse-move handler does nothing (the resident
// procedure scrolls); having one keeps the tool chosen, since a tool
// without mouse or key handlers runs once and ends.
DWORD ScrollOnMouseMove(tProcParams* p);
DWORD ScrollOnPreMode(tProcParams* p);
DWORD ScrollOnPostMode(tProcParams* p);
DWORD AutoScrollerPre(tProcParams* p);
DWORD ScrollEvent(tProcParams* p);
DWORD BackImageOnButtonDown(tProcParams* p);
DWORD BackImageOnMouseMoveLBD(tProcParams* p);
DWORD BackImageOnMouseMoveRBD(tProcParams* p);

// The auto-scroller as the timer sees it: direction, step and timer slot
// (-1: no timer).
struct tScrollState {
    int direction = 0;
    int step = 0;
    int timer = -1;
};
const tScrollState& ScrollState();
// Stores the direction and the step for the distance, and starts or stops
// the timer.
void SetScrollState(int direction, int distance);

}  // namespace camdeck
