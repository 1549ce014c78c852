// The city layouts citylayout.qlf's tests build by hand, shared with the fuzz seeds.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "citylayout/city_psd.h"
#include "dravel/math.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"

namespace citylayouttest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;
using qltest::U32;

inline Bytes Name(const std::string& s) {
    Bytes b(s.size() + 1, uint8_t(s.size()));
    std::copy(s.begin(), s.end(), b.begin() + 1);
    return b;
}

inline Bytes Polygon(std::initializer_list<uint16_t> corners, uint32_t extras) {
    Bytes b = Cat({U32(uint32_t(corners.size())), U32(extras)});
    for (uint16_t c : corners) b = Cat({b, U16(c), U16(0xBEEF)});
    for (uint32_t i = 0; i < extras; ++i) b = Cat({b, U16(7)});
    return b;
}

// Six vertices (a 2 x 1 block of two squares, 250 units to the metre), two
// K words, materials "road.bmp" and "kerb.bmp" (M = 3), two polygons
// (P = 3): a quad and a triangle with a repeated corner, their corners
// clockwise seen from above (x right, z down the Top view) or, `reversed`,
// the other way round.
inline Bytes City(bool reversed = false) {
    Bytes b = Cat({qltest::U8s({'S', 'D', 'L', '0'}), U32(0), U32(6)});
    const float xz[6][2] = {{0, 0}, {500, 0}, {500, 250}, {0, 250}, {750, 0}, {750, 250}};
    for (const auto& p : xz) b = Cat({b, F32(p[0]), F32(125), F32(p[1])});
    b = Cat({b, U32(2), U32(11), U32(12)});
    b = Cat({b, U32(3), Name("road.bmp"), Name("kerb.bmp")});
    if (reversed)
        b = Cat({b, U32(3), U32(0), Polygon({3, 2, 1, 0}, 2), Polygon({5, 4, 4, 1}, 0)});
    else
        b = Cat({b, U32(3), U32(0), Polygon({0, 1, 2, 3}, 2), Polygon({1, 4, 4, 5}, 0)});
    return Cat({b, U32(0)});
}

}  // namespace citylayouttest
