// The city layout reader of citylayout.qlf under the reader fuzz driver.
#include <optional>

#include "citylayout/city_psd.h"
#include "reader_fuzz.h"

namespace {

std::optional<citypsd::CityFile> Read(std::span<const uint8_t> bytes) {
    citypsd::ReadResult r = citypsd::ReadCityFile(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

}  // namespace

QL_READER_FUZZ(Read)
