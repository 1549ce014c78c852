#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "racersim/dof.h"

namespace dof {

using ReadResult = filterkit::ReadResult<File>;

// Reads a whole file.  Chunks are scanned in order; unknown ones are skipped
// by their size, the others read by their own counts (the sizes of "DOF1"
// and the chunks that hold others are not read).  A file cut short (a
// skipped chunk or a payload running past its end, no "EDOF") ends the scan
// and keeps the blocks built before it, with a note; refused: bytes after
// "EDOF", a material before the list or beyond its count, no block left.  A block with a vertex index outside it or a
// material outside the list is left out, one note each.  Normals and texture coordinates whose count is not the vertex
// count are dropped.
ReadResult ReadFile(std::span<const uint8_t> bytes);

}  // namespace dof
