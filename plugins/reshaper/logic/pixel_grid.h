// Nearest-point search among fixed pixels: a uniform grid over their bounding
// box, searched ring by ring outward from the query's cell.
//
// Only answers within `reach` pixels are needed by the caller: a query whose
// nearest point is `reach` pixels or farther may report "none".  Distances are
// compared as exact integer squares, so the nearest point found is the one a
// comparison with every point would find.
#pragma once
#include <cstdint>
#include <vector>

#include "sdk/types.h"

namespace reshaper {

class tPixelGrid {
public:
    tPixelGrid(std::vector<POINT> points, int reach);

    // The squared pixel distance from q to the nearest point, or -1 when no
    // point lies closer than `reach`.
    int64_t NearestSquared(POINT q) const;
    bool Empty() const { return points_.empty(); }

private:
    int64_t CellX(int64_t x) const;
    int64_t CellY(int64_t y) const;
    // Looks at one cell (skipped outside the grid); best is updated.
    void Visit(int64_t cx, int64_t cy, POINT q, int64_t& best) const;

    std::vector<POINT> points_;   // unique pixels, ordered by cell
    std::vector<int> cellStart_;  // points of cell c: [cellStart_[c], cellStart_[c + 1])
    int64_t reach_ = 0;
    int64_t cell_ = 1;
    int64_t minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    int64_t nx_ = 0, ny_ = 0;
};

}  // namespace reshaper
