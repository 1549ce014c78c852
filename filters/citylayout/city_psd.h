// Midtown Madness 2 city layout files (.psd, magic "SDL0"), little-endian:
//   magic (4 bytes, not tested), u32 not used, u32 vertex count V,
//   V x (x, y, z) floats,
//   u32 K, K u32 words (not used),
//   u32 M, M - 1 names: u8 length L, L characters,
//   u32 P, u32 not used,
//   P - 1 polygons: u32 corners n, u32 extras m, n x (u16 vertex, u16 not
//   used), m x u16 (not used),
//   u32 trailer (not used).
// A count of 0 for M or P means no names or polygons.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "filtercommon/read_result.h"

namespace citypsd {

struct CityFile {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::string> materials;
    std::vector<std::vector<int>> polygons;  // vertex indices, each below vertices.size()
};

using ReadResult = filterkit::ReadResult<CityFile>;

ReadResult ReadCityFile(std::span<const uint8_t> bytes);

}  // namespace citypsd
