// Writes .geo records as the game's text: the header with the written
// file's path and the tables' counts, then materials, textures, vertices,
// facets and groups, and "## EOF".  Numbers in the C locale; the text has
// CRLF line ends (the form the game's tools write).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dravel/big_block.h"
#include "midtown/geo.h"

namespace geo {

// The bytes of a written file, in room taken once and not cleared.
using GeoBytes = std::vector<uint8_t, BigBlockRoomAllocator<uint8_t, BlockRoom::filled>>;

// The whole file into `bytes`.  The header counts are those of the tables
// (the header record is not used); `path` goes on the first line, cut at a
// line break.  Every texture is written with "color swrap twrap".
void WriteGeoBytes(const GeoFile& file, const std::string& path, GeoBytes& bytes);

// The same bytes as a text.
std::string WriteGeoText(const GeoFile& file, const std::string& path);

}  // namespace geo
