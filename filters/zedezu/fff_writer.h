// Writes an FFF mesh: "FFF" and "LOD " headers, "FLAG" when set, "POS",
// "NRML", "ST_S", "COLS", "RELP" when there are placements, then per run its
// "TRIS" groups of at most 100 triangles; the first group of a run carries
// "TEX", "TEXM", "BLND" and "ENV" (a run without texture only the last two).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "zedezu/fff.h"

namespace fff {

// False with `error` when an index of the mesh is outside its tables (the
// reader would refuse such a file).
bool WriteMesh(const Mesh& mesh, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace fff
