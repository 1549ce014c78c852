// Reads a RenderWare model stream into plain records.  Every chunk must lie
// inside its parent, every count must fit the bytes of its record and every
// index must name an entry of its table; any damage refuses the whole file
// with a reason, and nothing of it is kept.  A file that ends inside its
// clump keeps the objects it completed before the cut: the frame list when
// whole, the atomics read whole whose frame and geometry were read whole,
// and those geometries; one note says where the file ends and what was
// kept.  Bytes
// after the first clump (the writer's padding) are not read.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "liberty/rwstream.h"

namespace rwstream {

using ReadResult = filterkit::ReadResult<Clump>;

ReadResult ReadModelStream(std::span<const uint8_t> bytes);

}  // namespace rwstream
