// The Screamer 4x4 side file reader of offroader.qlf under the reader fuzz
// driver: the input holds the six side files one after the other, each
// behind its length (16 bits, little-endian; a length past the input's end
// takes what is left), read in their order as the import reads them.
#include <algorithm>
#include <optional>

#include "offroader/sc4_reader.h"
#include "reader_fuzz.h"

namespace {

std::optional<sc4::Model> Read(std::span<const uint8_t> bytes) {
    sc4::Model model;
    for (int i = 0; i < sc4::kSideFileCount; ++i) {
        size_t length = 0;
        if (bytes.size() >= 2) length = size_t(bytes[0] | bytes[1] << 8);
        bytes = bytes.subspan(std::min<size_t>(2, bytes.size()));
        const std::span<const uint8_t> part = bytes.first(std::min(length, bytes.size()));
        bytes = bytes.subspan(part.size());
        if (sc4::ReadSideFile(sc4::SideFile(i), part, model)) return std::nullopt;
    }
    if (sc4::CheckModel(model)) return std::nullopt;
    return model;
}

}  // namespace

QL_READER_FUZZ(Read)
