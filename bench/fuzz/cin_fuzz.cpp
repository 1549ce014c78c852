// The .cin companion file reader of rallytwo.qlf under the reader fuzz
// driver, with its writer.
#include <optional>
#include <string>

#include "rallytwo/cin.h"
#include "reader_fuzz.h"

namespace {

std::optional<cin::File> Read(std::span<const uint8_t> bytes) {
    cin::ReadResult r = cin::ReadImage(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

bool Write(const cin::File& file, std::vector<uint8_t>& bytes) {
    std::string error;
    return cin::WriteImage(file, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
