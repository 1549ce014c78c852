// Snapping the pointer to the view grid.
#pragma once
#include "sdk/viewdesc.h"

namespace magnet {

// The grid step in pixels for a view scale (pixels per scene unit) and the
// display unit factor: the smallest power of ten (in display units) at
// least 5 pixels wide, the step of the grid the views draw; ten times that
// when only the coarse grid shows.
// 0 when there is no grid to snap to: both grids hidden, or a scale or
// unit whose product is not a positive number.
float GridStepPixels(float scale, float unit, DWORD viewFlags);

// Moves the mouse pixel onto a grid line within 3 pixels, on each axis
// alone, and sets the two in-plane coordinates of the cursor point from the
// snapped pixel through the view's own mapping (ConvertFromScreen), so that
// the point lies under the pointer on the grid as the view draws it, in
// every view type.  Nothing happens in the UV Mapper and User views or
// without a grid.  Returns true when the event was snapped.
bool SnapToGrid(const qlmViewDescriptor& view, float unit, POINT* mouse, tPOINT* cursor);

}  // namespace magnet
