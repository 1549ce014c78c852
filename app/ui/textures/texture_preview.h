// The textures browser's preview picture, drawn from a texture's decoded
// image: the background colour, then the image inside the placement
// rectangle (scaled to it, nearest texel), cut at the picture's edges.
#pragma once
#include <QImage>

#include "sdk/types.h"

struct tTextureImage;

// Mode 4 shows the colour, 2 the alpha as grey, 1 the colour laid over the
// background by its alpha.  Without an image only the background shows.
QImage TexturePreviewImage(const tTextureImage* image, int width, int height, int mode, const RECT& placement,
                           DWORD background);
