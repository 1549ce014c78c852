// The Ultimate Ride reader of coaster.qlf under the reader fuzz driver: a
// file is taken when it reads and its model builds.
#include <string>

#include "coaster/ride_model.h"
#include "coaster/ride_reader.h"
#include "coaster/ride_writer.h"
#include "reader_fuzz.h"

namespace {

ridefile::ReadResult Read(std::span<const uint8_t> bytes) {
    ridefile::ReadResult r = ridefile::ReadRideFile(bytes);
    ridefile::Model model;
    if (r.ok && !ridefile::BuildRideModel(r.file, model, r.error)) r.ok = false;
    return r;
}

}  // namespace

QL_READER_FUZZ(Read, ridefile::WriteRideFile)
