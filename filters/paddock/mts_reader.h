// Reads an .mts file of one generation into plain records.  Every count,
// offset and index is checked against the bytes: a record list that does not
// fit, part data outside the file (or together larger than it), a part
// without its material or an index beyond its part's vertices refuse the
// whole file with a reason.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "paddock/mts.h"

namespace mts {

struct ReadResult {
    bool ok = false;
    // The file is of the other generation (or, for 4.10, has no 4.10 tag).
    bool wrongGeneration = false;
    std::string error;
    Model model;
};

ReadResult ReadModel(std::span<const uint8_t> bytes, Generation g);

}  // namespace mts
