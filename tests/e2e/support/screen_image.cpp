/*
 * Turns the raw bytes of an X screen image into RGB pixels, counts the pixels in which two such
 * images differ and writes one out as a PPM. ReadZPixmap checks the layout and the number of bytes
 * first, then puts each pixel together from its bytes and has Channel cut the colours out by mask.
 * Differences and ToPpm work on the result, whose pixels must hold width times height entries.
 */
#include "e2e/support/screen_image.h"

#include <algorithm>
#include <bit>

namespace e2e {

namespace {

// Scales a narrow masked field to 0..255: a 5-bit field of 16 gives 16 * 255 / 31 = 131, and its
// top value 31 gives 255.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    const uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    const uint32_t top = mask >> std::countr_zero(mask);
    return static_cast<uint8_t>(value * 255u / top);
}

}  // namespace

long ScreenImage::Differences(const ScreenImage& other, int x, int y, int w, int h) const {
    long count = 0;
    // The far edges count from the unclipped start: x -5 with w 20 covers columns 0 to 14.
    const int right = std::min({x + w, width, other.width});
    const int bottom = std::min({y + h, height, other.height});
    for (int row = std::max(y, 0); row < bottom; ++row)
        for (int col = std::max(x, 0); col < right; ++col)
            if (!(At(col, row) == other.At(col, row))) ++count;
    return count;
}

std::optional<ScreenImage> ReadZPixmap(std::string_view bytes, const PixelLayout& layout, std::string& error) {
    if (layout.bitsPerPixel != 24 && layout.bitsPerPixel != 32) {
        error = "not a true-colour image of 24 or 32 bits a pixel";
        return std::nullopt;
    }
    const size_t step = static_cast<size_t>(layout.bitsPerPixel / 8);
    if (layout.width <= 0 || layout.height <= 0 || layout.width > 16384 || layout.height > 16384 ||
        static_cast<size_t>(layout.bytesPerLine) < static_cast<size_t>(layout.width) * step) {
        error = "implausible image size";
        return std::nullopt;
    }
    const size_t width = static_cast<size_t>(layout.width), height = static_cast<size_t>(layout.height);
    const size_t line = static_cast<size_t>(layout.bytesPerLine);
    if (line * height > bytes.size()) {
        error = "image truncated";
        return std::nullopt;
    }
    ScreenImage image;
    image.width = layout.width;
    image.height = layout.height;
    image.pixels.resize(width * height);
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const size_t at = y * line + x * step;
            uint32_t pixel = 0;
            for (size_t k = 0; k < step; ++k) {
                const uint32_t byte = uint8_t(bytes[at + k]);
                // The bytes 01 02 03 04 give 0x01020304 with the most significant first, otherwise
                // 0x04030201.
                pixel |= layout.mostSignificantFirst ? byte << (8 * (step - 1 - k)) : byte << (8 * k);
            }
            image.pixels[y * width + x] = {Channel(pixel, layout.redMask), Channel(pixel, layout.greenMask),
                                           Channel(pixel, layout.blueMask)};
        }
    }
    return image;
}

std::string ToPpm(const ScreenImage& image) {
    std::string out = "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    out.reserve(out.size() + image.pixels.size() * 3);
    for (const Rgb& p : image.pixels) {
        out.push_back(static_cast<char>(p.r));
        out.push_back(static_cast<char>(p.g));
        out.push_back(static_cast<char>(p.b));
    }
    return out;
}

}  // namespace e2e
