// Reads a 3D Studio file into plain records.  Every chunk is bounded by its
// parent.  Inside an object or a material entry, a length below the header
// size, a chunk running past its parent, a count that does not fit its chunk
// or a face corner beyond the vertex list leave that entry out (it is listed
// in `skipped`) and the read goes on after it.  The same damage in the chain
// of main and editor chunks themselves (a cut file) ends the read with an
// error, and nothing of the file is kept then.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "chunkmesh/chunk3ds.h"

namespace chunk3ds {

struct ReadResult {
    bool ok = false;
    // The bytes are no 3D Studio file (no main or editor chunk first).
    bool notChunkFile = false;
    // The read stopped at a version question answered no (ok stays true).
    bool stoppedAtVersion = false;
    std::string error;
    // Messages about parts skipped, in the order met.
    std::vector<std::string> notes;
    // Damaged objects and material entries left out, with why, in file order.
    std::vector<std::string> skipped;
    File file;
};

// Asked for a main chunk whose version is below 3: true goes on reading.
using VersionQuestion = std::function<bool(int version)>;

ReadResult ReadChunkFile(std::span<const uint8_t> bytes, const VersionQuestion& askOldVersion);

}  // namespace chunk3ds
