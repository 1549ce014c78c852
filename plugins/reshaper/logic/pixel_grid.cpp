#include "reshaper/logic/pixel_grid.h"

#include <algorithm>
#include <cmath>

namespace reshaper {

namespace {

// Beyond this offset a squared distance is never needed (and would overflow).
constexpr int64_t kFar = int64_t{1} << 30;

// Cells per point, at most (the grid stays about as large as the point set).
constexpr int64_t kCellsPerPoint = 4;

}  // namespace

tPixelGrid::tPixelGrid(std::vector<POINT> points, int reach) : reach_(reach > 0 ? reach : 0) {
    std::sort(points.begin(), points.end(),
              [](const POINT& a, const POINT& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    points.erase(std::unique(points.begin(), points.end(),
                             [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    if (points.empty()) return;

    minX_ = maxX_ = points[0].x;
    minY_ = maxY_ = points[0].y;
    for (const POINT& p : points) {
        minX_ = std::min<int64_t>(minX_, p.x);
        maxX_ = std::max<int64_t>(maxX_, p.x);
        minY_ = std::min<int64_t>(minY_, p.y);
        maxY_ = std::max<int64_t>(maxY_, p.y);
    }
    // Cells about as wide as the mean spacing of the points, so that the
    // first rings usually hold the answer; never wider than needed to cover
    // the reach in one ring, and doubled until the grid is no larger than a
    // few cells per point.
    const double w = static_cast<double>(maxX_ - minX_ + 1), h = static_cast<double>(maxY_ - minY_ + 1);
    const int64_t n = static_cast<int64_t>(points.size());
    int64_t cell = static_cast<int64_t>(std::ceil(std::sqrt(w * h / static_cast<double>(n))));
    cell = std::clamp<int64_t>(cell, 1, std::max<int64_t>(reach_ + 1, 1));
    for (;;) {
        nx_ = (maxX_ - minX_) / cell + 1;
        ny_ = (maxY_ - minY_) / cell + 1;
        if (nx_ * ny_ <= kCellsPerPoint * n + 64) break;
        cell *= 2;
    }
    cell_ = cell;

    // Counting sort of the points by cell.
    std::vector<int> count(static_cast<size_t>(nx_ * ny_) + 1, 0);
    auto cellOf = [this](const POINT& p) { return CellY(p.y) * nx_ + CellX(p.x); };
    for (const POINT& p : points) ++count[static_cast<size_t>(cellOf(p)) + 1];
    for (size_t c = 1; c < count.size(); ++c) count[c] += count[c - 1];
    cellStart_ = count;
    points_.resize(points.size());
    for (const POINT& p : points) points_[static_cast<size_t>(count[static_cast<size_t>(cellOf(p))]++)] = p;
}

int64_t tPixelGrid::CellX(int64_t x) const {
    const int64_t d = x - minX_;
    return d >= 0 ? d / cell_ : -((-d + cell_ - 1) / cell_);
}

int64_t tPixelGrid::CellY(int64_t y) const {
    const int64_t d = y - minY_;
    return d >= 0 ? d / cell_ : -((-d + cell_ - 1) / cell_);
}

void tPixelGrid::Visit(int64_t cx, int64_t cy, POINT q, int64_t& best) const {
    if (cx < 0 || cy < 0 || cx >= nx_ || cy >= ny_) return;
    const size_t c = static_cast<size_t>(cy * nx_ + cx);
    for (int i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
        const int64_t dx = static_cast<int64_t>(points_[static_cast<size_t>(i)].x) - q.x;
        const int64_t dy = static_cast<int64_t>(points_[static_cast<size_t>(i)].y) - q.y;
        if (dx > kFar || dx < -kFar || dy > kFar || dy < -kFar) continue;
        const int64_t sq = dx * dx + dy * dy;
        if (best < 0 || sq < best) best = sq;
    }
}

int64_t tPixelGrid::NearestSquared(POINT q) const {
    if (points_.empty()) return -1;
    // Farther from the box than the reach: nothing near enough.
    const int64_t qx = q.x, qy = q.y;
    if (qx < minX_ - reach_ || qx > maxX_ + reach_ || qy < minY_ - reach_ || qy > maxY_ + reach_) return -1;

    const int64_t cx = CellX(qx), cy = CellY(qy);
    const int64_t reachSq = reach_ * reach_;
    int64_t best = -1;
    // Every point in ring r + 1 or beyond is more than r * cell away.
    for (int64_t r = 0;; ++r) {
        if (r == 0) {
            Visit(cx, cy, q, best);
        } else {
            for (int64_t x = cx - r; x <= cx + r; ++x) {
                Visit(x, cy - r, q, best);
                Visit(x, cy + r, q, best);
            }
            for (int64_t y = cy - r + 1; y <= cy + r - 1; ++y) {
                Visit(cx - r, y, q, best);
                Visit(cx + r, y, q, best);
            }
        }
        const int64_t passed = r * cell_;
        if (best >= 0 && best <= passed * passed) break;
        if (passed >= reach_) break;
        // Past the grid on every side: no more cells to look at.
        if (cx - r <= 0 && cy - r <= 0 && cx + r >= nx_ - 1 && cy + r >= ny_ - 1) break;
    }
    if (best < 0 || best >= reachSq) return -1;
    return best;
}

}  // namespace reshaper
