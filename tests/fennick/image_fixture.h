// Windows bitmaps and Targa files of the image decoder tests, built in code
// from the formats' layouts.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>
#include "fennick/imagefile.h"
#include "support/bmp_writer.h"

namespace imagefixture {

using qltest::BmpLayout;
using qltest::PutU16;

// A picture of opaque colours; `coarse` keeps every channel at 0 or 255,
// which 16-bit pixels hold exactly.
inline std::vector<uint32_t> Picture(int width, int height, bool coarse) {
    std::vector<uint32_t> argb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t r = coarse ? ((x & 1) ? 0xFF : 0) : uint32_t(40 * x + 7);
            const uint32_t g = coarse ? ((y & 1) ? 0xFF : 0) : uint32_t(60 * y + 11);
            const uint32_t b = coarse ? (((x + y) % 3 == 0) ? 0xFF : 0) : uint32_t(13 * (x + y));
            argb.push_back(0xFF000000 | r << 16 | g << 8 | b);
        }
    return argb;
}

inline BmpLayout Palettised(int bits, bool topDown) {
    BmpLayout b;
    b.width = 5;
    b.height = 3;
    b.bits = bits;
    b.topDown = topDown;
    const int colours = 1 << bits;
    for (int i = 0; i < colours && i < 16; ++i) b.palette.push_back(uint32_t(i * 0x0F1E2D + 0x102030) & 0xFFFFFF);
    for (int i = 0; i < b.width * b.height; ++i) b.indices.push_back(uint8_t((i * 7 + 3) % int(b.palette.size())));
    return b;
}

inline BmpLayout Direct(int bits, bool topDown) {
    BmpLayout b;
    b.width = 5;
    b.height = 3;
    b.bits = bits;
    b.topDown = topDown;
    b.argb = Picture(b.width, b.height, bits == 16);
    if (bits == 32)
        for (size_t i = 0; i < b.argb.size(); ++i) b.argb[i] = (b.argb[i] & 0xFFFFFF) | uint32_t(i * 17 + 1) << 24;
    return b;
}

// An 18-byte Targa header, an image ID, an optional colour map, then `data`.
struct TgaLayout {
    uint8_t type = 2;
    uint16_t width = 3;
    uint16_t height = 2;
    uint8_t depth = 24;
    uint8_t descriptor = 0;
    std::vector<uint8_t> id;
    uint16_t mapFirst = 0;
    uint8_t mapDepth = 0;
    std::vector<uint8_t> map;  // entries as stored
    uint16_t mapLength = 0;
    std::vector<uint8_t> data;
};

inline std::vector<uint8_t> WriteTga(const TgaLayout& t) {
    std::vector<uint8_t> out;
    out.push_back(uint8_t(t.id.size()));
    out.push_back(t.mapLength ? 1 : 0);
    out.push_back(t.type);
    PutU16(out, t.mapFirst);
    PutU16(out, t.mapLength);
    out.push_back(t.mapDepth);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, t.width);
    PutU16(out, t.height);
    out.push_back(t.depth);
    out.push_back(t.descriptor);
    out.insert(out.end(), t.id.begin(), t.id.end());
    out.insert(out.end(), t.map.begin(), t.map.end());
    out.insert(out.end(), t.data.begin(), t.data.end());
    return out;
}

// The 3 x 2 picture the Targa cases store, as RGBA words from the top.
inline const std::vector<DWORD> kTgaPicture = {0xFF0000FF, 0x00FF0080, 0x0000FF40,  // top row
                                               0x102030FF, 0xFFFFFFFF, 0x000000C0};

// Stored pixel bytes (blue, green, red [, alpha]) in file order: bottom row
// first unless the descriptor puts the origin at the top.
inline std::vector<uint8_t> TgaPixels(bool top, bool alpha) {
    std::vector<uint8_t> out;
    for (int i = 0; i < 2; ++i) {
        const int row = top ? i : 1 - i;
        for (int x = 0; x < 3; ++x) {
            const DWORD p = kTgaPicture[size_t(row * 3 + x)];
            out.insert(out.end(), {uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)});
            if (alpha) out.push_back(uint8_t(p));
        }
    }
    return out;
}

// Run-length packets: each pixel as a raw packet of one, except a run of
// two where two equal pixels follow each other.
inline std::vector<uint8_t> RunLength(const std::vector<uint8_t>& pixels, size_t size) {
    std::vector<uint8_t> out;
    const size_t count = pixels.size() / size;
    for (size_t i = 0; i < count;) {
        const bool same = i + 1 < count && std::equal(pixels.begin() + std::ptrdiff_t(i * size),
                                                      pixels.begin() + std::ptrdiff_t((i + 1) * size),
                                                      pixels.begin() + std::ptrdiff_t((i + 1) * size));
        out.push_back(same ? 0x81 : 0x00);
        const auto first = pixels.begin() + std::ptrdiff_t(i * size);
        out.insert(out.end(), first, first + std::ptrdiff_t(size));
        i += same ? 2 : 1;
    }
    return out;
}

}  // namespace imagefixture
