/*
 * Draws the selector's six cursors with canvas calls and lists them in a table that is handed out
 * together with its length. The drawings are layered: a cross first, then the shape, then the
 * badge for the key.
 */
#include "handykit/logic/cursors.h"

#include "common/cursor_canvas.h"

namespace handykit {

namespace {

using toolcommon::tCursorCanvas;

void DrawCross(tCursorCanvas& c) {
    c.Line(0, 5, 10, 5);
    c.Line(5, 0, 5, 10);
}

void DrawRect(tCursorCanvas& c) {
    DrawCross(c);
    c.Rectangle(9, 9, 27, 22);
}
void DrawRectAdd(tCursorCanvas& c) {
    DrawRect(c);
    toolcommon::DrawPlusBadge(c);
}
void DrawRectRemove(tCursorCanvas& c) {
    DrawRect(c);
    toolcommon::DrawMinusBadge(c);
}
void DrawEllipse(tCursorCanvas& c) {
    DrawCross(c);
    c.Arc(18, 16, 8, 0, 360);
}
void DrawEllipseAdd(tCursorCanvas& c) {
    DrawEllipse(c);
    toolcommon::DrawPlusBadge(c);
}
void DrawEllipseRemove(tCursorCanvas& c) {
    DrawEllipse(c);
    toolcommon::DrawMinusBadge(c);
}

// LoadEasyCursors asks for 103 + i, so the ids must stay consecutive, with the rectangle's three
// before the ellipse's. The 5, 5 in each row is where the lines of the cross meet.
constexpr toolcommon::tToolCursorResource kResources[] = {
    {103, 5, 5, DrawRect},    {104, 5, 5, DrawRectAdd},    {105, 5, 5, DrawRectRemove},
    {106, 5, 5, DrawEllipse}, {107, 5, 5, DrawEllipseAdd}, {108, 5, 5, DrawEllipseRemove},
};

}  // namespace

const toolcommon::tToolCursorResource* CursorResources() { return kResources; }
int CursorResourceCount() { return static_cast<int>(sizeof kResources / sizeof kResources[0]); }

}  // namespace handykit
