// Reads an .scx file into its records, and the ".tex" texture list.  Every
// count and size is checked against the bytes, every face index against
// its mesh's vertices; a mesh with no vertices reads as empty (its vertex
// size is never divided by zero).  Any fault refuses the whole file.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "boxcanyon/scx.h"
#include "filtercommon/read_result.h"

namespace scx {

constexpr size_t kMaxTextureNames = 256;
constexpr size_t kMaxTextureNameLength = 255;

using ReadResult = filterkit::ReadResult<File>;  // a refusal has a headline (`what`) and its cause

ReadResult ReadScx(std::span<const uint8_t> bytes);

// Line i of the text (LF or CRLF ends) is texture i; at most 256 lines of at
// most 255 characters each (longer lines are cut).
std::vector<std::string> ParseTextureList(std::span<const uint8_t> text);

}  // namespace scx
