// Writes a .c3d image (uncompressed) from its records, in the file's order:
// header, parts, meshes, faces, vertices, vertex words, neighbour records,
// the gap block, texture records and texture names.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rallytwo/c3d.h"

namespace c3d {

// False with `error` when a count does not fit its header field (parts,
// meshes and textures are u16) or the names do not match the textures.
bool WriteImage(const Model& model, std::vector<uint8_t>& image, std::string& error);

}  // namespace c3d
