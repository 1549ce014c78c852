// Reads a ".gp4" file into its records.  Every tag's body is checked against
// the bytes left and every count before it sizes a list; a file cut short, a
// count larger than its bytes, a quoted text without its closing quote, or a
// reference outside its list (a triangle's vertex, an index record's
// triangles or texture, a group's object or index record) refuses the whole
// file.  A list or record that meets a tag that is not its own is closed
// there, and the tag is read again by what encloses it; a section tag the
// format does not know ends the reading, as does the last announced mesh
// block.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "pitwall/gp4.h"

namespace gp4 {

// The kinds of answer: a refusal of bytes that do not start with one of the
// three version tags, and a file read whose stream ended (at a tag the format
// does not know) before all the mesh blocks its header announces.
enum class ReadKind { plain, badVersion, blocksMissing };

using ReadResult = filterkit::ReadResult<File, ReadKind>;

ReadResult ReadGp4File(std::span<const uint8_t> bytes);

}  // namespace gp4
