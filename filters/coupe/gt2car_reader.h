// Reads a Gran Turismo 2 car file into its records.  The mesh count, every
// block's count and every polygon's vertex indices are checked against the
// bytes and the mesh, and a car has at least one mesh and each mesh a
// polygon; any fault refuses the whole file.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "coupe/gt2car.h"
#include "filtercommon/read_result.h"

namespace gt2car {

using ReadResult = filterkit::ReadResult<File>;

ReadResult ReadCarFile(std::span<const uint8_t> bytes);

}  // namespace gt2car
