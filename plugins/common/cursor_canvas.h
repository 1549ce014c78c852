// A 32 x 32 drawing surface for cursors made in code: shapes are drawn as ink,
// and the image is black ink with a one-pixel white outline on a transparent
// ground, so the cursor reads on light and dark views alike.
#pragma once
#include <cstdint>
#include <vector>

#include "sdk/types.h"

namespace toolcommon {

class tCursorCanvas {
public:
    static constexpr int kSize = 32;

    void Plot(int x, int y);
    void Line(int x0, int y0, int x1, int y1);
    // A filled arrow head with its tip at (x, y) pointing along (dx, dy), one
    // of the four axis directions, `length` pixels long.
    void ArrowHead(int x, int y, int dx, int dy, int length);
    // An arc of the circle about (cx, cy) from angle a0 to a1 (degrees,
    // counter-clockwise on the screen, 0 = right).
    void Arc(int cx, int cy, int radius, int a0, int a1);
    void Rectangle(int x0, int y0, int x1, int y1);
    // The inside of a closed polygon (even-odd rule, pixel centres), outline included.
    void FillPolygon(const int (*points)[2], int count);
    void FillRectangle(int x0, int y0, int x1, int y1);

    bool Ink(int x, int y) const;
    // kSize * kSize ARGB pixels, row by row.
    std::vector<uint32_t> Pixels() const;

private:
    bool ink_[kSize][kSize] = {};
};

// The standard tool pointer: an arrow with its tip at (0, 0).
void DrawPointer(tCursorCanvas& c);
// The modifier badges in the lower right corner: a plus (Shift adds) and a
// minus (Ctrl takes away).
void DrawPlusBadge(tCursorCanvas& c);
void DrawMinusBadge(tCursorCanvas& c);
// A cursor handle of the canvas with its hotspot.
QLCursor MakeCursor(const tCursorCanvas& c, int hotX, int hotY);

}  // namespace toolcommon
