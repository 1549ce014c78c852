// The RefPack decoder of unleashed.qlf under the reader fuzz driver.
#include <optional>
#include <vector>

#include "reader_fuzz.h"
#include "unleashed/refpack.h"

namespace {

std::optional<std::vector<uint8_t>> Read(std::span<const uint8_t> bytes) {
    refpack::UnpackResult r = refpack::Unpack(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.bytes);
}

}  // namespace

QL_READER_FUZZ(Read)
