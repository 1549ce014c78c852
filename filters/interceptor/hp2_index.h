// The text index of a Hot Pursuit 2 model (.hp2): one line per mesh with
// five whitespace-separated fields, the name and four hexadecimal numbers
// (offset in the geometry file, index count, vertex count, face count).
// Reading stops at the first line that does not give all five fields.  The
// name is kept to the first 63 characters; a number must be hexadecimal
// digits (an optional "0x" before them) that fit 32 bits.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hp2 {

constexpr size_t kNameSize = 64;  // with its terminator

struct IndexLine {
    std::string name;
    uint32_t offset = 0;
    uint32_t indices = 0;
    uint32_t vertices = 0;
    uint32_t faces = 0;
};

std::vector<IndexLine> ReadIndex(std::string_view text);

}  // namespace hp2
