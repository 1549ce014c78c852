// The Gran Turismo 2 car file reader of coupe.qlf under the reader fuzz driver.
#include <optional>

#include "coupe/gt2car_reader.h"
#include "reader_fuzz.h"

namespace {

std::optional<gt2car::File> Read(std::span<const uint8_t> bytes) {
    gt2car::ReadResult r = gt2car::ReadCarFile(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

}  // namespace

QL_READER_FUZZ(Read)
