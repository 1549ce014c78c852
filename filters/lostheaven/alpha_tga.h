// The merged texture of a material with a separate alpha bitmap: a 32-bit
// Truevision TGA whose colour comes from the diffuse bitmap and whose alpha
// is the blue channel of the alpha bitmap.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fennick/textureset.h"

namespace lostheaven {

// The TGA's bytes: 18-byte header (image type 2, 32 bits, descriptor 8),
// then the rows bottom first as blue, green, red, alpha.  False when the two
// images differ in size or are empty.
bool MergeAlphaTga(const tTextureImage& diffuse, const tTextureImage& alpha, std::vector<uint8_t>& bytes);

// Builds `target` from the two bitmap files.  A target that exists already
// is kept as it is (true).  The file is written whole or not at all: when a
// bitmap cannot be read or the sizes differ nothing is left behind (false).
bool BuildAlphaTga(const std::string& diffusePath, const std::string& alphaPath, const std::string& target);

}  // namespace lostheaven
