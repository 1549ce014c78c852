// The shapeforge cursors, drawn in code.
#include "common/cursor_canvas.h"
#include "shapeforge/logic/procedures.h"

namespace shapeforge {

namespace {

using toolcommon::tCursorCanvas;

// Picking an element: the pointer with a small cross hair.
void DrawPick(tCursorCanvas& c) {
    toolcommon::DrawPointer(c);
    c.Line(22, 14, 22, 20);
    c.Line(22, 24, 22, 30);
    c.Line(15, 22, 20, 22);
    c.Line(24, 22, 29, 22);
}

// Creating: a cross with a small filled triangle.
void DrawCreate(tCursorCanvas& c) {
    c.Line(15, 4, 15, 26);
    c.Line(4, 15, 26, 15);
    const int triangle[3][2] = {{19, 28}, {29, 28}, {24, 19}};
    c.FillPolygon(triangle, 3);
}

// The finishing click: the cross with a closed frame.
void DrawFinish(tCursorCanvas& c) {
    c.Line(15, 4, 15, 26);
    c.Line(4, 15, 26, 15);
    c.Rectangle(19, 19, 29, 29);
    c.Line(21, 24, 24, 27);
    c.Line(24, 27, 28, 21);
}

constexpr toolcommon::tToolCursorResource kResources[] = {
    {kCursorPick, 0, 0, DrawPick},
    {kCursorCreate, 15, 15, DrawCreate},
    {kCursorFinish, 15, 15, DrawFinish},
};

}  // namespace

constinit const toolcommon::tToolCursorSet kCursorSet = {kResources, sizeof kResources / sizeof kResources[0]};

}  // namespace shapeforge
