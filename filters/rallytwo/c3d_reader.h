// Reads the uncompressed image of a .c3d model.  Every count, offset and
// index is checked against the image: a record range outside its section, a
// part name outside the table, a parent link that is no part record, a face
// corner outside its mesh or a texture index outside the texture records
// refuses the whole image with a reason.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "rallytwo/c3d.h"

namespace c3d {

using ReadResult = filterkit::ReadResult<Model>;

ReadResult ReadImage(std::span<const uint8_t> image);

}  // namespace c3d
