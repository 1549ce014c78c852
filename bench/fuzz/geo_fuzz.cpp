// The GEO reader of midtown.qlf under the reader fuzz driver, with its writer.
#include <string>

#include "midtown/geo_reader.h"
#include "midtown/geo_writer.h"
#include "reader_fuzz.h"

namespace {

bool Write(const geo::GeoFile& file, std::vector<uint8_t>& bytes) {
    const std::string text = geo::WriteGeoText(file, "C:\\fuzz\\model.geo");
    bytes.assign(text.begin(), text.end());
    return true;
}

}  // namespace

QL_READER_FUZZ(geo::ReadGeoFile, Write)
