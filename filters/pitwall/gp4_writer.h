// Writes ".gp4" records in the stream grammar the reader reads: version tag,
// comment, (version 7) the reserved word, the block count and 19, sections
// 23, 59, 52, 1 and 2, then the mesh blocks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pitwall/gp4.h"

namespace gp4 {

// False with `error` when the version is not 4, 5 or 7, or a name holds a
// double quote or is longer than kMaxQuotedText.
bool WriteGp4File(const File& file, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace gp4
