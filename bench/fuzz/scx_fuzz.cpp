// The .scx scene reader of boxcanyon.qlf under the reader fuzz driver; the
// same bytes also go through the texture list parser.
#include "boxcanyon/scx_reader.h"
#include "reader_fuzz.h"

namespace {

scx::ReadResult Read(std::span<const uint8_t> bytes) {
    (void)scx::ParseTextureList(bytes);
    return scx::ReadScx(bytes);
}

}  // namespace

QL_READER_FUZZ(Read)
