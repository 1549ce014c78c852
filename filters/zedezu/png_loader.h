// The PNG texture loader: any PNG image (palette, grey, with or without
// alpha, 1 to 16 bits per sample, interlaced or not) decoded with libpng
// into the texture set's 32-bit record.
#pragma once
#include "fennick/textureset.h"

namespace zedezu {

// The record (with new; pixels with new[]) or NULL when the file does not
// open, is no PNG, is damaged or larger than MAX_TEXTURE_PIXELS.  The
// record's name is its own copy of the path's file name.
tTextureRecord* LoadPngTexture(const char* path);

}  // namespace zedezu
