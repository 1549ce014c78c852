// Reads a package into plain records.  The magic is skipped unchecked;
// sections are read until the end of the bytes or a section that does not
// begin with "FILE".  A section whose name or body runs past the end, a
// geometry section whose primitives do not add up to its header's vertex
// and index totals or do not fill the section, an index beyond its
// primitive's vertices, a shader index beyond the shaders of the first
// paintjob and a shaders section cut short refuse the whole file.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "midtowntwo/pkg.h"

namespace pkg {

struct ReadResult {
    bool ok = false;
    std::string error;
    File file;
};

ReadResult ReadPackage(std::span<const uint8_t> bytes);

// Twelve floats; false for a file of another size.
bool ReadMtx(std::span<const uint8_t> bytes, Mtx& mtx);

}  // namespace pkg
