// The bendwork cursors, drawn in code.
#include "bendwork/logic/procedures.h"
#include "common/cursor_canvas.h"

namespace bendwork {

namespace {

using toolcommon::tCursorCanvas;

// Bend: the pointer with an arc.
void DrawBend(tCursorCanvas& c) {
    toolcommon::DrawPointer(c);
    c.Arc(22, 28, 9, 20, 160);
    c.Arc(22, 28, 8, 20, 160);
}

// Perspective: the pointer with a trapezoid.
void DrawPerspective(tCursorCanvas& c) {
    toolcommon::DrawPointer(c);
    c.Line(17, 28, 29, 28);
    c.Line(20, 18, 26, 18);
    c.Line(17, 28, 20, 18);
    c.Line(29, 28, 26, 18);
}

// Bend with Ctrl: the arc and a number box.
void DrawBendTyped(tCursorCanvas& c) {
    DrawBend(c);
    c.Rectangle(14, 14, 22, 20);
}

// Bound Gismo: the pointer with a circle (the gismo) and a normal.
void DrawGismo(tCursorCanvas& c) {
    toolcommon::DrawPointer(c);
    c.Arc(22, 22, 6, 0, 360);
    c.Line(22, 22, 28, 14);
}

// Picking the gismo (Ctrl): a cross hair.
void DrawGismoPick(tCursorCanvas& c) {
    c.Line(15, 4, 15, 12);
    c.Line(15, 18, 15, 26);
    c.Line(4, 15, 12, 15);
    c.Line(18, 15, 26, 15);
    c.Arc(15, 15, 8, 0, 360);
}

// Shift (3D update): the gismo with a small cube.
void DrawGismo3D(tCursorCanvas& c) {
    DrawGismo(c);
    c.Rectangle(8, 22, 14, 28);
    c.Line(8, 22, 10, 20);
    c.Line(14, 22, 16, 20);
    c.Line(10, 20, 16, 20);
}

constexpr toolcommon::tToolCursorResource kResources[] = {
    {18014, 0, 0, DrawBend},  {18015, 0, 0, DrawPerspective}, {18016, 0, 0, DrawBendTyped},
    {18017, 0, 0, DrawGismo}, {18018, 15, 15, DrawGismoPick}, {18019, 0, 0, DrawGismo3D},
};

}  // namespace

constinit const toolcommon::tToolCursorSet kCursorSet = {kResources, sizeof kResources / sizeof kResources[0]};

}  // namespace bendwork
