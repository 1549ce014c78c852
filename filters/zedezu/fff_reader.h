// Reads an FFF mesh.  Every chunk but a container must lie inside the file
// (a container's size is not used) and every count inside its chunk; corner entries must name an
// existing position, normal and texture coordinate, and triangles an
// existing corner entry.  A file that breaks one of these is refused whole.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "zedezu/fff.h"

namespace fff {

using ReadResult = filterkit::ReadResult<Mesh>;

ReadResult ReadMesh(std::span<const uint8_t> bytes);

}  // namespace fff
