// Writes plain records as an Ultimate Ride chunk file: "GWFB", the kind word,
// then the top level's chunks (inside one "MHIE" when the file says so).  In
// a node the steps become their chunks in order; a fragment mark opens a
// "GFRG" that holds the steps up to the next mark, child or the node's end
// and closes with "GLMP" 256; a material block sits in a "MATR"; a child
// node without steps holds a "GLMP" alone (a chunk of size 0 is skipped on
// reading).  Each payload size is filled in once the payload is written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "coaster/ride_chunks.h"

namespace ridefile {

// False with `error` when a list has more than MAX_COUNT entries, a material
// more than MAX_TEXTURE_NAMES textures or a name longer than
// MAX_TEXTURE_NAME_CHARS, or the nodes nest deeper than the reader takes.
bool WriteRideFile(const File& file, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace ridefile
