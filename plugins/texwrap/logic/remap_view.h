// What the UV Remapper's canvas knows and does, without a window: the
// scroll offsets and zoom that place the target texture, the rectangles, the
// current one and the mouse rules that pick, move and resize it.  The canvas
// widget draws from this state and passes its mouse events in; each handler
// says what has to be drawn again.
#pragma once
#include <vector>

#include "texwrap/logic/remap_items.h"

namespace texwrap {

inline constexpr float kStartZoom = 256.0f;
inline constexpr float kZoomIn = 1.2f;
inline constexpr float kZoomOut = 0.75f;
// A left press this close (in pixels, on both axes) to a corner of the
// current item drags that corner.
inline constexpr int kCornerReach = 3;

// What a change needs drawn again: nothing, the rectangles over the kept
// background, or the background and then the rectangles.
enum tRedraw : int { REDRAW_NONE = 0, REDRAW_ITEMS = 1, REDRAW_ALL = 2 };

struct tPixelRect {
    int left, top, right, bottom;
};

class tRemapView {
public:
    // Takes the client size and the number of materials, lays the items out
    // and centres the unit square.
    void Init(int materialCount, int width, int height);
    bool Initialised() const { return initialised_; }

    // Texture point (u, v) to the middle of the canvas.
    void CentreOn(double u, double v);
    // Multiplies the zoom (single precision) keeping the texture point at the
    // centre where it is.
    void Zoom(float factor);
    void SetScrollMode(bool on) { dragMode = on ? DRAG_SCROLL : DRAG_NONE; }
    bool ScrollMode() const { return dragMode == DRAG_SCROLL; }

    // Mouse events in client pixels.
    tRedraw RightDown(int x, int y);
    tRedraw LeftDown(int x, int y);
    tRedraw LeftUp();
    // A move with the left button held.
    tRedraw DragTo(int x, int y);

    // visible = listed, per material; a shorter list leaves the rest hidden.
    void ShowListed(const std::vector<bool>& listed);

    // Pixels of a texture point and of an item as drawn (truncated).
    int PixelX(double u) const;
    int PixelY(double v) const;
    tPixelRect ItemRect(const RemapItem& item) const;
    // The target texture's unit square in pixels.
    tPixelRect TextureRect() const;
    double TextureU(int x) const { return x / static_cast<double>(zoom) - originU; }
    double TextureV(int y) const { return y / static_cast<double>(zoom) - originV; }

    // The canvas members, open for drawing and for tests.
    double originU = 0;
    double originV = 0;
    float zoom = kStartZoom;
    int dragMode = DRAG_NONE;
    int currentItem = -1;
    int lastX = 0;
    int lastY = 0;
    int width = 0;
    int height = 0;
    std::vector<RemapItem> items;

private:
    RemapItem* Current();
    bool initialised_ = false;
};

}  // namespace texwrap
