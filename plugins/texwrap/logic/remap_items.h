// The rectangles of the UV Remapper: one per material of the render engine,
// in units of the target texture (the unit square, u to the right and v
// downward as drawn), and the plain rules for laying them out, picking one
// and dragging its corners.
#pragma once
#include <vector>

namespace texwrap {

// A resize step never leaves a side below this.
inline constexpr double kMinItemSize = 0.01;

struct RemapItem {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    int visible = 1;   // drawn and pickable: the material is listed as a source
    int selected = 0;  // the current item, drawn highlighted
};

// Drag modes of the canvas.  There is no mode 5.
enum : int {
    DRAG_NONE = 0,
    DRAG_TOP_LEFT = 1,
    DRAG_TOP_RIGHT = 2,
    DRAG_BOTTOM_LEFT = 3,
    DRAG_BOTTOM_RIGHT = 4,
    DRAG_MOVE = 6,
    DRAG_SCROLL = 7,
};

// n items tiling the unit square in row order: cols = floor(sqrt(n)),
// rows = ceil(n / cols).  No items for n <= 0.
std::vector<RemapItem> LayoutRemapItems(int n);

// The visible item containing (u, v) (edges included) whose nearest edge is
// closest to the point; on a tie the lower index.  -1 when none contains it.
int PickRemapItem(const std::vector<RemapItem>& items, double u, double v);

// One drag step of (du, dv) texture units on the item in `mode` (1-4 a
// corner, 6 the whole item; other modes change nothing).  A corner step that
// would leave the width or the height below kMinItemSize is taken back for
// that axis only.
void DragRemapItem(RemapItem& item, int mode, double du, double dv);

}  // namespace texwrap
