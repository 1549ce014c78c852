// Decoding Truevision Targa files.
#include <vector>

#include "dravel/bytes.h"
#include "fennick/imagefile.h"
#include "imagepixels.h"

using namespace fennick_detail;

namespace {

// Decodes colour-mapped, true-colour and grey Targa images, plain or run-length packed, into RGBA
// words. One ByteReader moves forward through the file, so the header, the colour map and the
// pixels must be read in that order. DecodeTgaWithin checks the size and the amount of remaining
// data before it makes the image, then PixelReader turns stored pixels into words and Put places
// them according to the header's orientation bits. Failures are reported through FailDecode.
enum : uint8_t {
    kColourMapped = 1,
    kTrueColour = 2,
    kGrey = 3,
    kRunLength = 8,  // added to the three kinds above
};

struct TgaHeader {
    uint8_t idLength = 0;
    uint8_t mapType = 0;
    uint8_t imageType = 0;
    uint16_t mapFirst = 0;
    uint16_t mapLength = 0;
    uint8_t mapDepth = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t depth = 0;
    uint8_t descriptor = 0;
};

// Rounds up to whole bytes, so 15 bits take two bytes, as 16 do.
size_t BytesOf(uint8_t depth) { return (size_t(depth) + 7) / 8; }

// A stored colour of 15/16, 24 or 32 bits (blue first) as an RGBA word.
DWORD ColourWord(const uint8_t* p, uint8_t depth, bool alphaBit) {
    if (depth == 24) return PackRGBA(p[2], p[1], p[0], 0xFF);
    if (depth == 32) return PackRGBA(p[2], p[1], p[0], p[3]);
    const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
    // Scales 0..31 to 0..255 with rounding: 1 gives 270 / 31 = 8, 16 gives 4095 / 31 = 132 and 31
    // gives 255.
    const auto five = [](uint32_t c) { return (c * 255 + 15) / 31; };
    // The top bit counts as alpha only when the caller says so; otherwise the colour is opaque
    // whatever that bit holds.
    const uint32_t alpha = (!alphaBit || (v & 0x8000)) ? 0xFF : 0;
    return PackRGBA(five((v >> 10) & 0x1F), five((v >> 5) & 0x1F), five(v & 0x1F), alpha);
}

bool IsColourDepth(uint8_t depth) { return depth == 15 || depth == 16 || depth == 24 || depth == 32; }

// Turns the stored bytes of one pixel into its word.
class PixelReader {
public:
    PixelReader(const TgaHeader& h, const std::vector<DWORD>& map) : h_(h), map_(map) {}

    bool Word(const uint8_t* p, DWORD& out) const {
        // Masks off the run-length bit, so types 2 and 10 are read alike.
        const uint8_t kind = h_.imageType & 0x7;
        if (kind == kGrey) {
            out = PackRGBA(p[0], p[0], p[0], 0xFF);
            return true;
        }
        if (kind == kTrueColour) {
            // The low four descriptor bits give the number of alpha bits. They matter here only
            // for 15 and 16-bit pixels; a 32-bit pixel takes its fourth byte as alpha in either
            // case.
            out = ColourWord(p, h_.depth, (h_.descriptor & 0xF) != 0);
            return true;
        }
        const uint32_t index = p[0];
        // Stored indices count from mapFirst: with mapFirst 16 and 32 entries, 16 to 47 are valid.
        // The lower bound is tested first because the unsigned subtraction would wrap.
        if (index < h_.mapFirst || index - h_.mapFirst >= map_.size()) return false;
        out = map_[index - h_.mapFirst];
        return true;
    }

private:
    // Only references are held, so the header and the map must outlive the reader.
    const TgaHeader& h_;
    const std::vector<DWORD>& map_;
};

bool ReadHeader(ByteReader& r, TgaHeader& h, tTextureImage& image, std::string& error) {
    h.idLength = r.ReadU8();
    h.mapType = r.ReadU8();
    h.imageType = r.ReadU8();
    h.mapFirst = r.ReadU16LE();
    h.mapLength = r.ReadU16LE();
    h.mapDepth = r.ReadU8();
    r.Skip(4);  // origin
    h.width = r.ReadU16LE();
    h.height = r.ReadU16LE();
    h.depth = r.ReadU8();
    h.descriptor = r.ReadU8();
    r.Skip(h.idLength);
    // One test after the last field covers all the reads above, so no field may be used before it.
    if (!r.Ok()) return FailDecode(image, error, "Targa header truncated");
    const uint8_t kind = h.imageType & 0x7;
    // Lets through 1, 2, 3 and their run-length forms 9, 10 and 11; types 0 and 8 have no kind and
    // fail the second test.
    if ((h.imageType & ~0x8) > kGrey || kind == 0)
        return FailDecode(image, error, "Targa image type " + std::to_string(h.imageType) + " is not supported");
    // Grey and colour-mapped pixels must be 8 bits, which is why PixelReader reads a single byte
    // for them.
    const bool depthOk = kind == kTrueColour ? IsColourDepth(h.depth) : h.depth == 8;
    if (!depthOk)
        return FailDecode(image, error,
                          "Targa images of type " + std::to_string(h.imageType) + " with " + std::to_string(h.depth) +
                              " bits are not supported");
    if (h.mapType > 1) return FailDecode(image, error, "Targa colour map type " + std::to_string(h.mapType));
    if (kind == kColourMapped && (h.mapType != 1 || h.mapLength == 0))
        return FailDecode(image, error, "colour-mapped Targa image without a colour map");
    // Checked for any kind of image, since a map that the pixels do not use is still read to get
    // past it.
    if (h.mapType == 1 && !IsColourDepth(h.mapDepth))
        return FailDecode(image, error, "Targa colour map of " + std::to_string(h.mapDepth) + " bits");
    return true;
}

bool ReadColourMap(ByteReader& r, const TgaHeader& h, std::vector<DWORD>& map, tTextureImage& image,
                   std::string& error) {
    // Without a map the pixels follow directly, so nothing is consumed.
    if (h.mapType != 1) return true;
    const size_t entry = BytesOf(h.mapDepth);
    if (!r.CheckCount(h.mapLength, entry, "colour map"))
        return FailDecode(image, error, "Targa colour map past the end of the file");
    map.resize(h.mapLength);
    // The top bit is alpha in 16-bit entries only; 15-bit entries come out opaque.
    for (DWORD& c : map) c = ColourWord(r.ReadSpan(entry).data(), h.mapDepth, h.mapDepth == 16);
    return true;
}

// Stores pixel number n of the file order at its place in the image.
void Put(tTextureImage& image, const TgaHeader& h, size_t n, DWORD word) {
    const size_t w = size_t(image.width), row = n / w, column = n % w;
    // Rows are stored bottom up unless bit 0x20 is set, and columns left to right unless 0x10 is.
    // In a 4 by 3 image, pixel 1 goes to row 2, column 1, which is word 9; with 0x20 set it goes
    // to word 1.
    const size_t y = (h.descriptor & 0x20) ? row : size_t(image.height) - 1 - row;
    const size_t x = (h.descriptor & 0x10) ? w - 1 - column : column;
    image.pixels[y * w + x] = word;
}

bool BadIndex(tTextureImage& image, std::string& error) {
    return FailDecode(image, error, "Targa colour index past the colour map");
}

}  // namespace

bool DecodeTga(std::span<const uint8_t> bytes, tTextureImage& image, std::string& error) {
    return DecodeTgaWithin(bytes, MAX_TEXTURE_PIXELS, image, error);
}

bool fennick_detail::DecodeTgaWithin(std::span<const uint8_t> bytes, uint64_t mostPixels, tTextureImage& image,
                                     std::string& error) {
    ByteReader r(bytes);
    TgaHeader h;
    if (!ReadHeader(r, h, image, error)) return false;
    std::vector<DWORD> map;
    if (!ReadColourMap(r, h, map, image, error)) return false;
    if (!CheckImageSize(h.width, h.height, mostPixels, image, error)) return false;

    const PixelReader pixels(h, map);
    const size_t size = BytesOf(h.depth);
    const size_t total = size_t(h.width) * size_t(h.height);
    const bool runLength = (h.imageType & kRunLength) != 0;
    // The pixel data must be able to hold the image before it is made: one
    // stored pixel each, or at most 128 pixels per packet of a count byte
    // and one pixel.
    const bool fits =
        runLength ? r.CheckCount((total + 127) / 128, 1 + size, "packets") : r.CheckCount(total, size, "pixels");
    // For 300 packed pixels of 24 bits the test asks for (300 + 127) / 128 = 3 packets of 4 bytes.
    // That is only a lower bound, so each packet is checked again below.
    if (!fits) return FailDecode(image, error, "Targa pixel data truncated");
    SizeImage(h.width, h.height, image);
    DWORD word = 0;
    if (!runLength) {
        for (size_t n = 0; n < total; ++n) {
            if (!pixels.Word(r.ReadSpan(size).data(), word)) return BadIndex(image, error);
            Put(image, h, n, word);
        }
        return true;
    }
    // Packets: a count byte, then one pixel repeated (top bit set) or that
    // many pixels; a packet may run on into the next row.
    size_t n = 0;
    while (n < total) {
        const uint8_t head = r.ReadU8();
        // The low seven bits hold the count less one, so 0x83 repeats a pixel 4 times. The cap
        // keeps a last packet that is too long from writing past the image.
        const size_t count = std::min(size_t(head & 0x7F) + 1, total - n);
        const bool repeat = (head & 0x80) != 0;
        if (!r.CheckCount(repeat ? 1 : count, size, "packet"))
            return FailDecode(image, error, "Targa pixel data truncated");
        // A repeated pixel is decoded once and word keeps it for the whole packet; in the other
        // kind each pixel is read inside the loop.
        if (repeat && !pixels.Word(r.ReadSpan(size).data(), word)) return BadIndex(image, error);
        for (size_t i = 0; i < count; ++i, ++n) {
            if (!repeat && !pixels.Word(r.ReadSpan(size).data(), word)) return BadIndex(image, error);
            Put(image, h, n, word);
        }
    }
    return true;
}
