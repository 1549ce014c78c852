// Reads an Ultimate Ride chunk file into plain records.  Every chunk is
// bounded by its container (the whole file for the top level).  A chunk
// that runs past its container is read as far as the container goes (the
// whole chunks of a container, nothing of a data chunk) and ends the walk
// of every level: the records say where the file ends (Node::cut,
// FragmentStep::cut) and File::leftOut what was not read.  Bytes after a
// level's last chunk too few for a chunk header end that level, said in
// File::leftOut.  A count or a texture name that does not fit its chunk, a
// matrix shorter than 64 bytes, more than four texture names or nesting
// deeper than MAX_DEPTH refuse the file, and nothing of it is kept.  A chunk
// whose size is the writer's placeholder (0xFFFFFFFF) ends the reading of
// its level only: the enclosing level goes on after its own chunk.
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
