#include "dravel/grid.h"

#include <cmath>

namespace {

// From far below the smallest float scale times a small unit factor to far
// above the largest: the search is bounded.
constexpr int kFirstExponent = -80;
constexpr int kLastExponent = 80;
constexpr double kMinPixels = 5.0;

}  // namespace

double GridStepForScale(double pixelsPerUnit) {
    if (!std::isfinite(pixelsPerUnit) || !(pixelsPerUnit > 0.0)) return 0.0;
    double step = 0.0;
    for (int n = kFirstExponent; n <= kLastExponent; ++n) {
        step = std::pow(10.0, n) * pixelsPerUnit;
        if (step >= kMinPixels) break;
    }
    return step;
}
