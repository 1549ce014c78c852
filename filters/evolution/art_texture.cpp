/*
 * Turns a square plane of palette indices into the bytes of an uncompressed Targa file. BuildTga
 * gets the side from RawSide and checks all its inputs before it writes the header and pixels. The
 * result is handed over only at the end, so a refusal sets `error` and leaves `tga` as it was.
 */
#include "evolution/art_texture.h"

#include "dravel/bytes.h"

namespace arttexture {

int RawSide(size_t length) {
    for (int side : {512, 256, 128, 64, 32, 16})
        if (length == size_t(side) * size_t(side)) return side;
    return 0;
}

bool BuildTga(std::span<const uint8_t> raw, std::span<const uint8_t> palette,
              std::optional<std::span<const uint8_t>> alpha, std::vector<uint8_t>& tga, std::string& error) {
    const int side = RawSide(raw.size());
    if (!side) {
        error = "Error creating TGA file. Unrecognized size.";
        return false;
    }
    if (palette.size() < kPaletteBytes) {
        error = "Error creating TGA file. The palette (ACT) holds fewer than 256 colours.";
        return false;
    }
    if (alpha && alpha->size() < raw.size()) {
        error = "Error creating TGA file. The alpha plane (OPA) is shorter than the image.";
        return false;
    }
    const size_t width = size_t(side);
    ByteWriter out;
    // A 16 x 16 image without alpha takes 18 + 256 * 3 = 786 bytes.
    out.Reserve(kTgaHeaderBytes + raw.size() * (alpha ? 4 : 3));
    out.WriteU8(0);                              // no image id
    out.WriteU8(0);                              // no colour map
    out.WriteU8(2);                              // uncompressed true colour
    for (int i = 0; i < 5; ++i) out.WriteU8(0);  // colour map specification
    out.WriteU16LE(0);                           // x origin
    out.WriteU16LE(0);                           // y origin
    out.WriteU16LE(uint16_t(side));
    out.WriteU16LE(uint16_t(side));
    out.WriteU8(alpha ? 32 : 24);
    out.WriteU8(alpha ? 8 : 0);  // alpha bits; bit 5 clear: lower left origin
    // The test comes before the decrement, so the unsigned row runs from width - 1 down to 0 and
    // the loop ends there.
    for (size_t row = width; row-- > 0;) {
        for (size_t column = 0; column < width; ++column) {
            const size_t pixel = row * width + column;
            // Index 255 reads bytes 765 to 767, the last of the 768 checked above, so no index can
            // leave the palette.
            const uint8_t* colour = palette.data() + 3 * size_t(raw[pixel]);
            out.WriteU8(colour[2]);
            out.WriteU8(colour[1]);
            out.WriteU8(colour[0]);
            if (alpha) out.WriteU8((*alpha)[pixel]);
        }
    }
    tga = out.Take();
    return true;
}

}  // namespace arttexture
