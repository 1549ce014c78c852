// The .scx scene reader of boxcanyon.qlf under the reader fuzz driver; the
// same bytes also go through the texture list parser.
#include <optional>

#include "boxcanyon/scx_reader.h"
#include "reader_fuzz.h"

namespace {

std::optional<scx::File> Read(std::span<const uint8_t> bytes) {
    (void)scx::ParseTextureList(bytes);
    scx::ReadResult r = scx::ReadScx(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

}  // namespace

QL_READER_FUZZ(Read)
