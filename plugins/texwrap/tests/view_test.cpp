// The canvas logic without a window: centring and zoom, picking with the
// right button, corner and move drags with the left one, and scrolling.
#include <gtest/gtest.h>

#include <cmath>

#include "texwrap/logic/remap_view.h"

namespace {

using texwrap::tRemapView;

// A 330 x 320 canvas with four materials (2 x 2 items of 0.5), centred.
tRemapView FourItems() {
    tRemapView v;
    v.Init(4, 330, 320);
    return v;
}

TEST(RemapCanvas, StartsCentredOnTheTexture) {
    const tRemapView v = FourItems();
    EXPECT_TRUE(v.Initialised());
    EXPECT_FLOAT_EQ(v.zoom, 256.0f);
    EXPECT_DOUBLE_EQ(v.originU, 330 * 0.5 / 256 - 0.5);
    EXPECT_DOUBLE_EQ(v.originV, 320 * 0.5 / 256 - 0.5);
    const texwrap::tPixelRect t = v.TextureRect();
    EXPECT_EQ(t.left, 37);
    EXPECT_EQ(t.top, 32);
    EXPECT_EQ(t.right, 293);
    EXPECT_EQ(t.bottom, 288);
    EXPECT_EQ(v.currentItem, -1);
    EXPECT_EQ(v.dragMode, texwrap::DRAG_NONE);
}

TEST(RemapCanvas, ZoomKeepsTheMiddlePointAndIsNotExactlyUndone) {
    tRemapView v = FourItems();
    v.CentreOn(0.3, 0.7);
    const double u = v.TextureU(165), v0 = v.TextureV(160);
    v.Zoom(texwrap::kZoomIn);
    v.Zoom(texwrap::kZoomIn);
    v.Zoom(texwrap::kZoomOut);
    v.Zoom(texwrap::kZoomOut);
    EXPECT_NE(v.zoom, 256.0f);
    EXPECT_NEAR(v.zoom, 256.0f * 0.81f, 1e-3);
    EXPECT_NEAR(v.TextureU(165), u, 1e-9);
    EXPECT_NEAR(v.TextureV(160), v0, 1e-9);
    // A zoom worn down to nothing is kept at its last size.
    for (int i = 0; i < 4000; ++i) v.Zoom(texwrap::kZoomOut);
    EXPECT_GT(v.zoom, 0.0f);
    EXPECT_TRUE(std::isfinite(v.TextureU(10)));
}

TEST(RemapCanvas, RightClickPicksAndClears) {
    tRemapView v = FourItems();
    // Pixel of texture point (0.75, 0.25): item 1.
    v.RightDown(v.PixelX(0.75), v.PixelY(0.25));
    EXPECT_EQ(v.currentItem, 1);
    EXPECT_EQ(v.items[1].selected, 1);
    v.RightDown(v.PixelX(0.25), v.PixelY(0.75));
    EXPECT_EQ(v.currentItem, 2);
    EXPECT_EQ(v.items[1].selected, 0);
    EXPECT_EQ(v.items[2].selected, 1);
    // Outside every visible rectangle: no current item.
    v.RightDown(2, 2);
    EXPECT_EQ(v.currentItem, -1);
    for (const auto& it : v.items) EXPECT_EQ(it.selected, 0);
    // Hidden items are not picked.
    v.ShowListed({true, false, true, true});
    v.RightDown(v.PixelX(0.75), v.PixelY(0.25));
    EXPECT_EQ(v.currentItem, -1);
    // Nothing happens in scroll mode.
    v.RightDown(v.PixelX(0.25), v.PixelY(0.25));
    v.SetScrollMode(true);
    v.RightDown(v.PixelX(0.75), v.PixelY(0.75));
    EXPECT_EQ(v.currentItem, 0);
}

TEST(RemapCanvas, LeftPressNearACornerDragsItElseMovesTheItem) {
    tRemapView v = FourItems();
    // No current item: the press does nothing, not even remember the point.
    v.lastX = -5;
    v.LeftDown(100, 100);
    EXPECT_EQ(v.dragMode, texwrap::DRAG_NONE);
    EXPECT_EQ(v.lastX, -5);
    EXPECT_EQ(v.DragTo(120, 120), texwrap::REDRAW_ITEMS);

    v.RightDown(v.PixelX(0.75), v.PixelY(0.75));  // item 3: (0.5, 0.5) .. (1, 1)
    const texwrap::tPixelRect r = v.ItemRect(v.items[3]);
    struct tCase {
        int x, y, mode;
    } cases[] = {
        {r.left + 3, r.top - 3, texwrap::DRAG_TOP_LEFT},
        {r.right - 2, r.top, texwrap::DRAG_TOP_RIGHT},
        {r.left, r.bottom + 3, texwrap::DRAG_BOTTOM_LEFT},
        {r.right + 1, r.bottom - 1, texwrap::DRAG_BOTTOM_RIGHT},
        {r.left + 4, r.top, texwrap::DRAG_MOVE},
        {r.left + 40, r.top + 40, texwrap::DRAG_MOVE},
        {2, 2, texwrap::DRAG_MOVE},  // even outside the rectangle
    };
    for (const tCase& c : cases) {
        v.LeftDown(c.x, c.y);
        EXPECT_EQ(v.dragMode, c.mode) << c.x << ", " << c.y;
        EXPECT_EQ(v.lastX, c.x);
        v.LeftUp();
        EXPECT_EQ(v.dragMode, texwrap::DRAG_NONE);
    }

    // Dragging the top-left corner 25.6 pixels right and down: a tenth of a unit.
    v.LeftDown(r.left, r.top);
    v.DragTo(r.left + 25, r.top + 25);
    v.DragTo(r.left + 51, r.top + 51);
    EXPECT_NEAR(v.items[3].x, 0.5 + 51 / 256.0, 1e-6);
    EXPECT_NEAR(v.items[3].width, 0.5 - 51 / 256.0, 1e-6);
    EXPECT_NEAR(v.items[3].height, 0.5 - 51 / 256.0, 1e-6);
    v.LeftUp();
    // A move without limits.
    v.LeftDown(10, 10);
    v.DragTo(10 + 512, 10 - 256);
    EXPECT_NEAR(v.items[3].x, 0.5 + 51 / 256.0 + 2, 1e-5);
    EXPECT_NEAR(v.items[3].y, 0.5 + 51 / 256.0 - 1, 1e-5);

    // A current item made hidden keeps the drag mode it had.
    v.LeftUp();
    v.ShowListed({true, true, true, false});
    v.LeftDown(r.left, r.top);
    EXPECT_EQ(v.dragMode, texwrap::DRAG_NONE);
}

TEST(RemapCanvas, ScrollingIsLimited) {
    tRemapView v = FourItems();
    v.SetScrollMode(true);
    v.LeftDown(0, 0);
    EXPECT_EQ(v.DragTo(5000, 5000), texwrap::REDRAW_ALL);
    EXPECT_DOUBLE_EQ(v.originU, 330 / 256.0);
    EXPECT_DOUBLE_EQ(v.originV, 320 / 256.0);
    v.DragTo(-5000, -5000);
    EXPECT_DOUBLE_EQ(v.originU, -1.0);
    EXPECT_DOUBLE_EQ(v.originV, -1.0);
    v.DragTo(-5000 + 128, -5000 + 64);
    EXPECT_DOUBLE_EQ(v.originU, -0.5);
    EXPECT_DOUBLE_EQ(v.originV, -0.75);
    // The release keeps scroll mode; unchecking ends it.
    v.LeftUp();
    EXPECT_EQ(v.dragMode, texwrap::DRAG_SCROLL);
    v.SetScrollMode(false);
    EXPECT_EQ(v.dragMode, texwrap::DRAG_NONE);
}

TEST(RemapCanvas, NothingMovesBeforeInit) {
    tRemapView v;
    EXPECT_EQ(v.DragTo(10, 10), texwrap::REDRAW_NONE);
    EXPECT_EQ(v.lastX, 0);
}

}  // namespace
