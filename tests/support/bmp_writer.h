// Windows bitmap files written field by field from the format's layout, for
// decoder tests and fixture resources: a 14-byte file header ("BM", file
// size, two reserved words, pixel data offset), a 40-byte BITMAPINFOHEADER
// (optionally followed by three bit-field masks), the palette (blue, green,
// red, 0), then the rows, each padded to a multiple of 4 bytes, bottom row
// first unless the height is stored negative.
#pragma once
#include <cstdint>
#include <vector>

namespace qltest {

struct BmpLayout {
    int width = 0;
    int height = 0;
    int bits = 24;
    bool topDown = false;
    // bits <= 8: the palette (0xRRGGBB) and one index per pixel, rows from the top.
    std::vector<uint32_t> palette;
    std::vector<uint8_t> indices;
    // bits 16, 24, 32: one 0xAARRGGBB word per pixel, rows from the top
    // (16 bits keep the top five bits of each colour).
    std::vector<uint32_t> argb;
    // 16 or 32 bits with masks: compression 3 and these masks after the header.
    bool bitFields = false;
    uint32_t masks[3] = {};
};

inline void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

inline std::vector<uint8_t> WriteBmp(const BmpLayout& b) {
    const uint32_t stride = (uint32_t(b.width) * uint32_t(b.bits) + 31) / 32 * 4;
    const uint32_t masksSize = b.bitFields ? 12 : 0;
    const uint32_t paletteSize = uint32_t(b.palette.size()) * 4;
    const uint32_t offset = 14 + 40 + masksSize + paletteSize;
    const uint32_t imageSize = stride * uint32_t(b.height);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutU32(out, offset + imageSize);
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    PutU32(out, uint32_t(b.width));
    PutU32(out, uint32_t(b.topDown ? -b.height : b.height));
    PutU16(out, 1);
    PutU16(out, uint32_t(b.bits));
    PutU32(out, b.bitFields ? 3 : 0);
    PutU32(out, imageSize);
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, uint32_t(b.palette.size()));
    PutU32(out, 0);
    if (b.bitFields)
        for (uint32_t m : b.masks) PutU32(out, m);
    for (uint32_t c : b.palette) PutU32(out, c & 0xFFFFFF);
    for (int i = 0; i < b.height; ++i) {
        const int y = b.topDown ? i : b.height - 1 - i;
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < b.width; ++x) {
            const size_t n = size_t(y) * size_t(b.width) + size_t(x);
            if (b.bits <= 8) {
                const int perByte = 8 / b.bits;
                const int shift = 8 - b.bits * (x % perByte + 1);
                row[size_t(x / perByte)] |= uint8_t(b.indices[n] << shift);
                continue;
            }
            const uint32_t c = b.argb[n];
            const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, bl = c & 0xFF, a = c >> 24;
            uint8_t* p = row.data() + size_t(x) * size_t(b.bits / 8);
            if (b.bits == 16) {
                const uint32_t v = b.bitFields ? ((r >> 3) << 11 | (g >> 2) << 5 | (bl >> 3))
                                               : ((r >> 3) << 10 | (g >> 3) << 5 | (bl >> 3));
                p[0] = uint8_t(v);
                p[1] = uint8_t(v >> 8);
            } else {
                p[0] = uint8_t(bl);
                p[1] = uint8_t(g);
                p[2] = uint8_t(r);
                if (b.bits == 32) p[3] = uint8_t(a);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace qltest
