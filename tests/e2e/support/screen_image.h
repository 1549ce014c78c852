// A screenshot of the X screen as `xwd -root` writes it, read into RGB.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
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

// Reads an XWD image of 24 or 32 bits a pixel (true colour, ZPixmap);
// nothing with `error` set when the bytes are no such image.
std::optional<ScreenImage> ReadXwd(const std::string& bytes, std::string& error);

}  // namespace e2e
