/*
 * Paints a texture preview pixel by pixel: it fills the picture with the background, clips the
 * placement rectangle to the picture, and maps each remaining pixel back to one texel, which Shade
 * turns into a colour for the chosen mode.
 */
#include "ui/textures/texture_preview.h"

#include "fennick/textureset.h"
#include "ui/textures/textures_browser_logic.h"

namespace {

// A texel holds red in its top byte, then green, blue and alpha. The blend adds 127 to round to
// nearest: alpha 128 with 255 over 0 gives (32640 + 127) / 255 = 128.
QRgb Shade(DWORD texel, int mode, QRgb background) {
    const int r = int(texel >> 24), g = int((texel >> 16) & 0xFF), b = int((texel >> 8) & 0xFF);
    const int a = int(texel & 0xFF);
    if (mode == PREVIEW_ALPHA) return qRgb(a, a, a);
    if (mode != PREVIEW_COLOUR_AND_ALPHA) return qRgb(r, g, b);
    const auto mix = [a](int over, int under) { return (over * a + under * (255 - a) + 127) / 255; };
    return qRgb(mix(r, qRed(background)), mix(g, qGreen(background)), mix(b, qBlue(background)));
}

}  // namespace

QImage TexturePreviewImage(const tTextureImage* image, int width, int height, int mode, const RECT& placement,
                           DWORD background) {
    QImage out(width > 0 ? width : 0, height > 0 ? height : 0, QImage::Format_RGB32);
    const QRgb back = qRgb(int((background >> 16) & 0xFF), int((background >> 8) & 0xFF), int(background & 0xFF));
    out.fill(back);
    const int pw = placement.right - placement.left, ph = placement.bottom - placement.top;
    if (!image || image->width <= 0 || image->height <= 0 || pw <= 0 || ph <= 0 ||
        image->pixels.size() < size_t(image->width) * size_t(image->height))
        return out;
    // Only the loop bounds are clipped. The mapping below still counts from the unclipped
    // placement, so an image partly outside keeps its scale and shows its proper part.
    const int x0 = placement.left > 0 ? placement.left : 0, y0 = placement.top > 0 ? placement.top : 0;
    const int x1 = placement.right < out.width() ? placement.right : out.width();
    const int y1 = placement.bottom < out.height() ? placement.bottom : out.height();
    for (int y = y0; y < y1; ++y) {
        // With 64 rows drawn 128 high, the last row gives 127 * 64 / 128 = 63, so the result stays
        // inside the image. The 64-bit product keeps large sizes from overflowing.
        const int64_t sy = int64_t(y - placement.top) * image->height / ph;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            const int64_t sx = int64_t(x - placement.left) * image->width / pw;
            line[x] = Shade(image->pixels[size_t(sy) * size_t(image->width) + size_t(sx)], mode, back);
        }
    }
    return out;
}
