/*
 * Turns a view descriptor into the pixel positions and rectangles that the drawing code uses. Two
 * origins are in play: grid positions and the background-image rectangle count from the view's
 * corner, while the UV square, axis lines, corner button and direction mark already include the
 * view's place in the back buffer. Image placement is worked out in double and range-checked
 * before it becomes int. Nothing is remembered between calls, and unusable input is reported by an
 * empty list or a flag left false.
 */
#include "ui/viewdraw/view_geometry.h"

#include <cmath>
#include <cstdint>

#include "dravel/grid.h"
#include "dravel/math.h"
#include "dravel/view.h"
#include "sdk/levels.h"

namespace {

// Image rectangles beyond this many pixels are refused (no int overflow).
constexpr double MAX_IMAGE_PIXELS = 1.0e8;

bool Positive(double v) { return std::isfinite(v) && v > 0.0; }
bool Representable(double v) { return std::isfinite(v) && std::fabs(v) <= MAX_IMAGE_PIXELS; }

int Trunc(double v) { return int(std::trunc(v)); }

}  // namespace

float GridPixelStep(float scale, float unitFactor) {
    return float(GridStepForScale(double(scale) * double(unitFactor)));
}

std::vector<float> GridLinePositions(float origin, float step, int extent) {
    std::vector<float> lines;
    if (!Positive(step) || !std::isfinite(origin)) return lines;
    // trunc(origin / step) x step - origin, computed without the rounding
    // a large origin would cause.
    const double start = -std::fmod(double(origin), double(step));
    // Origin 25 with step 10 starts at -5 and goes on to 5, 15 and so on; origin -25 starts at 5.
    // Multiplying by i instead of adding the step keeps rounding errors from piling up.
    for (int i = 0;; ++i) {
        const double at = start + double(i) * step;
        if (at > extent) break;
        lines.push_back(float(at));
    }
    return lines;
}

tBackImageRect BackImagePlacement(const qlmViewDescriptor& view, int width, int height, float unitFactor) {
    tBackImageRect r;
    // 64-bit values, because a product such as bw * H below could overflow an int.
    const int64_t bw = view.backImageWidth, bh = view.backImageHeight, unit = view.backImageUnit;
    if (bw <= 0 || bh <= 0 || unit <= 0 || width < 0 || height < 0) return r;
    const qlmEngineState& es = view.engineState;
    const bool placed = (es.background & BG_IMAGE_PLACED) != 0;
    const double bs = es.backImageScale;
    const double ox = es.backImageOffset[0], oy = es.backImageOffset[1];
    // The scale is a divisor only for a placed image; otherwise it is not used and may hold
    // anything.
    if (placed && (!Positive(bs) || !std::isfinite(ox) || !std::isfinite(oy))) return r;
    const int64_t W = width, H = height;
    double left, top, w, h;
    if (view.viewMode == VM_USER) {
        if (placed) {
            // The integer divisions truncate before the scale applies. An image 640 wide with unit
            // 480 in a view 480 high gives 640, then 320, and a scale of 2 leaves 160.
            w = std::trunc(double((bw * H / unit) / 2) / bs);
            h = std::trunc(double((bh * H / unit) / 2) / bs);
            if (!Representable(w) || !Representable(h)) return r;
            // Centres the image, then shifts it by the offset measured in view heights over the
            // scale.
            left = std::trunc(double(W / 2 - int64_t(w) / 2) + double(H) * ox / bs);
            top = std::trunc(double(H / 2 - int64_t(h) / 2) + double(H) * oy / bs);
        } else {
            // An unplaced image fills the view's height and keeps its proportions. An 800 x 400
            // image in a 500 x 300 view becomes 600 wide with left = -50, cropped equally on both
            // sides.
            w = std::trunc(double(H) / double(bh) * double(bw));
            h = double(H);
            if (!Representable(w)) return r;
            left = double((W - int64_t(w)) / 2);
            top = 0;
        }
    } else {
        const double scale = view.scale, u = unitFactor;
        const double ovx = view.offset[0], ovy = view.offset[1];
        if (!std::isfinite(scale) || !std::isfinite(u) || !std::isfinite(ovx) || !std::isfinite(ovy)) return r;
        // Half the image's size in its own units, so that the image is centred on the scene
        // origin. With width 200, unit 100, u = 1, scale 50 and no offset, kw is 1, left is -50
        // and w is 100.
        const double kw = double(bw) / double(2 * unit), kh = double(bh) / double(2 * unit);
        left = -std::trunc((kw * u + ovx) * scale);
        top = -std::trunc((kh * u + ovy) * scale);
        w = 2.0 * std::trunc(kw * scale * u);
        h = 2.0 * std::trunc(kh * scale * u);
        // Must come before the int64_t casts below, since converting an out-of-range double is
        // undefined.
        if (!Representable(left) || !Representable(top) || !Representable(w) || !Representable(h)) return r;
        if (placed) {
            // A larger scale shrinks the image about its centre: w = 100 with scale 2 becomes 50,
            // and left moves from -50 to -25.
            const double w2 = std::trunc(w / bs), h2 = std::trunc(h / bs);
            if (!Representable(w2) || !Representable(h2)) return r;
            left = std::trunc(ox * scale / bs + double((int64_t(w) - int64_t(w2)) / 2) + left);
            top = std::trunc(oy * scale / bs + double((int64_t(h) - int64_t(h2)) / 2) + top);
            w = w2;
            h = h2;
        }
    }
    // Last check before the int conversions; it also covers left and top of the user view, which
    // were not tested above.
    if (!Representable(left) || !Representable(top) || !Representable(w) || !Representable(h)) return r;
    r.left = Trunc(left);
    r.top = Trunc(top);
    r.width = Trunc(w);
    r.height = Trunc(h);
    r.valid = true;
    return r;
}

bool BackImageTouchesView(const tBackImageRect& r, int width, int height) {
    // An image that ends exactly at pixel 0 does not touch the view, while one that starts exactly
    // at the far edge still passes.
    return r.valid && r.left <= width && r.top <= height && int64_t(r.left) + r.width > 0 &&
           int64_t(r.top) + r.height > 0;
}

tUVSquare UVSquareCorners(const qlmViewDescriptor& view) {
    const float s = view.scale, ox = view.offset[0], oy = view.offset[1];
    const float l = float(view.rect.left), t = float(view.rect.top);
    // The far corner is one scale length from the near one: left 10, scale 200 and offset 0.25
    // give x0 = -40 and x1 = 160.
    return tUVSquare{l - s * ox, t - s * oy, l - (ox - 1.0f) * s, t - (oy - 1.0f) * s};
}

std::vector<tScreenLine> UVFrameLines(const qlmViewDescriptor& view) {
    // These corners come back as whole pixels, whereas UVSquareCorners keeps fractions, so the
    // frame and the backdrop can differ by part of a pixel.
    POINT o = ConvertToScreen(0, 0, 0, &view);
    POINT e = ConvertToScreen(1, 1, 0, &view);
    const float l = float(view.rect.left), t = float(view.rect.top);
    const float ox = l + float(o.x), oy = t + float(o.y), ex = l + float(e.x), ey = t + float(e.y);
    return {
        {ox, oy - 20, ox, ey + 20},
        {ex, oy - 20, ex, ey + 20},
        {ox - 20, oy, ex + 20, oy},
        {ox - 20, ey, ex + 20, ey},
    };
}

std::vector<tScreenLine> AxisLines(const qlmViewDescriptor& view) {
    POINT o = ConvertToScreen(0, 0, 0, &view);
    const RECT& r = view.rect;
    const float x = float(r.left + o.x), y = float(r.top + o.y);
    return {
        {x, float(r.top), x, float(r.bottom)},
        {float(r.left), y, float(r.right), y},
    };
}

std::vector<tScreenLine> AxisCross(int x, int y) {
    const float fx = float(x), fy = float(y);
    return {
        {fx - 10, fy + 10, fx + 10, fy - 10},
        {fx + 10, fy + 10, fx - 10, fy - 10},
    };
}

std::vector<tScreenLine> TripodLetter(char letter, int x, int y) {
    const float fx = float(x), fy = float(y);
    switch (letter) {
        case 'X': return {{fx - 4, fy - 4, fx + 4, fy + 4}, {fx + 4, fy - 4, fx - 4, fy + 4}};
        // Pixel y grows downward, so the arms at fy - 4 point up and the stem at fy + 4 points
        // down.
        case 'Y': return {{fx, fy, fx - 4, fy - 4}, {fx, fy, fx + 4, fy - 4}, {fx, fy, fx, fy + 4}};
        case 'Z':
            return {
                {fx - 4, fy - 4, fx + 4, fy - 4}, {fx + 4, fy - 4, fx - 4, fy + 4}, {fx - 4, fy + 4, fx + 4, fy + 4}};
        default: return {};
    }
}

tCornerButton CornerButtonRects(int left, int top) {
    // The inner rectangle starts one pixel further in at the left and top but shares the right and
    // bottom edges with the outer one.
    return tCornerButton{RECT{left + 1, top + 1, left + 15, top + 15}, RECT{left + 2, top + 2, left + 15, top + 15}};
}

tDirectionMark DirectionMark(int left, int top, float offsetX, float offsetY) {
    tDirectionMark m;
    const float l = std::hypot(offsetX, offsetY);
    // The negated test also refuses NaN, and the lower limit keeps the divisions below away from
    // zero.
    if (!(l > MINFLOAT) || !std::isfinite(l)) return m;
    m.visible = true;
    m.from = POINT{left + 8, top + 8};
    // The offset is scaled to 8 pixels and reversed. For (3, 4) the length is 5, the steps -4.8
    // and -6.4 truncate to -4 and -6, and the line ends at left + 4, top + 2.
    m.to = POINT{left + 8 + int(std::trunc(-offsetX / l * 8.0f)), top + 8 + int(std::trunc(-offsetY / l * 8.0f))};
    m.square = RECT{left + 6, top + 6, left + 10, top + 10};
    return m;
}
