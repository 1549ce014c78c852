// The GEO reader of midtown.qlf under the reader fuzz driver, with its writer.
#include <optional>

#include "midtown/geo_reader.h"
#include "midtown/geo_writer.h"
#include "reader_fuzz.h"

namespace {

std::optional<geo::GeoFile> Read(std::span<const uint8_t> bytes) {
    geo::ReadResult r = geo::ReadGeoFile(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

bool Write(const geo::GeoFile& file, std::vector<uint8_t>& bytes) {
    const std::string text = geo::WriteGeoText(file, "C:\\fuzz\\model.geo");
    bytes.assign(text.begin(), text.end());
    return true;
}

}  // namespace

QL_READER_FUZZ(Read, Write)
