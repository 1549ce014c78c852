/*
 * Merges the colour of one image with the blue channel of another into a TGA in memory; the
 * function that takes paths decodes both bitmaps, has the merge check and pack them, and saves the
 * bytes only when all of that worked.
 */
#include "lostheaven/alpha_tga.h"

#include <filesystem>

#include "dravel/atomic_file.h"
#include "dravel/bytes.h"
#include "fennick/imagefile.h"

namespace lostheaven {

bool MergeAlphaTga(const tTextureImage& diffuse, const tTextureImage& alpha, std::vector<uint8_t>& bytes) {
    const int w = diffuse.width, h = diffuse.height;
    // The header holds each size in two bytes, hence the 0xFFFF limit, and both must be positive
    // before the casts to size_t.
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF || alpha.width != w || alpha.height != h) return false;
    const size_t n = size_t(w) * size_t(h);
    if (diffuse.pixels.size() != n || alpha.pixels.size() != n) return false;
    ByteWriter out;
    out.Reserve(18 + n * 4);
    out.WriteU8(0);  // no image id
    out.WriteU8(0);  // no colour map
    out.WriteU8(2);  // uncompressed true colour
    out.WriteZeros(5);
    out.WriteU16LE(0);
    out.WriteU16LE(0);
    out.WriteU16LE(uint16_t(w));
    out.WriteU16LE(uint16_t(h));
    out.WriteU8(32);
    // The 8 declares eight alpha bits and leaves the origin bits clear, which means bottom-left,
    // so the loop starts at the last row.
    out.WriteU8(8);
    // The images keep rows from the top, R<<24|G<<16|B<<8|A.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const DWORD c = diffuse.pixels[i];
            // A diffuse pixel 0x11223300 goes out as 0x33, 0x22, 0x11.
            out.WriteU8(uint8_t(c >> 8));
            out.WriteU8(uint8_t(c >> 16));
            out.WriteU8(uint8_t(c >> 24));
            out.WriteU8(uint8_t(alpha.pixels[i] >> 8));
        }
    bytes = out.Take();
    return true;
}

bool BuildAlphaTga(const std::string& diffusePath, const std::string& alphaPath, const std::string& target) {
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) return true;
    tTextureImage diffuse, alpha;
    std::string error;
    if (!DecodeImageFile(diffusePath, diffuse, error) || !DecodeImageFile(alphaPath, alpha, error)) return false;
    std::vector<uint8_t> bytes;
    if (!MergeAlphaTga(diffuse, alpha, bytes)) return false;
    return WriteFileAtomically(target, bytes, error);
}

}  // namespace lostheaven
