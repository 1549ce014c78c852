/*
 * Draws cursor shapes as ink flags in a grid and turns the grid into ARGB pixels. The shapes end
 * in Plot, which drops points off the canvas, so they may run over its edge. The white outline is
 * not stored: Pixels derives it from the ink present at that moment, so finish drawing before
 * calling Pixels or MakeCursor.
 */
#include "common/cursor_canvas.h"

#include <cmath>
#include <cstdlib>

#include "dravel/math.h"
#include "platform/cursor.h"

namespace toolcommon {

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kClear = 0x00000000u;

bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < tCursorCanvas::kSize && y < tCursorCanvas::kSize; }

}  // namespace

void tCursorCanvas::Plot(int x, int y) {
    if (Inside(x, y)) ink_[y][x] = true;
}

bool tCursorCanvas::Ink(int x, int y) const { return Inside(x, y) && ink_[y][x]; }

void tCursorCanvas::Line(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Plot(x0, y0);
        if (x0 == x1 && y0 == y1) break;
        // Taken once before either update, so both axes can step in the same pass and give a
        // diagonal move.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void tCursorCanvas::ArrowHead(int x, int y, int dx, int dy, int length) {
    // The head widens by one pixel on each side per pixel back from the tip.
    const int px = -dy, py = dx;  // across the direction
    // k = 0 is the tip itself; a length of 3 draws bars 1, 3 and 5 pixels wide.
    for (int k = 0; k < length; ++k) {
        const int bx = x - dx * k, by = y - dy * k;
        Line(bx - px * k, by - py * k, bx + px * k, by + py * k);
    }
}

void tCursorCanvas::Arc(int cx, int cy, int radius, int a0, int a1) {
    // Lets an arc pass through 0 degrees: 270 to 90 becomes 270 to 450.
    if (a1 < a0) a1 += 360;
    // Half a pixel of arc per step leaves no gaps, and radius 0 avoids the division. The 1e-9
    // below keeps rounding from losing the end point.
    const double step = radius > 0 ? 0.5 / radius : 1.0;
    for (double a = a0 * M_PI / 180.0; a <= a1 * M_PI / 180.0 + 1e-9; a += step)
        Plot(cx + static_cast<int>(std::lround(radius * std::cos(a))),
             cy - static_cast<int>(std::lround(radius * std::sin(a))));
}

void tCursorCanvas::Rectangle(int x0, int y0, int x1, int y1) {
    Line(x0, y0, x1, y0);
    Line(x1, y0, x1, y1);
    Line(x1, y1, x0, y1);
    Line(x0, y1, x0, y0);
}

void tCursorCanvas::FillPolygon(const int (*points)[2], int count) {
    if (!points || count < 3) return;
    for (int y = 0; y < kSize; ++y) {
        const double cy = y + 0.5;
        for (int x = 0; x < kSize; ++x) {
            const double cx = x + 0.5;
            bool inside = false;
            for (int i = 0, j = count - 1; i < count; j = i++) {
                const double xi = points[i][0], yi = points[i][1], xj = points[j][0], yj = points[j][1];
                // An edge counts when its ends lie on different sides of the pixel's centre row,
                // so a horizontal edge fails the first test and never reaches the division by yj -
                // yi.
                if ((yi > cy) != (yj > cy) && cx < (xj - xi) * (cy - yi) / (yj - yi) + xi) inside = !inside;
            }
            if (inside) Plot(x, y);
        }
    }
    // The centre test can miss pixels on the border, so the outline is drawn over the fill.
    for (int i = 0, j = count - 1; i < count; j = i++) Line(points[j][0], points[j][1], points[i][0], points[i][1]);
}

void tCursorCanvas::FillRectangle(int x0, int y0, int x1, int y1) {
    // Needs y0 <= y1, otherwise nothing is drawn; the x ends may come in either order.
    for (int y = y0; y <= y1; ++y) Line(x0, y, x1, y);
}

std::vector<uint32_t> tCursorCanvas::Pixels() const {
    std::vector<uint32_t> out(kSize * kSize, kClear);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (ink_[y][x]) {
                out[y * kSize + x] = kBlack;
                continue;
            }
            bool edge = false;
            // Ink is false outside the grid, so border pixels need no special case. Diagonal
            // neighbours count too.
            for (int oy = -1; oy <= 1 && !edge; ++oy)
                for (int ox = -1; ox <= 1 && !edge; ++ox) edge = Ink(x + ox, y + oy);
            if (edge) out[y * kSize + x] = kWhite;
        }
    return out;
}

void DrawPointer(tCursorCanvas& c) {
    // The classic arrow: a straight left edge, a 45 degree right edge, the
    // notch and the tail.
    static constexpr int kArrow[][2] = {{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}};
    c.FillPolygon(kArrow, static_cast<int>(sizeof kArrow / sizeof kArrow[0]));
}

void DrawPlusBadge(tCursorCanvas& c) {
    // The stem ends on row 31, the last one, so no outline shows beneath it.
    c.Line(24, 26, 24, 31);
    c.Line(21, 28, 27, 28);
}

void DrawMinusBadge(tCursorCanvas& c) { c.Line(21, 28, 27, 28); }

QLCursor MakeCursor(const tCursorCanvas& c, int hotX, int hotY) {
    const std::vector<uint32_t> pixels = c.Pixels();
    return platform::pixelCursor(tCursorCanvas::kSize, tCursorCanvas::kSize, pixels.data(), hotX, hotY);
}

}  // namespace toolcommon
