// Reads a BIN mesh file into its records.  The header's vertex count, every
// block's body, the normals' and frames' counts and every polygon's corner
// count (3 or 4) are checked against the bytes; a corner naming a vertex
// the file lacks, a normal count that differs from the vertex count or an
// unknown tag refuse the file.  The blocks end at tag 0 or at the file's end.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "rawmesh/bin.h"

namespace binmesh {

struct ReadResult {
    enum Status { ok, notBin, normalCount, unknownBlock, damaged };
    Status status = damaged;
    std::string error;
    size_t position = 0;  // unknownBlock: the offset of its tag
    File file;
};

ReadResult ReadBinFile(std::span<const uint8_t> bytes);

}  // namespace binmesh
