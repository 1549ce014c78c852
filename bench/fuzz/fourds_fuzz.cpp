// The .4ds reader of lostheaven.qlf under the reader fuzz driver, with its
// writer.
#include <optional>
#include <string>

#include "lostheaven/fourds_codec.h"
#include "reader_fuzz.h"

namespace {

std::optional<fourds::File> Read(std::span<const uint8_t> bytes) {
    fourds::ReadResult r = fourds::ReadFile(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

bool Write(const fourds::File& file, std::vector<uint8_t>& bytes) {
    std::string error;
    return fourds::WriteFile(file, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
