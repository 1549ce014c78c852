// Reads a 3D Studio file into plain records.  Every chunk is bounded by its
// parent.  Inside an object or a material entry, a length below the header
// size, a chunk running past its parent, a count that does not fit its chunk
// or a face corner beyond the vertex list leave that entry out (it is listed
// in the file's `skipped`) and the read goes on after it; so does a chunk of
// another id that holds a name and a triangle mesh (an object whose id is
// damaged).  An object whose mesh has vertices but no faces is listed in
// `faceless`.  The same damage in the chain
// of main and editor chunks themselves (a cut file) ends the read with an
// error, and nothing of the file is kept then.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "chunkmesh/chunk3ds.h"
#include "filtercommon/read_result.h"

namespace chunk3ds {

// The kinds of answer: bytes that are no 3D Studio file (no main or editor
// chunk first), and a read stopped at a version question answered no (ok
// stays true).
enum class ReadKind { plain, notChunkFile, stoppedAtVersion };

// `notes` are the messages about parts skipped, in the order met.
using ReadResult = filterkit::ReadResult<File, ReadKind>;

// Asked for a main chunk whose version is below 3: true goes on reading.
using VersionQuestion = std::function<bool(int version)>;

ReadResult ReadChunkFile(std::span<const uint8_t> bytes, const VersionQuestion& askOldVersion);

}  // namespace chunk3ds
