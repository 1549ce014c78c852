// The paletted textures of 4x4 Evolution turned into Targa files the engine
// loads: a square plane of 8-bit indices (".RAW", rows from the top), its
// 256-colour palette (".act", red, green, blue) and an optional alpha plane
// (".opa", one byte per pixel in the order of the indices).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace arttexture {

constexpr size_t kPaletteBytes = 768;
constexpr size_t kTgaHeaderBytes = 18;
constexpr size_t kLargestRaw = 512 * 512;

// The side of the square a .RAW file of `length` bytes holds (512, 256, 128,
// 64, 32 or 16); 0 for any other length.
int RawSide(size_t length);

// The Targa file: an 18-byte header (uncompressed true colour, 24 bits, or
// 32 bits with 8 alpha bits when `alpha` is given: descriptor 8), then the
// pixels as blue, green, red (and alpha).  Descriptor bit 5 is clear, so the
// image's origin is its lower left corner and the rows are stored from the
// bottom: the .RAW rows go out bottom first, and the alpha plane's rows are
// turned with them, so each pixel keeps its own alpha.  False with `error`
// when the .RAW length is no side of the table, the palette holds fewer than
// 768 bytes or the alpha plane fewer bytes than the image has pixels.
bool BuildTga(std::span<const uint8_t> raw, std::span<const uint8_t> palette,
              std::optional<std::span<const uint8_t>> alpha, std::vector<uint8_t>& tga, std::string& error);

}  // namespace arttexture
