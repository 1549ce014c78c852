// The collision file reader of liberty.qlf under the reader fuzz driver.
#include <optional>

#include "liberty/colfile.h"
#include "reader_fuzz.h"

namespace {

std::optional<colfile::ReadResult> Read(std::span<const uint8_t> bytes) {
    colfile::ReadResult r = colfile::ReadCollisionFile(bytes);
    if (!r.ok) return std::nullopt;
    return r;
}

}  // namespace

QL_READER_FUZZ(Read)
