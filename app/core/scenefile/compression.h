// zlib compression of a scene file's payload.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace qlm {

// compress2 at level 9.  True when the compressed form is smaller than the
// payload (it is then in `out`); false when compression failed or gained
// nothing.
bool CompressPayload(std::span<const uint8_t> payload, std::vector<uint8_t>& out);

enum class tInflateResult { ok, corrupted, lengthMismatch };

// uncompress into exactly `length` bytes: corrupted when the stream does not
// inflate, lengthMismatch when it inflates to another length.
tInflateResult InflatePayload(std::span<const uint8_t> stored, uint64_t length, std::vector<uint8_t>& out);

}  // namespace qlm
