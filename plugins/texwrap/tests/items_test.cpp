// The rectangles' rules: the starting grid, picking by the nearest border and
// the corner drags with their smallest size.
#include <gtest/gtest.h>

#include "texwrap/logic/remap_items.h"

namespace {

using texwrap::RemapItem;

TEST(RemapLayout, ItemsTileTheUnitSquareInRowOrder) {
    const auto five = texwrap::LayoutRemapItems(5);
    ASSERT_EQ(five.size(), 5u);
    // 2 columns, 3 rows.
    EXPECT_FLOAT_EQ(five[1].x, 0.5f);
    EXPECT_FLOAT_EQ(five[1].y, 0.0f);
    EXPECT_FLOAT_EQ(five[4].x, 0.0f);
    EXPECT_FLOAT_EQ(five[4].y, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(five[4].width, 0.5f);
    EXPECT_FLOAT_EQ(five[4].height, 1.0f / 3.0f);
    for (const RemapItem& it : five) {
        EXPECT_EQ(it.visible, 1);
        EXPECT_EQ(it.selected, 0);
    }
    const auto one = texwrap::LayoutRemapItems(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0].width, 1.0f);
    EXPECT_FLOAT_EQ(one[0].height, 1.0f);
    const auto nine = texwrap::LayoutRemapItems(9);
    EXPECT_FLOAT_EQ(nine[8].x, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(nine[8].y, 2.0f / 3.0f);
    // No materials: no items, and no grid of zero columns to divide by.
    EXPECT_TRUE(texwrap::LayoutRemapItems(0).empty());
}

TEST(RemapPick, TheVisibleItemWithTheNearestBorder) {
    std::vector<RemapItem> items(3);
    items[0] = {0.0f, 0.0f, 0.6f, 0.6f, 1, 0};
    items[1] = {0.4f, 0.4f, 0.6f, 0.6f, 1, 0};
    items[2] = {0.0f, 0.0f, 1.0f, 1.0f, 0, 0};  // hidden: never picked
    struct tCase {
        double u, v;
        int pick;
    } cases[] = {
        {0.45, 0.5, 1},                                // 0.05 from item 1's left border, 0.1 from item 0's right one
        {0.55, 0.5, 0},                                // 0.05 from item 0's right border
        {0.2, 0.2, 0},  {0.9, 0.9, 1}, {0.0, 0.3, 0},  // on an edge: inside
        {0.9, 0.1, -1},                                // in no visible item
        {1.5, 1.5, -1},
    };
    for (const tCase& c : cases) EXPECT_EQ(texwrap::PickRemapItem(items, c.u, c.v), c.pick) << c.u << ", " << c.v;
    EXPECT_EQ(texwrap::PickRemapItem({}, 0.5, 0.5), -1);
}

TEST(RemapDrag, CornersMoveTheirTwoSidesAndTheMoveMovesAll) {
    struct tCase {
        int mode;
        RemapItem after;
    } cases[] = {
        {texwrap::DRAG_MOVE, {0.3f, 0.15f, 0.4f, 0.4f}},         {texwrap::DRAG_TOP_LEFT, {0.3f, 0.15f, 0.3f, 0.45f}},
        {texwrap::DRAG_TOP_RIGHT, {0.2f, 0.15f, 0.5f, 0.45f}},   {texwrap::DRAG_BOTTOM_LEFT, {0.3f, 0.2f, 0.3f, 0.35f}},
        {texwrap::DRAG_BOTTOM_RIGHT, {0.2f, 0.2f, 0.5f, 0.35f}}, {texwrap::DRAG_NONE, {0.2f, 0.2f, 0.4f, 0.4f}},
        {texwrap::DRAG_SCROLL, {0.2f, 0.2f, 0.4f, 0.4f}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.mode);
        RemapItem it{0.2f, 0.2f, 0.4f, 0.4f};
        texwrap::DragRemapItem(it, c.mode, 0.1, -0.05);
        EXPECT_NEAR(it.x, c.after.x, 1e-6);
        EXPECT_NEAR(it.y, c.after.y, 1e-6);
        EXPECT_NEAR(it.width, c.after.width, 1e-6);
        EXPECT_NEAR(it.height, c.after.height, 1e-6);
    }
}

TEST(RemapDrag, ShrinkingStopsAtTheSmallestSizeOnThatAxisOnly) {
    for (int mode :
         {texwrap::DRAG_TOP_LEFT, texwrap::DRAG_TOP_RIGHT, texwrap::DRAG_BOTTOM_LEFT, texwrap::DRAG_BOTTOM_RIGHT}) {
        SCOPED_TRACE(mode);
        const bool left = mode == texwrap::DRAG_TOP_LEFT || mode == texwrap::DRAG_BOTTOM_LEFT;
        const bool top = mode == texwrap::DRAG_TOP_LEFT || mode == texwrap::DRAG_TOP_RIGHT;
        RemapItem it{0.2f, 0.2f, 0.4f, 0.4f};
        // Width shrinks in steps of 0.05 towards nothing; the height grows.
        for (int step = 0; step < 20; ++step) texwrap::DragRemapItem(it, mode, left ? 0.05 : -0.05, top ? -0.01 : 0.01);
        EXPECT_GE(double(it.width), texwrap::kMinItemSize);
        EXPECT_LT(it.width, 0.06f);
        // The left edge stops with the width; the right edge stays where the
        // left corners move.
        if (left)
            EXPECT_NEAR(double(it.x) + it.width, 0.6, 1e-5);
        else
            EXPECT_FLOAT_EQ(it.x, 0.2f);
        EXPECT_NEAR(it.height, 0.6f, 1e-5);
    }
    // A field that would hold 0.01 in single precision lies just below 0.01
    // and is taken back.
    RemapItem it{0.0f, 0.0f, 0.02f, 0.5f};
    texwrap::DragRemapItem(it, texwrap::DRAG_BOTTOM_RIGHT, -0.01, 0.0);
    ASSERT_LT(double(0.01f), 0.01);
    EXPECT_FLOAT_EQ(it.width, 0.02f);
}

}  // namespace
