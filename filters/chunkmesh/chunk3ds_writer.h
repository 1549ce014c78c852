// Writes plain records as a 3D Studio file: main chunk, version 3, editor
// data with mesh version 3, the material entries, then the named objects.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "chunkmesh/chunk3ds.h"

namespace chunk3ds {

// Counts of the format are u16.
constexpr size_t MAX_COUNT = 0xFFFF;

// The file's bytes; false with `error` set when a mesh has more than
// MAX_COUNT vertices or faces, or a name does not fit its chunk.
bool WriteChunkFile(const File& file, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace chunk3ds
