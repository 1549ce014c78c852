#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "racersim/dof.h"

namespace dof {

using ReadResult = filterkit::ReadResult<File>;

// Reads a whole file.  Chunks are scanned in order; unknown ones are skipped
// by their size.  Refused: a "DOF1" size other than the file length - 8, a
// chunk or payload running past its end, bytes after "EDOF" or none, a vertex
// index outside its block, a block's material outside the list.  Normals and
// texture coordinates whose count is not the vertex count are dropped.
ReadResult ReadFile(std::span<const uint8_t> bytes);

}  // namespace dof
