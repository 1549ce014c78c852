// What a scene file held that the reader did not take, for the one message
// that says so after the file is read.
#pragma once
#include <cstdint>
#include <string>

namespace qlm {

struct tLeftOut {
    uint64_t objectsBeyond = 0;         // object chunks past the count the file declares
    uint64_t emptyObjects = 0;          // object chunks that hold no bytes (they open as empty objects)
    uint64_t firstEmpty = 0;            // the number (from 1) of the first of them
    uint64_t declaredObjects = 0;       // the count the file declares
    uint64_t missingMaterialFaces = 0;  // faces naming a material the file does not hold
    int64_t highestMissing = -1;        // the highest such material (the file's numbering)
};

// Empty when nothing was left out.
std::string LeftOutMessage(const tLeftOut& left);

}  // namespace qlm
