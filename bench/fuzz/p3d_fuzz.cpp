// The .p3d model reader of tocathree.qlf under the reader fuzz driver.
#include <optional>

#include "reader_fuzz.h"
#include "tocathree/p3d_reader.h"

namespace {

std::optional<p3d::File> Read(std::span<const uint8_t> bytes) {
    p3d::ReadResult r = p3d::ReadP3d(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

}  // namespace

QL_READER_FUZZ(Read)
