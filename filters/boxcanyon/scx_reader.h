// Reads an .scx file into its records, and the ".tex" texture list.  Every
// count and size is checked against the bytes, every face index against
// its mesh's vertices; a mesh with no vertices reads as empty (its vertex
// size is never divided by zero).  A fault ends the read: the version-3
// meshes or version-4 chunks read whole before it are kept and the file
// names the fault (`stopped`); with nothing read before it the file is
// refused.
//
// A version-3 material record of S bytes (counted from its size word) holds
// the texture numbers at +44 and +50 when S is at least 56 and the material
// name at +104 when S is above 104 (the bytes of the 32 that S holds); its
// vertices are 44 bytes when S is 56, 64 when S is above 56 up to 136, and
// 44 again when S is larger.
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
