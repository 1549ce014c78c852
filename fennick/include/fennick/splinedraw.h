// Drawing on an editing view's overlay that the views and the tools share:
// the scene splines, and the rubber lines, rectangles and ellipses of tools
// at work.
#pragma once
#include "dravel/global.h"
#include "sdk/types.h"
#include "sdk/viewdesc.h"

class CDC;
class tSplines;

// The scene splines in view pixels: pass 0 the edges (closing edge included,
// pen by the spline's state), pass 1 the vertex marks (colour by the
// vertex's state).  Hidden splines and vertices are left out.  The 3D and
// User views show them through the camera of the descriptor's engine state
// over its rectangle, as the engine draws the faces there (what lies behind
// the eye is left out); the other views as ConvertToScreen places them.
QL_API void DrawSplines(CDC& dc, const tSplines& splines, const qlmViewDescriptor& view, int pass);

// A line from `from` to `to` with Global's rubber-band pen and no brush;
// the default pen is selected again afterwards.
QL_API void DrawRubberLine(CDC& dc, POINT from, POINT to);
// The outline of the rectangle between the corners (left, top) and (right,
// bottom), rubber-band pen, no brush; the default pen is selected again
// afterwards.
QL_API void DrawRubberRectangle(CDC& dc, int left, int top, int right, int bottom);
// Global's rubber-band pen and no brush, for a tool that draws its own shape.
QL_API void SelectRubberBand(CDC& dc);
// An outlined ellipse centred on `centre` with the half-axes rx, ry (pixels),
// rubber-band pen, no brush; the default pen is selected again afterwards.
QL_API void DrawRubberEllipse(CDC& dc, POINT centre, int rx, int ry);
