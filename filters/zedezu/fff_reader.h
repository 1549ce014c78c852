// Reads an FFF mesh.  Every chunk must lie inside the file (containers
// included) and every count inside its chunk; corner entries must name an
// existing position, normal and texture coordinate, and triangles an
// existing corner entry.  A file that breaks one of these is refused whole.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "zedezu/fff.h"

namespace fff {

struct ReadResult {
    bool ok = false;
    std::string error;
    Mesh mesh;
};

ReadResult ReadMesh(std::span<const uint8_t> bytes);

}  // namespace fff
