// The lines bars stand in on a side of the frame (rows at the top and
// bottom, columns at the left and right): read back from the rectangles the
// profile keeps, or toolbars flowed into rows as wide as the window.
#pragma once
#include <vector>

#include "ui/frame/bar_layout.h"

struct tBarSpot {
    int bar = 0;  // the caller's index of the bar
    tBarPlacement placement;
};

// The bars of one side (all stored with the same Dock Type) in their lines,
// from the window's edge inwards, each line's bars in order along it.  A bar
// joins the line whose first bar its start lies across from: its Top within
// that bar's Top and Bottom for rows, its Left within Left and Right for
// columns.
std::vector<std::vector<int>> StoredBarLines(std::vector<tBarSpot> spots, int dockType);

// Bars of these widths, in order, into rows of at most `room` pixels each
// (every width counted with `gap` after it); a bar wider than the room
// stands in a row of its own.  Rows hold the bars' indices.
std::vector<std::vector<int>> FlowToolBars(const std::vector<int>& widths, int room, int gap);
