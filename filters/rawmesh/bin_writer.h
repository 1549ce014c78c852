// Writes BIN mesh records: magic, header, vertices, the blocks in their
// order and the closing tag 0.
#pragma once
#include <cstdint>
#include <vector>

#include "rawmesh/bin.h"

namespace binmesh {

std::vector<uint8_t> WriteBinFile(const File& file);

}  // namespace binmesh
