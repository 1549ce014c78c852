/*
 * Computes element counts with overflow checks and holds them against one shared limit.
 */
#include "shapeforge/logic/surface_size.h"

#include "shapeforge/logic/tool_common.h"

namespace shapeforge {

const char* const kSurfaceTooBigText =
    "The surface is too big to be built.\nAt most 4000000 vertices and 4000000 faces make one object.";

bool CheckedMulAdd(int64_t a, int64_t b, int64_t c, int64_t* out) {
    if (a < 0 || b < 0 || c < 0) return false;
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return false;
    // Use `out` only after a true result: it is not written on the earlier refusals, and holds a
    // wrapped sum when the addition overflows.
    return !__builtin_add_overflow(product, c, out);
}

bool SurfaceSizeAllowed(int64_t vertices, int64_t faces) {
    // The limit itself is allowed: 4000000 passes, 4000001 does not.
    return vertices >= 0 && faces >= 0 && vertices <= kMaxSurfaceElements && faces <= kMaxSurfaceElements;
}

bool CheckSurfaceSize(int64_t vertices, int64_t faces) {
    if (SurfaceSizeAllowed(vertices, faces)) return true;
    ShowMessage(kSurfaceTooBigText);
    return false;
}

}  // namespace shapeforge
