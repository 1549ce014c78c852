#include "e2e/support/screen_image.h"

#include <algorithm>
#include <bit>

namespace e2e {

namespace {

constexpr size_t kHeaderWords = 25;
constexpr size_t kColourSize = 12;

uint32_t BigEndian32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

uint8_t Channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    const uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    const uint32_t top = mask >> std::countr_zero(mask);
    return static_cast<uint8_t>(value * 255u / top);
}

}  // namespace

long ScreenImage::Differences(const ScreenImage& other, int x, int y, int w, int h) const {
    long count = 0;
    const int right = std::min({x + w, width, other.width});
    const int bottom = std::min({y + h, height, other.height});
    for (int row = std::max(y, 0); row < bottom; ++row)
        for (int col = std::max(x, 0); col < right; ++col)
            if (!(At(col, row) == other.At(col, row))) ++count;
    return count;
}

std::optional<ScreenImage> ReadXwd(const std::string& bytes, std::string& error) {
    if (bytes.size() < kHeaderWords * 4) {
        error = "shorter than an XWD header";
        return std::nullopt;
    }
    uint32_t h[kHeaderWords];
    for (size_t i = 0; i < kHeaderWords; ++i) h[i] = BigEndian32(bytes, i * 4);
    const uint32_t headerSize = h[0], version = h[1], format = h[2], width = h[4], height = h[5];
    const uint32_t byteOrder = h[7], bitsPerPixel = h[11], bytesPerLine = h[12];
    const uint32_t redMask = h[14], greenMask = h[15], blueMask = h[16], colours = h[19];
    if (version != 7 || format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32)) {
        error = "not a true-colour ZPixmap XWD image of version 7";
        return std::nullopt;
    }
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || bytesPerLine < width * (bitsPerPixel / 8)) {
        error = "implausible XWD image size";
        return std::nullopt;
    }
    const uint64_t start = uint64_t(headerSize) + uint64_t(colours) * kColourSize;
    if (headerSize < kHeaderWords * 4 || start + uint64_t(bytesPerLine) * height > bytes.size()) {
        error = "XWD image truncated";
        return std::nullopt;
    }
    ScreenImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(size_t(width) * height);
    const size_t step = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = size_t(start) + size_t(y) * bytesPerLine + x * step;
            uint32_t pixel = 0;
            for (size_t k = 0; k < step; ++k) {
                const uint32_t byte = uint8_t(bytes[at + k]);
                pixel |= byteOrder == 0 ? byte << (8 * k) : byte << (8 * (step - 1 - k));
            }
            image.pixels[size_t(y) * width + x] = {Channel(pixel, redMask), Channel(pixel, greenMask),
                                                   Channel(pixel, blueMask)};
        }
    }
    return image;
}

}  // namespace e2e
