/*
 * Keeps the mapping between canvas pixels and texture units along with the mouse state, and
 * answers input with how much to redraw. A pixel is (u + originU) * zoom, so the origin is in
 * texture units and has to be worked out anew when the zoom changes. A right press picks the
 * current item, a left press sets the drag mode, and DragTo applies the movement since the last
 * recorded position.
 */
#include "texwrap/logic/remap_view.h"

#include <algorithm>
#include <cstdlib>

namespace texwrap {

void tRemapView::Init(int materialCount, int w, int h) {
    width = w;
    height = h;
    items = LayoutRemapItems(materialCount);
    currentItem = -1;
    initialised_ = true;
    CentreOn(0.5, 0.5);
}

// Puts (u, v) in the middle of the canvas. For width 400, zoom 200 and u = 0.5 the origin becomes
// 1 - 0.5 = 0.5, and u is drawn at pixel (0.5 + 0.5) * 200 = 200.
void tRemapView::CentreOn(double u, double v) {
    originU = width * 0.5 / zoom - u;
    originV = height * 0.5 / zoom - v;
}

void tRemapView::Zoom(float factor) {
    // The point in the middle is read with the old zoom, so that it stays in place under the new
    // one.
    const double u = TextureU(0) + width * 0.5 / zoom;
    const double v = TextureV(0) + height * 0.5 / zoom;
    const float next = zoom * factor;
    // A zoom worn down to nothing would divide by zero.
    if (!(next > 0.0f)) return;
    zoom = next;
    CentreOn(u, v);
}

// The pointer leads into items and is void once Init replaces them.
RemapItem* tRemapView::Current() {
    if (currentItem < 0 || currentItem >= static_cast<int>(items.size())) return nullptr;
    return &items[static_cast<size_t>(currentItem)];
}

tRedraw tRemapView::RightDown(int x, int y) {
    if (ScrollMode()) return REDRAW_NONE;
    // A miss gives -1, which matches no index below and so clears the selection.
    currentItem = PickRemapItem(items, TextureU(x), TextureV(y));
    for (size_t i = 0; i < items.size(); ++i) items[i].selected = static_cast<int>(i) == currentItem ? 1 : 0;
    lastX = x;
    lastY = y;
    return REDRAW_ITEMS;
}

tRedraw tRemapView::LeftDown(int x, int y) {
    if (!ScrollMode()) {
        const RemapItem* item = Current();
        if (!item) return REDRAW_NONE;
        if (item->visible) {
            const tPixelRect r = ItemRect(*item);
            const int corners[4][2] = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
            // Moving is the default; a corner within reach replaces it.
            dragMode = DRAG_MOVE;
            for (int c = 0; c < 4; ++c)
                if (std::abs(x - corners[c][0]) <= kCornerReach && std::abs(y - corners[c][1]) <= kCornerReach) {
                    // The corners are listed in the order of the drag modes, so c = 2 gives
                    // DRAG_BOTTOM_LEFT. On a tiny item with several corners in reach the first one
                    // wins.
                    dragMode = DRAG_TOP_LEFT + c;
                    break;
                }
        }
    }
    lastX = x;
    lastY = y;
    return REDRAW_NONE;
}

tRedraw tRemapView::LeftUp() {
    // Scroll mode outlasts the release of the button.
    if (!ScrollMode()) dragMode = DRAG_NONE;
    return REDRAW_NONE;
}

tRedraw tRemapView::DragTo(int x, int y) {
    if (!initialised_) return REDRAW_NONE;
    const double du = (x - lastX) / static_cast<double>(zoom);
    const double dv = (y - lastY) / static_cast<double>(zoom);
    // Recorded before the step is applied, so a resize step that is taken back is still used up.
    lastX = x;
    lastY = y;
    if (ScrollMode()) {
        // At -1 the texture's right edge is at pixel 0, and at width / zoom its left edge is at
        // the canvas's right border, so it can be scrolled just out of view and no further.
        originU = std::max(std::min(originU + du, width / static_cast<double>(zoom)), -1.0);
        originV = std::max(std::min(originV + dv, height / static_cast<double>(zoom)), -1.0);
        return REDRAW_ALL;
    }
    if (RemapItem* item = Current()) DragRemapItem(*item, dragMode, du, dv);
    return REDRAW_ITEMS;
}

void tRemapView::ShowListed(const std::vector<bool>& listed) {
    // Items beyond the end of the list are hidden.
    for (size_t i = 0; i < items.size(); ++i) items[i].visible = i < listed.size() && listed[i] ? 1 : 0;
}

// The cast cuts towards zero, so -0.9 and 0.9 both become pixel 0.
int tRemapView::PixelX(double u) const { return static_cast<int>((u + originU) * zoom); }
int tRemapView::PixelY(double v) const { return static_cast<int>((v + originV) * zoom); }

tPixelRect tRemapView::ItemRect(const RemapItem& it) const {
    // The far edges are converted from position plus size, not by adding a rounded pixel size to
    // the near edge.
    return {PixelX(it.x), PixelY(it.y), PixelX(static_cast<double>(it.x) + it.width),
            PixelY(static_cast<double>(it.y) + it.height)};
}

tPixelRect tRemapView::TextureRect() const {
    return {static_cast<int>(originU * zoom), static_cast<int>(originV * zoom), static_cast<int>((originU + 1) * zoom),
            static_cast<int>((originV + 1) * zoom)};
}

}  // namespace texwrap
