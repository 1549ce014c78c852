// Reads a package into plain records.  The magic is skipped unchecked;
// sections are read until the end of the bytes or a section that does not
// begin with "FILE".  Only whole sections are kept: a section whose name or
// body runs past the end ends the reading (a package cut short keeps the
// sections before it); a geometry section whose primitives do not add up to
// its header's vertex and index totals or do not fill the section, or hold
// an index beyond their vertices, and a shaders section that does not fill
// its records, are left out and the reading goes on behind them by their
// size.  Only bytes too few for the magic refuse the file.
#pragma once
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "midtowntwo/pkg.h"

namespace pkg {

// Not ok: no package at all, `error` says why.  The notes of an accepted
// package say what it lost, one line per section left out or cut short and
// per part using a shader the package does not hold; none for a whole
// package.
using ReadResult = filterkit::ReadResult<File>;

ReadResult ReadPackage(std::span<const uint8_t> bytes);

// Twelve floats; false for a file of another size.
bool ReadMtx(std::span<const uint8_t> bytes, Mtx& mtx);

}  // namespace pkg
