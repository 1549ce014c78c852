// Builders of hand-made LightWave objects: big-endian numbers, IDs, padded
// strings, chunks and the form around them.
#pragma once
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>

#include "support/filter_harness.h"

namespace lwotest {

using qltest::Bytes;
using qltest::Cat;

inline Bytes B16(uint16_t v) { return {uint8_t(v >> 8), uint8_t(v)}; }
inline Bytes B32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
inline Bytes BF(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return B32(bits);
}
inline Bytes Id(const char* id) { return Bytes(id, id + 4); }
// A string with its NUL, padded to an even length.
inline Bytes Str(const std::string& s) {
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    if (b.size() & 1) b.push_back(0);
    return b;
}
inline Bytes Chunk(const char* id, const Bytes& body) {
    Bytes out = Cat({Id(id), B32(uint32_t(body.size())), body});
    if (body.size() & 1) out.push_back(0);
    return out;
}
inline Bytes Form(const char* type, const Bytes& chunks) {
    return Cat({Id("FORM"), B32(uint32_t(chunks.size() + 4)), Id(type), chunks});
}

inline Bytes Points(std::initializer_list<std::array<float, 3>> points) {
    Bytes out;
    for (const auto& p : points) out = Cat({out, BF(p[0]), BF(p[1]), BF(p[2])});
    return out;
}

// LWO2 polygons: a count word, then 2-byte indices (or 4 bytes FF xx xx xx).
inline Bytes Polygon2(std::initializer_list<uint16_t> corners, bool wideLast = false) {
    Bytes out = B16(uint16_t(corners.size()));
    size_t i = 0;
    for (uint16_t c : corners) {
        const bool wide = wideLast && ++i == corners.size();
        out = Cat({out, wide ? B32(0xFF000000u | c) : B16(c)});
    }
    return out;
}

}  // namespace lwotest
