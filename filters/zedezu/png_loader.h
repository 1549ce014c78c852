// The PNG texture loader: any PNG image (palette, grey, with or without
// alpha, 1 to 16 bits per sample, interlaced or not) decoded with libpng
// into the texture set's 32-bit record.
#pragma once
#include <cstdint>

#include "fennick/textureset.h"

namespace zedezu {

// The record (with new; pixels with new[]) of an image of at most
// `mostPixels` pixels (and MAX_TEXTURE_PIXELS).  The size the file declares
// is checked before anything is decoded, and the pixels are decoded into
// the record's own block.  A refused file gives a record without pixels
// whose `refusal` says why (its width and height as declared, 0 when not
// read); NULL only without a path.  The record's name is its own copy of
// the path's file name.
tTextureRecord* LoadPngTextureWithin(const char* path, uint64_t mostPixels);

// The same within MAX_TEXTURE_PIXELS, NULL for every refusal.
tTextureRecord* LoadPngTexture(const char* path);

}  // namespace zedezu
