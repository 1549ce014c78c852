// The size limit of a built object: every count is computed with overflow
// checks, and a request past the limit is refused with a message before
// anything is allocated.
#pragma once
#include <cstdint>

namespace shapeforge {

// At most this many vertices, and this many faces, in one built object.
constexpr int64_t kMaxSurfaceElements = 4000000;
extern const char* const kSurfaceTooBigText;

// a * b + c, false on overflow or a negative operand.
bool CheckedMulAdd(int64_t a, int64_t b, int64_t c, int64_t* out);
// True when both counts are within the limit.
bool SurfaceSizeAllowed(int64_t vertices, int64_t faces);
// The same; a refusal shows kSurfaceTooBigText.
bool CheckSurfaceSize(int64_t vertices, int64_t faces);

}  // namespace shapeforge
