// Writes .geo records as the game's text: the header with the written
// file's path and the tables' counts, then materials, textures, vertices,
// facets and groups, and "## EOF".  Numbers in the C locale; the text has
// CRLF line ends (the form the game's tools write).
#pragma once
#include <string>

#include "midtown/geo.h"

namespace geo {

// The whole file.  The header counts are those of the tables (the header
// record is not used); `path` goes on the first line, cut at a line break.
// Every texture is written with "color swrap twrap".
std::string WriteGeoText(const GeoFile& file, const std::string& path);

}  // namespace geo
