// Reads an Ultimate Ride chunk file into plain records.  Every chunk is
// bounded by its container (the whole file for the top level): a chunk
// header cut off, a payload running past its container, a count or a
// texture name that does not fit its chunk, a matrix shorter than 64 bytes,
// more than four texture names or nesting deeper than MAX_DEPTH refuse the
// file, and nothing of it is kept.  A chunk whose size is the writer's
// placeholder (0xFFFFFFFF) ends the reading of its level only: the
// enclosing level goes on after its own chunk, and the file is still read.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "coaster/ride_chunks.h"

namespace ridefile {

struct ReadResult {
    enum Status { ok, notRideFile, damaged };
    Status status = damaged;
    std::string error;  // why, for damaged
    // Levels whose reading ended at a placeholder size, in file order.
    int brokenLevels = 0;
    File file;
};

ReadResult ReadRideFile(std::span<const uint8_t> bytes);

}  // namespace ridefile
