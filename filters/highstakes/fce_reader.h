// Reads a car file into records.  The version word must be one of the two
// games'; the dummy and part counts must lie within the header's slots;
// every table the header names must lie inside the file; each part's vertex
// and triangle ranges must lie inside the file's totals; every triangle
// corner must name a vertex of its own part.  Anything else refuses the
// whole file with a reason, and nothing of it is kept.  The colours are
// copied, never read: of their count word the low byte is kept as it stands.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "highstakes/fce.h"

namespace fce {

// The kinds of answer: a refusal of bytes that are no car file of either game.
enum class ReadKind { plain, wrongVersion };

using ReadResult = filterkit::ReadResult<Car, ReadKind>;

ReadResult ReadCarFile(std::span<const uint8_t> bytes);

}  // namespace fce
