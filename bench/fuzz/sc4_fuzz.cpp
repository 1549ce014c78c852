// The Screamer 4x4 side file reader of offroader.qlf under the reader fuzz
// driver: the input is cut into six equal parts, one per side file, read in
// their order as the import reads them.
#include <optional>

#include "offroader/sc4_reader.h"
#include "reader_fuzz.h"

namespace {

std::optional<sc4::Model> Read(std::span<const uint8_t> bytes) {
    sc4::Model model;
    const size_t part = bytes.size() / sc4::kSideFileCount;
    for (int i = 0; i < sc4::kSideFileCount; ++i)
        if (sc4::ReadSideFile(sc4::SideFile(i), bytes.subspan(size_t(i) * part, part), model)) return std::nullopt;
    if (sc4::CheckModel(model)) return std::nullopt;
    return model;
}

}  // namespace

QL_READER_FUZZ(Read)
