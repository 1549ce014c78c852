// The picker's cursors, drawn in code: a pointer for the click tools and a
// pointer with a dashed frame for the region tools; a plus for Shift and a
// minus for Ctrl.
#include "common/cursor_canvas.h"
#include "picker/logic/procedures.h"

namespace picker {

namespace {

using toolcommon::tCursorCanvas;

void DrawFrame(tCursorCanvas& c) {
    for (int x = 12; x <= 28; x += 2) {
        c.Plot(x, 12);
        c.Plot(x, 24);
    }
    for (int y = 12; y <= 24; y += 2) {
        c.Plot(12, y);
        c.Plot(28, y);
    }
}

void DrawRegion(tCursorCanvas& c) {
    toolcommon::DrawPointer(c);
    DrawFrame(c);
}
void DrawRegionAdd(tCursorCanvas& c) {
    DrawRegion(c);
    toolcommon::DrawPlusBadge(c);
}
void DrawRegionRemove(tCursorCanvas& c) {
    DrawRegion(c);
    toolcommon::DrawMinusBadge(c);
}
void DrawPick(tCursorCanvas& c) { toolcommon::DrawPointer(c); }
void DrawPickAdd(tCursorCanvas& c) {
    DrawPick(c);
    toolcommon::DrawPlusBadge(c);
}
void DrawPickRemove(tCursorCanvas& c) {
    DrawPick(c);
    toolcommon::DrawMinusBadge(c);
}

constexpr toolcommon::tToolCursorResource kResources[] = {
    {101, 0, 0, DrawRegion},     {102, 0, 0, DrawRegionAdd}, {103, 0, 0, DrawRegionRemove},
    {104, 0, 0, DrawPickRemove}, {105, 0, 0, DrawPickAdd},   {106, 0, 0, DrawPick},
};

}  // namespace

constinit const toolcommon::tToolCursorSet kCursorSet = {kResources, sizeof kResources / sizeof kResources[0]};

}  // namespace picker
