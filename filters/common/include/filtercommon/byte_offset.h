// Where a reader over a part of a file stands, in bytes from the start of
// the whole file: the offset a reader's messages name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "dravel/bytes.h"

namespace filterkit {

// `in` reads a part of `file` (a sub-reader of one over it); a reader with
// no bytes stands at 0.
inline size_t OffsetIn(std::span<const uint8_t> file, const ByteReader& in) {
    return in.Data() ? size_t(in.Data() - file.data()) + in.Position() : 0;
}

}  // namespace filterkit
