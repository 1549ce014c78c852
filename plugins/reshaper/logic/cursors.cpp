// The reshaper's cursors, drawn in code.
#include "common/cursor_canvas.h"
#include "reshaper/logic/procedures.h"

namespace reshaper {

namespace {

using toolcommon::tCursorCanvas;

// Picking: a cross hair with an open centre.
void DrawPick(tCursorCanvas& c) {
    c.Line(15, 4, 15, 12);
    c.Line(15, 18, 15, 26);
    c.Line(4, 15, 12, 15);
    c.Line(18, 15, 26, 15);
    c.Plot(15, 15);
}

// Shift: the pointer with a small cube (3D).
void DrawPointer3D(tCursorCanvas& c) {
    toolcommon::DrawPointer(c);
    c.Rectangle(16, 20, 24, 28);
    c.Rectangle(19, 17, 27, 25);
    c.Line(16, 20, 19, 17);
    c.Line(24, 20, 27, 17);
    c.Line(24, 28, 27, 25);
}

// Scale: the pointer with a small and a large frame.
void DrawScale(tCursorCanvas& c) {
    toolcommon::DrawPointer(c);
    c.Rectangle(14, 14, 29, 29);
    c.FillRectangle(14, 23, 20, 29);
    c.Line(20, 23, 26, 17);
    c.ArrowHead(27, 17, 1, 0, 3);
    c.ArrowHead(26, 16, 0, -1, 3);
}

// Typed value (Ctrl): the pointer with a number box.
void DrawTyped(tCursorCanvas& c) {
    toolcommon::DrawPointer(c);
    c.Rectangle(13, 17, 30, 28);
    // "#" inside the box.
    c.Line(18, 19, 18, 26);
    c.Line(22, 19, 22, 26);
    c.Line(16, 21, 25, 21);
    c.Line(16, 24, 25, 24);
}

// A tool click: the pointer with a small plus.
void DrawTool(tCursorCanvas& c) {
    toolcommon::DrawPointer(c);
    c.Line(21, 16, 21, 26);
    c.Line(16, 21, 26, 21);
}

// Move: four arrows from the centre.
void DrawMove(tCursorCanvas& c) {
    c.Line(15, 3, 15, 27);
    c.Line(3, 15, 27, 15);
    c.ArrowHead(15, 1, 0, -1, 5);
    c.ArrowHead(15, 29, 0, 1, 5);
    c.ArrowHead(1, 15, -1, 0, 5);
    c.ArrowHead(29, 15, 1, 0, 5);
}

// Rotate: a ring with an arrow at its end around the centre dot.
void DrawRotate(tCursorCanvas& c) {
    c.Arc(15, 15, 10, 100, 360);
    c.Arc(15, 15, 9, 100, 360);
    c.ArrowHead(19, 5, 1, 0, 5);
    c.FillRectangle(14, 14, 16, 16);
}

constexpr toolcommon::tToolCursorResource kResources[] = {
    {101, 15, 15, DrawPick}, {102, 0, 0, DrawPointer3D}, {106, 0, 0, DrawScale},    {107, 0, 0, DrawTyped},
    {108, 0, 0, DrawTool},   {109, 15, 15, DrawMove},    {110, 15, 15, DrawRotate},
};

}  // namespace

constinit const toolcommon::tToolCursorSet kCursorSet = {kResources, sizeof kResources / sizeof kResources[0]};

}  // namespace reshaper
