/*
 * Works out the rectangles without a window or an engine: the starting grid, the item a point
 * picks and the effect of one drag step. The functions share no state. The layout makes the list,
 * picking returns an index into it, and dragging changes one item in place.
 */
#include "texwrap/logic/remap_items.h"

#include <cmath>

namespace texwrap {

namespace {

// The size test works on the single-precision field widened to double, so a
// field holding 0.01 rounded to float (just below 0.01) is refused too.
bool TooSmall(float size) { return !(static_cast<double>(size) >= kMinItemSize); }

void Add(float& field, double delta) { field = static_cast<float>(field + delta); }

}  // namespace

std::vector<RemapItem> LayoutRemapItems(int n) {
    std::vector<RemapItem> items;
    if (n <= 0) return items;
    // For n = 5 this gives 2 columns and (5 + 1) / 2 = 3 rows; item 4 lands at x = 0, y = 2/3 and
    // the last cell stays empty. As n is at least 1 here, cols is never 0 in the divisions below.
    const int cols = static_cast<int>(std::floor(std::sqrt(static_cast<double>(n))));
    const int rows = (n + cols - 1) / cols;
    items.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        RemapItem& it = items[static_cast<size_t>(i)];
        it.x = static_cast<float>(i % cols) / static_cast<float>(cols);
        it.y = static_cast<float>(i / cols) / static_cast<float>(rows);
        it.width = 1.0f / static_cast<float>(cols);
        it.height = 1.0f / static_cast<float>(rows);
    }
    return items;
}

int PickRemapItem(const std::vector<RemapItem>& items, double u, double v) {
    int pick = -1;
    double best = 1.0;
    for (size_t i = 0; i < items.size(); ++i) {
        const RemapItem& it = items[i];
        if (!it.visible) continue;
        const double distances[4] = {u - it.x, it.x + it.width - u, v - it.y, it.y + it.height - v};
        bool inside = true;
        for (double d : distances) inside = inside && d >= 0.0;
        if (!inside) continue;
        // The nearest edge decides, so a small item lying on a large one can be picked. With one
        // item filling the unit square and another at 0.4, 0.4 of size 0.2, the point (0.5, 0.45)
        // is 0.45 from the first and 0.05 from the second, which wins.
        for (double d : distances)
            if (d < best) {
                best = d;
                pick = static_cast<int>(i);
            }
    }
    return pick;
}

void DragRemapItem(RemapItem& it, int mode, double du, double dv) {
    switch (mode) {
        case DRAG_MOVE:
            // A move has no limits, so an item may leave the unit square.
            Add(it.x, du);
            Add(it.y, dv);
            return;
        case DRAG_TOP_LEFT: {
            const RemapItem before = it;
            Add(it.x, du);
            Add(it.y, dv);
            // The width loses what x gains, which holds the right edge still; the height does the
            // same for the bottom edge.
            Add(it.width, -du);
            Add(it.height, -dv);
            // Position and size go back together, or the opposite edge would shift. From x = 0.2
            // and width 0.3, a step of 0.295 would leave 0.005, so both return to their old values
            // while the height may still change.
            if (TooSmall(it.width)) it.width = before.width, it.x = before.x;
            if (TooSmall(it.height)) it.height = before.height, it.y = before.y;
            return;
        }
        case DRAG_TOP_RIGHT: {
            const RemapItem before = it;
            Add(it.y, dv);
            Add(it.width, du);
            Add(it.height, -dv);
            // The left edge did not move in this mode, so the width alone is restored.
            if (TooSmall(it.width)) it.width = before.width;
            if (TooSmall(it.height)) it.height = before.height, it.y = before.y;
            return;
        }
        case DRAG_BOTTOM_LEFT: {
            const RemapItem before = it;
            Add(it.x, du);
            Add(it.width, -du);
            Add(it.height, dv);
            if (TooSmall(it.width)) it.width = before.width, it.x = before.x;
            if (TooSmall(it.height)) it.height = before.height;
            return;
        }
        case DRAG_BOTTOM_RIGHT: {
            const RemapItem before = it;
            Add(it.width, du);
            Add(it.height, dv);
            if (TooSmall(it.width)) it.width = before.width;
            if (TooSmall(it.height)) it.height = before.height;
            return;
        }
        default: return;
    }
}

}  // namespace texwrap
