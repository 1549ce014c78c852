// Reads a .p3d file into its records.  Every offset is checked against the
// file before it is followed, the node tree is walked without recursion with
// a set of the nodes met (a node met twice is a loop) and a limit on how
// deep children nest, and every strip index is checked against its mesh's
// vertices.  Any fault refuses the whole file.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "tocathree/p3d.h"

namespace p3d {

// Children nested deeper than this refuse the file.
constexpr int kMaxNodeDepth = 256;

// The kinds of answer: a refusal of bytes that are no CP3D file at all.
enum class ReadKind { plain, badSignature };

// A refusal has a headline (`what`) and its cause.
using ReadResult = filterkit::ReadResult<File, ReadKind>;

ReadResult ReadP3d(std::span<const uint8_t> bytes);

}  // namespace p3d
