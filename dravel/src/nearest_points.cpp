#include "dravel/nearest_points.h"

#include <algorithm>
#include <cmath>

namespace {

float Coord(const tPOINT& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// A point replaces the candidate when strictly nearer, or equally near with
// a lower index: the order-independent form of "the first of the smallest".
bool Better(float d, int i, float best, int bestIndex) {
    return d < best || (d == best && bestIndex >= 0 && i < bestIndex);
}

}  // namespace

tNearestPoints::tNearestPoints(const tPOINT* points, int count)
    : points_(points && count > 0 ? std::vector<tPOINT>(points, points + count) : std::vector<tPOINT>()) {
    std::vector<int> order(points_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    nodes_.reserve(order.size());
    root_ = Build(order, 0, static_cast<int>(order.size()), 0);
}

int tNearestPoints::Build(std::vector<int>& order, int lo, int hi, int depth) {
    if (lo >= hi) return -1;
    const int axis = depth % 3;
    const int mid = lo + (hi - lo) / 2;
    std::nth_element(order.begin() + lo, order.begin() + mid, order.begin() + hi, [&](int a, int b) {
        return Coord(points_[static_cast<size_t>(a)], axis) < Coord(points_[static_cast<size_t>(b)], axis);
    });
    const int n = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{order[static_cast<size_t>(mid)], axis, -1, -1});
    const int left = Build(order, lo, mid, depth + 1);
    const int right = Build(order, mid + 1, hi, depth + 1);
    nodes_[static_cast<size_t>(n)].left = left;
    nodes_[static_cast<size_t>(n)].right = right;
    return n;
}

void tNearestPoints::Search(int node, const tPOINT& p, float* best, int* bestIndex) const {
    // Iterative descent on the near side, recursion on the far side; the
    // depth is that of the tree (logarithmic, the tree is balanced).
    while (node >= 0) {
        const Node& nd = nodes_[static_cast<size_t>(node)];
        const tPOINT& q = points_[static_cast<size_t>(nd.point)];
        const float d = Dist3D(p, q);
        if (Better(d, nd.point, *best, *bestIndex)) {
            *best = d;
            *bestIndex = nd.point;
        }
        const float diff = Coord(p, nd.axis) - Coord(q, nd.axis);
        const int nearSide = diff < 0 ? nd.left : nd.right;
        const int farSide = diff < 0 ? nd.right : nd.left;
        Search(nearSide, p, best, bestIndex);
        // A margin over the plane distance keeps rounding in Dist3D from
        // pruning a point at exactly the best distance (ties matter).
        const float plane = std::fabs(diff);
        if (plane * (1.0f - 1e-5f) > *best) return;
        node = farSide;
    }
}

int tNearestPoints::Nearest(const tPOINT& p) const {
    float best = MAXFLOAT;
    int index = -1;
    Search(root_, p, &best, &index);
    return index;
}

int NearestPointLinear(const tPOINT* points, int count, const tPOINT& p) {
    if (!points || count <= 0) return -1;
    float best = MAXFLOAT;
    int index = 0;
    for (int i = 0; i < count; ++i) {
        const float d = Dist3D(p, points[i]);
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}
