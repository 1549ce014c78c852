// Pieces the image decoders share.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include "fennick/textureset.h"

namespace fennick_detail {

inline DWORD PackRGBA(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return DWORD(r & 0xFF) << 24 | DWORD(g & 0xFF) << 16 | DWORD(b & 0xFF) << 8 | DWORD(a & 0xFF);
}

// Checks an image size: both sides above 0, at most MAX_TEXTURE_PIXELS and
// at most `mostPixels` in all; false with a message otherwise (the image
// emptied).
bool CheckImageSize(int64_t width, int64_t height, uint64_t mostPixels, tTextureImage& image, std::string& error);
// Why an image of width x height pixels is refused when only `left` pixels
// of the image budget are left.
std::string PastImageBudget(uint64_t width, uint64_t height, uint64_t left);
// Sizes the image for width x height pixels after CheckImageSize passed.
void SizeImage(int64_t width, int64_t height, tTextureImage& image);

// DecodeBmp and DecodeTga refusing images of more than `mostPixels`.
bool DecodeBmpWithin(std::span<const uint8_t> bytes, uint64_t mostPixels, tTextureImage& image, std::string& error);
bool DecodeTgaWithin(std::span<const uint8_t> bytes, uint64_t mostPixels, tTextureImage& image, std::string& error);

// Fails a decode: the message goes to `error`, the image is emptied.
bool FailDecode(tTextureImage& image, std::string& error, std::string message);

}  // namespace fennick_detail
