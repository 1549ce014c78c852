// The program's picture (bitmap 167 of the About page and the start-up
// progress window), drawn in code: a low-polygon racing car in wire lines
// over a dark band, under the product's name.
#pragma once
#include <QPixmap>
#include <QSize>

namespace qlm {

// The picture's size in pixels (device-independent).
constexpr QSize kProductPictureSize{320, 96};

// The picture at that size, for a screen of `devicePixelRatio`.
QPixmap ProductPicture(qreal devicePixelRatio = 1.0);

}  // namespace qlm
