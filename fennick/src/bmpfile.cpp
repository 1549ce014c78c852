// Decoding Windows bitmap files.
#include <algorithm>
#include <bit>
#include <vector>

#include "dravel/bytes.h"
#include "fennick/imagefile.h"
#include "imagepixels.h"

using namespace fennick_detail;

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kLargestHeaderSize = 4096;

enum : uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitFields = 6,
};

// One colour channel of a bit-field pixel.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t top = 0;  // the largest value of the channel

    explicit Channel(uint32_t m = 0) : mask(m) {
        if (!mask) return;
        shift = std::countr_zero(mask);
        top = mask >> shift;
    }
    // The channel scaled to 0..255; `absent` when the mask is empty.
    uint32_t Take(uint32_t pixel, uint32_t absent) const {
        if (!mask) return absent;
        const uint64_t v = (pixel & mask) >> shift;
        return uint32_t((v * 255 + top / 2) / top);
    }
};

struct BmpHeader {
    uint32_t dataOffset = 0;
    uint32_t headerSize = 0;
    int64_t width = 0;
    int64_t height = 0;  // negative: rows from the top
    uint32_t bits = 0;
    uint32_t compression = kRgb;
    uint32_t coloursUsed = 0;
    uint32_t masks[4] = {};  // red, green, blue, alpha
    bool masksGiven = false;
};

bool BadIndex(uint32_t index, size_t colours, tTextureImage& image, std::string& error) {
    return FailDecode(
        image, error,
        "bitmap colour " + std::to_string(index) + " past a palette of " + std::to_string(colours) + " colours");
}

// Reads both headers and the bit fields; leaves the reader at the palette.
bool ReadHeader(ByteReader& r, BmpHeader& h, tTextureImage& image, std::string& error) {
    if (r.ReadU8() != 'B' || r.ReadU8() != 'M') return FailDecode(image, error, "not a Windows bitmap");
    r.Skip(8);  // file size and reserved words: not relied on
    h.dataOffset = r.ReadU32LE();
    h.headerSize = r.ReadU32LE();
    if (!r.Ok()) return FailDecode(image, error, "bitmap header truncated");
    if (h.headerSize == kCoreHeaderSize) {
        h.width = r.ReadU16LE();
        h.height = r.ReadU16LE();
        r.Skip(2);  // planes
        h.bits = r.ReadU16LE();
    } else if (h.headerSize >= kInfoHeaderSize && h.headerSize <= kLargestHeaderSize) {
        h.width = r.ReadI32LE();
        h.height = r.ReadI32LE();
        r.Skip(2);  // planes
        h.bits = r.ReadU16LE();
        h.compression = r.ReadU32LE();
        r.Skip(12);  // image size, resolution
        h.coloursUsed = r.ReadU32LE();
        r.Skip(4);  // important colours
        const size_t fieldsInHeader = (h.headerSize - kInfoHeaderSize) / 4;
        for (size_t i = 0; i < 4 && i < fieldsInHeader; ++i) h.masks[i] = r.ReadU32LE();
        h.masksGiven = fieldsInHeader >= 3;
        r.Seek(kFileHeaderSize + h.headerSize);
    } else {
        return FailDecode(image, error, "unsupported bitmap header of " + std::to_string(h.headerSize) + " bytes");
    }
    if (!r.Ok()) return FailDecode(image, error, "bitmap header truncated");

    if (h.compression == kJpeg || h.compression == kPng)
        return FailDecode(image, error,
                          "compressed bitmaps (compression " + std::to_string(h.compression) + ") are not supported");
    if (h.compression > kAlphaBitFields)
        return FailDecode(image, error, "unknown bitmap compression " + std::to_string(h.compression));
    if ((h.compression == kRle8 && h.bits != 8) || (h.compression == kRle4 && h.bits != 4))
        return FailDecode(image, error,
                          "run-length compression " + std::to_string(h.compression) + " in a bitmap of " +
                              std::to_string(h.bits) + " bits");
    if (h.compression == kRle8 || h.compression == kRle4) {
        if (h.height < 0) return FailDecode(image, error, "run-length bitmap stored from the top");
        return true;
    }
    if (h.compression != kRgb && h.bits != 16 && h.bits != 32)
        return FailDecode(image, error, "bit fields in a bitmap of " + std::to_string(h.bits) + " bits");
    if (h.compression != kRgb && !h.masksGiven) {
        // The masks follow a 40-byte header.
        const int count = h.compression == kAlphaBitFields ? 4 : 3;
        for (int i = 0; i < count; ++i) h.masks[i] = r.ReadU32LE();
        if (!r.Ok()) return FailDecode(image, error, "bitmap bit fields truncated");
    }
    const uint32_t b = h.bits;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
        return FailDecode(image, error, "bitmaps of " + std::to_string(b) + " bits are not supported");
    return true;
}

bool ReadPalette(ByteReader& r, const BmpHeader& h, std::vector<DWORD>& palette, tTextureImage& image,
                 std::string& error) {
    if (h.bits > 8) return true;
    const uint32_t most = 1u << h.bits;
    const uint32_t count = (h.coloursUsed == 0 || h.coloursUsed > most) ? most : h.coloursUsed;
    const size_t entry = h.headerSize == kCoreHeaderSize ? 3 : 4;
    if (!r.CheckCount(count, entry, "palette"))
        return FailDecode(image, error, "bitmap palette past the end of the file");
    palette.resize(count);
    for (DWORD& c : palette) {
        const uint32_t blue = r.ReadU8(), green = r.ReadU8(), red = r.ReadU8();
        if (entry == 4) r.Skip(1);
        c = PackRGBA(red, green, blue, 0xFF);
    }
    return r.Ok() || FailDecode(image, error, "bitmap palette truncated");
}

bool DecodeIndexedRow(std::span<const uint8_t> row, uint32_t bits, const std::vector<DWORD>& palette, DWORD* out,
                      int width, tTextureImage& image, std::string& error) {
    const uint32_t perByte = 8 / bits;
    const uint32_t valueMask = (1u << bits) - 1;
    for (int x = 0; x < width; ++x) {
        const uint8_t byte = row[size_t(x) / perByte];
        const uint32_t shift = 8 - bits * (uint32_t(x) % perByte + 1);
        const uint32_t index = (byte >> shift) & valueMask;
        if (index >= palette.size()) return BadIndex(index, palette.size(), image, error);
        out[x] = palette[index];
    }
    return true;
}

void DecodeDirectRow(std::span<const uint8_t> row, const BmpHeader& h, const Channel (&ch)[4], DWORD* out, int width) {
    for (int x = 0; x < width; ++x) {
        const uint8_t* p = row.data();
        if (h.bits == 24) {
            p += size_t(x) * 3;
            out[x] = PackRGBA(p[2], p[1], p[0], 0xFF);
            continue;
        }
        uint32_t pixel;
        if (h.bits == 16) {
            p += size_t(x) * 2;
            pixel = uint32_t(p[0]) | uint32_t(p[1]) << 8;
        } else {
            p += size_t(x) * 4;
            pixel = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        }
        out[x] = PackRGBA(ch[0].Take(pixel, 0), ch[1].Take(pixel, 0), ch[2].Take(pixel, 0), ch[3].Take(pixel, 0xFF));
    }
}

// Run-length pixel data (4 or 8 bits), rows from the bottom: pairs of a
// count and a colour byte (a run), or 0 and an escape: 0 end of row, 1 end
// of the image, 2 a jump by the next two bytes, n >= 3 n colours as stored
// (padded to a 16-bit boundary).  Pixels the data leaves out keep colour 0;
// pixels past a row's end are dropped.  Data that ends before the end mark
// is truncated.  Without `pixels` the data is only checked.
bool WalkRunLength(ByteReader r, const BmpHeader& h, const std::vector<DWORD>& palette, DWORD* pixels,
                   tTextureImage& image, std::string& error) {
    const bool four = h.bits == 4;
    const int64_t width = h.width, height = h.height;
    int64_t x = 0, y = 0;
    auto put = [&](uint32_t index) {
        if (index >= palette.size()) return false;
        if (pixels && x < width && y < height)
            pixels[size_t(height - 1 - y) * size_t(width) + size_t(x)] = palette[index];
        ++x;
        return true;
    };
    for (;;) {
        const uint32_t count = r.ReadU8(), value = r.ReadU8();
        if (!r.Ok()) return FailDecode(image, error, "run-length bitmap data truncated");
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t index = four ? ((i % 2) ? value & 0xF : value >> 4) : value;
                if (!put(index)) return BadIndex(index, palette.size(), image, error);
            }
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            x += r.ReadU8();
            y += r.ReadU8();
        } else {
            const size_t stored = four ? (value + 1) / 2 : value;
            std::span<const uint8_t> run = r.ReadSpan(stored + stored % 2);
            if (!r.Ok()) return FailDecode(image, error, "run-length bitmap data truncated");
            for (uint32_t i = 0; i < value; ++i) {
                const uint32_t index = four ? ((i % 2) ? run[i / 2] & 0xF : run[i / 2] >> 4) : run[i];
                if (!put(index)) return BadIndex(index, palette.size(), image, error);
            }
        }
    }
}

// The most pixels run-length data can set is 255 for each two bytes (a run
// of the longest count); the pixels of an image beyond that could only come
// from jumps and early end marks, which set none.  Such an image is refused
// before it is made: a few bytes would otherwise stand for any size.
bool CheckRunLengthSize(ByteReader& r, uint64_t pixels, tTextureImage& image, std::string& error) {
    const size_t dataBytes = r.Remaining();
    if (r.CheckCount((pixels + 254) / 255, 2, "runs")) return true;
    return FailDecode(image, error,
                      "run-length bitmap of " + std::to_string(pixels) + " pixels in " + std::to_string(dataBytes) +
                          " bytes of pixel data, which can fill at most " + std::to_string(dataBytes / 2 * 255));
}

}  // namespace

bool DecodeBmp(std::span<const uint8_t> bytes, tTextureImage& image, std::string& error) {
    return DecodeBmpWithin(bytes, MAX_TEXTURE_PIXELS, image, error);
}

bool fennick_detail::DecodeBmpWithin(std::span<const uint8_t> bytes, uint64_t mostPixels, tTextureImage& image,
                                     std::string& error) {
    ByteReader r(bytes);
    BmpHeader h;
    if (!ReadHeader(r, h, image, error)) return false;
    std::vector<DWORD> palette;
    if (!ReadPalette(r, h, palette, image, error)) return false;

    const bool topDown = h.height < 0;
    const int64_t rows = topDown ? -h.height : h.height;
    if (!CheckImageSize(h.width, rows, mostPixels, image, error)) return false;
    const int width = int(h.width), height = int(rows);
    const uint64_t stride = (uint64_t(width) * h.bits + 31) / 32 * 4;
    if (!r.Seek(h.dataOffset)) return FailDecode(image, error, "bitmap pixel data past the end of the file");
    if (h.compression == kRle8 || h.compression == kRle4) {
        // The whole stream is checked before the image is made.
        if (palette.empty()) return FailDecode(image, error, "run-length bitmap without a palette");
        if (!CheckRunLengthSize(r, uint64_t(width) * uint64_t(height), image, error)) return false;
        if (!WalkRunLength(r, h, palette, nullptr, image, error)) return false;
        SizeImage(width, height, image);
        std::fill(image.pixels.begin(), image.pixels.end(), palette[0]);
        return WalkRunLength(r, h, palette, image.pixels.data(), image, error);
    }
    if (!r.CheckCount(uint64_t(height), stride, "rows")) return FailDecode(image, error, "bitmap pixel data truncated");
    SizeImage(width, height, image);

    Channel ch[4];
    if (h.compression != kRgb) {
        for (int i = 0; i < 4; ++i) ch[i] = Channel(h.masks[i]);
    } else if (h.bits == 16) {
        ch[0] = Channel(0x7C00), ch[1] = Channel(0x03E0), ch[2] = Channel(0x001F);
    } else if (h.bits == 32) {
        ch[0] = Channel(0xFF0000), ch[1] = Channel(0xFF00), ch[2] = Channel(0xFF), ch[3] = Channel(0xFF000000);
    }
    for (int i = 0; i < height; ++i) {
        std::span<const uint8_t> row = r.ReadSpan(size_t(stride));
        DWORD* out = image.pixels.data() + size_t(topDown ? i : height - 1 - i) * size_t(width);
        if (h.bits <= 8) {
            if (!DecodeIndexedRow(row, h.bits, palette, out, width, image, error)) return false;
        } else {
            DecodeDirectRow(row, h, ch, out, width);
        }
    }
    // A plain 32-bit bitmap whose fourth bytes are all 0 carries no alpha.
    if (h.bits == 32 && h.compression == kRgb) {
        bool anyAlpha = false;
        for (DWORD p : image.pixels) anyAlpha = anyAlpha || (p & 0xFF) != 0;
        if (!anyAlpha)
            for (DWORD& p : image.pixels) p |= 0xFF;
    }
    return true;
}
