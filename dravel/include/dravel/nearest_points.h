// Nearest-point search over a fixed array of points: a k-d tree that answers
// exactly what the linear scan answers (the first point of the smallest
// Dist3D), in logarithmic time on average.
#pragma once
#include <vector>

#include "dravel/math.h"

class QL_API tNearestPoints {
public:
    // Copies the points; indices in answers are positions in this array.
    tNearestPoints(const tPOINT* points, int count);
    int Count() const { return static_cast<int>(points_.size()); }
    // The index of the first point (lowest index) of the smallest Dist3D from
    // p; -1 when there are no points.
    int Nearest(const tPOINT& p) const;

private:
    struct Node {
        int point = -1;  // index into points_
        int axis = 0;
        int left = -1, right = -1;
    };
    int Build(std::vector<int>& order, int lo, int hi, int depth);
    void Search(int node, const tPOINT& p, float* best, int* bestIndex) const;

    std::vector<tPOINT> points_;
    std::vector<Node> nodes_;
    int root_ = -1;
};

// The same answer by the linear scan.
QL_API int NearestPointLinear(const tPOINT* points, int count, const tPOINT& p);
