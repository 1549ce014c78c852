// The Ultimate Ride reader of coaster.qlf under the reader fuzz driver: a
// file is taken when it reads and its model builds.
#include <optional>
#include <string>

#include "coaster/ride_model.h"
#include "coaster/ride_reader.h"
#include "coaster/ride_writer.h"
#include "reader_fuzz.h"

namespace {

std::optional<ridefile::File> Read(std::span<const uint8_t> bytes) {
    ridefile::ReadResult r = ridefile::ReadRideFile(bytes);
    ridefile::Model model;
    std::string error;
    if (!r.ok || !ridefile::BuildRideModel(r.file, model, error)) return std::nullopt;
    return std::move(r.file);
}

bool Write(const ridefile::File& file, std::vector<uint8_t>& bytes) {
    std::string error;
    return ridefile::WriteRideFile(file, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
