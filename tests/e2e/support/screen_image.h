// A screenshot of the X screen, read into RGB.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row
    Rgb At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    // The number of pixels that differ from `other` inside the rectangle
    // (clipped to both images).
    long Differences(const ScreenImage& other, int x, int y, int w, int h) const;
};

// How the X server lays out a true-colour image in ZPixmap format.
struct PixelLayout {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;  // 24 or 32
    int bytesPerLine = 0;
    bool mostSignificantFirst = false;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

// Reads such an image's pixels; nothing with `error` set when `bytes` do not
// hold an image of that layout.
std::optional<ScreenImage> ReadZPixmap(std::string_view bytes, const PixelLayout& layout, std::string& error);

// The image as a binary PPM, for a person to look at.
std::string ToPpm(const ScreenImage& image);

}  // namespace e2e
