// Reads an Ultimate Ride chunk file into plain records.  Every chunk is
// bounded by its container (the whole file for the top level): a chunk
// header cut off, a payload running past its container, a count or a
// texture name that does not fit its chunk, a matrix shorter than 64 bytes,
// more than four texture names or nesting deeper than MAX_DEPTH refuse the
// file, and nothing of it is kept.  A chunk whose size is the writer's
// placeholder (0xFFFFFFFF) ends the reading of its level only: the
// enclosing level goes on after its own chunk, and the file is still read.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "coaster/ride_chunks.h"
#include "filtercommon/read_result.h"

namespace ridefile {

// The kinds of refusal: a damaged file (the plain case, `error` says why)
// and bytes without a ride file's signature.  A file read has a note for
// each level whose reading ended at a placeholder size, in file order.
enum class ReadKind { damaged, notRideFile };

using ReadResult = filterkit::ReadResult<File, ReadKind>;

ReadResult ReadRideFile(std::span<const uint8_t> bytes);

}  // namespace ridefile
