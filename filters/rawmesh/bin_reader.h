// Reads a BIN mesh file into its records.  The header's vertex count, every
// block's body, the normals' and frames' counts and every polygon's corner
// count (3 or 4) are checked against the bytes; a corner naming a vertex
// the file lacks, a normal count that differs from the vertex count or an
// unknown tag refuse the file.  The blocks end at tag 0 or at the file's end;
// a tag 0 before any polygon with bytes other than zeros after it is a tag
// gone wrong, and refuses the file too.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "rawmesh/bin.h"

namespace binmesh {

// The kinds of refusal: bytes cut short or out of bounds (the plain case),
// no BIN magic, a normal count that differs from the vertex count, a tag the
// format does not know.  `error` says why in the words the user is shown.
enum class ReadKind { damaged, notBin, normalCount, unknownBlock };

using ReadResult = filterkit::ReadResult<File, ReadKind>;

ReadResult ReadBinFile(std::span<const uint8_t> bytes);

}  // namespace binmesh
