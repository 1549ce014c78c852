// The plain geometry of an editing view's drawing: grid step and line
// positions, the background-image rectangle, the UV square, the caption's
// corner button and direction mark.  No drawing here, so all of it is
// testable without a device.
#pragma once
#include <vector>

#include "sdk/types.h"
#include "sdk/viewdesc.h"

// Pixel distance of the fine grid: a power of ten of display units times
// scale x unitFactor, the first one at least 5 pixels.  0 when scale or
// unitFactor is not a finite positive number (no grid then).
float GridPixelStep(float scale, float unitFactor);

// Positions (pixels from the view's top or left edge) of grid lines every
// `step` pixels for a view whose edge lies `origin` pixels (offset x scale)
// from the scene origin: the first at trunc(origin / step) x step - origin,
// then on while <= extent.  Empty for a step that is not positive and
// finite or an origin that is not finite.
std::vector<float> GridLinePositions(float origin, float step, int extent);

// Where the background image lands, relative to the view's top-left pixel.
struct tBackImageRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool valid = false;  // sizes, unit and placement scale were usable
};
// `width` x `height` is the view's size.  A size, unit or placement scale
// that is zero, negative or not finite gives an invalid rectangle.
tBackImageRect BackImagePlacement(const qlmViewDescriptor& view, int width, int height, float unitFactor);
// The rectangle covers part of a width x height view.
bool BackImageTouchesView(const tBackImageRect& r, int width, int height);

// Screen corners of the unit square of texture space in the UV Mapper
// view (back-buffer pixels): (x0, y0) is uv (0, 0), (x1, y1) is uv (1, 1).
struct tUVSquare {
    float x0, y0, x1, y1;
};
tUVSquare UVSquareCorners(const qlmViewDescriptor& view);

// A line in back-buffer pixels.
struct tScreenLine {
    float x0, y0, x1, y1;
};
// The four frame lines of the unit square, 20 pixels beyond its corners.
std::vector<tScreenLine> UVFrameLines(const qlmViewDescriptor& view);
// The two axis lines through the scene origin across the whole view.
std::vector<tScreenLine> AxisLines(const qlmViewDescriptor& view);
// The X-shaped cross of 10 pixels around the pixel (x, y).
std::vector<tScreenLine> AxisCross(int x, int y);
// The letters X, Y and Z around pixel (x, y) of the user view's tripod.
std::vector<tScreenLine> TripodLetter(char letter, int x, int y);

// The caption's corner button (back-buffer pixels; right and bottom
// exclusive) for a view whose rectangle starts at (left, top).
struct tCornerButton {
    RECT outer, inner;
};
tCornerButton CornerButtonRects(int left, int top);

// The direction mark of the corner button: a line from its centre toward
// the scene origin and a small square on the centre.  `visible` is false
// when the offset is (almost) zero or not finite.
struct tDirectionMark {
    bool visible = false;
    POINT from{0, 0}, to{0, 0};
    RECT square{0, 0, 0, 0};
};
tDirectionMark DirectionMark(int left, int top, float offsetX, float offsetY);

// COLORREF (0x00BBGGRR) to the device's 0xRRGGBB.
constexpr DWORD ColorRefToRGB(DWORD c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
