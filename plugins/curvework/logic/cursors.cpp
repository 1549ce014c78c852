// The curvework cursors, drawn in code.
#include "common/cursor_canvas.h"
#include "curvework/logic/procedures.h"

namespace curvework {

namespace {

using toolcommon::tCursorCanvas;

// Open: the pointer with a spline edge cut in two.
void DrawOpen(tCursorCanvas& c) {
    toolcommon::DrawPointer(c);
    c.Line(12, 26, 18, 20);
    c.Line(22, 16, 28, 10);
    c.FillRectangle(11, 25, 13, 27);
    c.FillRectangle(27, 9, 29, 11);
}

// Creating and editing splines: the pointer with a small poly-line.
void DrawSpline(tCursorCanvas& c) {
    toolcommon::DrawPointer(c);
    c.Line(13, 27, 18, 18);
    c.Line(18, 18, 24, 24);
    c.Line(24, 24, 29, 14);
    c.FillRectangle(12, 26, 14, 28);
    c.FillRectangle(17, 17, 19, 19);
    c.FillRectangle(23, 23, 25, 25);
    c.FillRectangle(28, 13, 30, 15);
}

constexpr toolcommon::tToolCursorResource kResources[] = {
    {kCursorOpen, 0, 0, DrawOpen},
    {kCursorCreate, 0, 0, DrawSpline},
};

}  // namespace

constinit const toolcommon::tToolCursorSet kCursorSet = {kResources, sizeof kResources / sizeof kResources[0]};

}  // namespace curvework
