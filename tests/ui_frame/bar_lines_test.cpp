// The lines bars stand in: read back from the rectangles the profile keeps
// for each bar, and toolbars flowed into rows that fit the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/frame/bar_lines.h"

namespace {

using tLines = std::vector<std::vector<int>>;

// A bar's rectangle as the profile keeps it: left, top, width, height.
tBarSpot Spot(int bar, int dockType, int left, int top, int width, int height) {
    return {bar, {dockType, left, left + width, top + height, top, 1}};
}

struct tStoredCase {
    std::string name;
    int dockType;
    std::vector<tBarSpot> spots;
    tLines lines;
};

TEST(BarLines, StoredRectanglesGiveBackTheLinesFromTheWindowsEdgeInwards) {
    const std::vector<tStoredCase> cases = {
        // Two rows at the top, stored out of order: by Top, then by Left.
        {"top rows",
         1,
         {Spot(0, 1, 0, 60, 500, 30), Spot(1, 1, 0, 30, 900, 30), Spot(2, 1, 900, 30, 300, 30),
          Spot(3, 1, 500, 60, 400, 30)},
         {{1, 2}, {0, 3}}},
        // A bar lower than the others of its row (a taller neighbour) still
        // starts inside the row.
        {"ragged row", 1, {Spot(0, 1, 0, 30, 500, 34), Spot(1, 1, 500, 32, 200, 28)}, {{0, 1}}},
        // Columns at the right: the one at the window's edge first.
        {"right columns",
         2,
         {Spot(0, 2, 900, 0, 200, 300), Spot(1, 2, 1100, 0, 180, 500), Spot(2, 2, 900, 300, 200, 400)},
         {{1}, {0, 2}}},
        // Bars of one tab group share a rectangle: one line, in stored order.
        {"tab group", 4, {Spot(5, 4, 0, 100, 220, 400), Spot(6, 4, 0, 100, 220, 400)}, {{5, 6}}},
        // Nothing stored, nothing placed; an empty rectangle still forms a line.
        {"none", 3, {}, {}},
        {"empty rectangle", 3, {Spot(0, 3, 0, 0, 0, 0), Spot(1, 3, 0, 0, 0, 0)}, {{0, 1}}},
    };
    for (const tStoredCase& c : cases) EXPECT_EQ(StoredBarLines(c.spots, c.dockType), c.lines) << c.name;
}

struct tFlowCase {
    std::string name;
    std::vector<int> widths;
    int room;
    tLines rows;
};

TEST(BarLines, ToolbarsFlowIntoRowsNoWiderThanTheWindow) {
    const std::vector<tFlowCase> cases = {
        {"one row", {300, 200, 100}, 620, {{0, 1, 2}}},
        {"exactly full", {300, 300}, 610, {{0, 1}}},
        {"a pixel over", {300, 300}, 609, {{0}, {1}}},
        // The order stays: a narrow bar after a wide one does not jump back.
        {"in order", {900, 500, 100, 300}, 1280, {{0}, {1, 2, 3}}},
        // A bar wider than the window stands alone; the next starts a row.
        {"too wide", {1500, 100}, 1280, {{0}, {1}}},
        {"none", {}, 1280, {}},
    };
    for (const tFlowCase& c : cases) EXPECT_EQ(FlowToolBars(c.widths, c.room, 5), c.rows) << c.name;
}

}  // namespace
