// Reads an .mts file of one generation into plain records.  Every count,
// offset and index is checked against the bytes: a record list that does not
// fit, part data outside the file (or together larger than it), a part
// without its material or an index beyond its part's vertices refuse the
// whole file with a reason.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "paddock/mts.h"

namespace mts {

// The kinds of answer: a refusal of a file of the other generation (or, for
// 4.10, of one without the 4.10 tag).
enum class ReadKind { plain, wrongGeneration };

using ReadResult = filterkit::ReadResult<Model, ReadKind>;

ReadResult ReadModel(std::span<const uint8_t> bytes, Generation g);

}  // namespace mts
