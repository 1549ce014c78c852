// The image files the engine decodes by itself, without a loader plug-in:
// Windows bitmaps (.bmp) and Truevision Targa files (.tga).
//
// Every decoder reads through the bounded reader: sizes, counts, offsets and
// palette indices are checked against the bytes, and a damaged or
// unsupported file gives false with a message in `error` (the image is then
// left empty).  Images come out as the texture set keeps them: rows from the
// top, each word R<<24|G<<16|B<<8|A.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include "fennick/textureset.h"

// Windows bitmap: BITMAPCOREHEADER or BITMAPINFOHEADER (and the longer V4/V5
// headers); 1, 4 and 8 bits with a palette, 16 bits (5-5-5 or bit fields),
// 24 bits, 32 bits (alpha from the fourth byte, or from an alpha field);
// bottom-up and top-down rows; 4- and 8-bit run-length compression (an image
// larger than its run-length data can fill, at most 255 pixels for each two
// bytes, is refused before its pixels are made).  Embedded JPEG and PNG
// images are refused.
QL_API bool DecodeBmp(std::span<const uint8_t> bytes, tTextureImage& image, std::string& error);

// Truevision Targa: colour-mapped (8-bit indices), true colour (16, 24 and
// 32 bits) and greyscale (8 bits), each uncompressed or run-length encoded;
// any of the four origins.
QL_API bool DecodeTga(std::span<const uint8_t> bytes, tTextureImage& image, std::string& error);

// True for a lower-case extension the engine decodes by itself ("bmp", "tga").
QL_API bool IsEngineImageExtension(const std::string& lowerExtension);

// Reads the file and decodes it by its extension (case does not matter); an
// image of more than `mostPixels` is refused before its pixels are made.
QL_API bool DecodeImageFile(const std::string& path, tTextureImage& image, std::string& error,
                            uint64_t mostPixels = MAX_TEXTURE_PIXELS);

// Largest image file the engine reads (bytes).
constexpr uint64_t MAX_IMAGE_FILE_BYTES = uint64_t(1) << 30;
