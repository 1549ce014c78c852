// The 8-bit raw images that BIN files name as textures, with their 256-colour
// ACT palettes, turned into 8-bit Windows bitmaps the engine loads.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QWidget;

namespace rawtexture {

constexpr size_t kPaletteBytes = 768;       // 256 x red, green, blue
constexpr uint32_t kBmpHeaderBytes = 1078;  // file and info headers, 256 palette entries

// The three file names of a texture name, each one path component in the
// current folder: the raw image (the name's last component), the palette and
// the bitmap (that component without its last four characters, followed by
// ".act" and ".bmp").  Nothing when no such component is left.
struct Names {
    std::string raw, palette, bmp;
};
std::optional<Names> NamesFor(const std::string& textureName);

// The side of the square image a raw file of `length` bytes holds: the games
// use 256, 128, 64, 32 and 16, smaller squares are read alike; 0 for a
// length that is no square of 1 to 256 pixels.
int RawImageSide(size_t length);

// The bitmap: headers, the palette as blue, green, red, 0, and the rows
// bottom first, each filled with zeros to a whole number of 4-byte words.  False with `error` when the raw length is
// not one of the squares or the palette holds fewer than 768 bytes.
bool BuildBmp(std::span<const uint8_t> raw, std::span<const uint8_t> palette, std::vector<uint8_t>& bmp,
              std::string& error);

// Converts the texture named in a BIN file: reads the raw image and its
// palette (names matched ignoring case), writes the bitmap through the
// atomic writer and returns its name.  Every failure is reported with the
// texture name through the filter's message box on `frame`, and gives "".
std::string ConvertRawTexture(QWidget* frame, const std::string& textureName);

}  // namespace rawtexture
