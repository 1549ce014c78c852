// CDC: the device context of an editing view's overlay (tProcParams.dc).
//
// A small painter over an image (the view's rectangle of the back buffer
// while it is locked): current position with MoveTo/LineTo, outlined and
// filled rectangles and ellipses, text, pens, brushes and fonts as Global
// describes them, a viewport origin, a clip rectangle and the raster
// operations the tools use for rubber bands.  Colours are COLORREF values
// (0x00BBGGRR).  Coordinates are logical: the viewport origin is added.
#pragma once
#include <memory>

#include "dravel/global.h"
#include "sdk/types.h"

class QImage;
class QPainter;

// Raster operations (SetROP2).
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;
// Background modes (SetBkMode).
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

class QL_API CDC {
public:
    // Paints on `image`, which must outlive the context.
    explicit CDC(QImage* image);
    ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    QImage* Image() const { return image_; }

    // ---- drawing tools ----
    void SelectPen(const tPenDesc& pen);
    void SetPen(DWORD colour, int width = 1, int style = 0);
    void SelectNullPen();
    void SetBrush(DWORD colour);
    void SelectNullBrush();
    void SelectFont(const tFontDesc& font);
    DWORD SetTextColor(DWORD colour);
    DWORD SetBkColor(DWORD colour);
    int SetBkMode(int mode);
    // Returns the previous operation.
    int SetROP2(int mode);

    // ---- coordinates ----
    // Logical (0, 0) lands on this image pixel.
    void SetViewportOrg(int x, int y);
    POINT GetViewportOrg() const { return origin_; }
    // Drawing is cut to the logical rectangle; NULL removes the clip.
    void SetClipRect(const RECT* rect);

    // ---- drawing ----
    void MoveTo(int x, int y);
    // A line from the current position to (x, y), which becomes current.
    void LineTo(int x, int y);
    // Outline with the pen, inside filled with the brush; right and bottom
    // are exclusive.
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    // Fills the rectangle with the colour, whatever pen and brush.
    void FillSolidRect(const RECT& rect, DWORD colour);
    // Text with its top-left at (x, y).
    void TextOut(int x, int y, const char* text);
    // Copies the image's pixels with their top-left at (x, y), whatever pen,
    // brush and raster operation.
    void DrawImage(int x, int y, const QImage& image);

private:
    void Apply();
    QImage* image_;
    std::unique_ptr<QPainter> painter_;
    POINT origin_{0, 0};
    POINT current_{0, 0};
    tPenDesc pen_{0, 1, 0};
    bool nullPen_ = false;
    DWORD brush_ = 0xFFFFFF;
    bool nullBrush_ = false;
    tFontDesc font_{"Sans", 12, 400};
    DWORD textColour_ = 0;
    DWORD bkColour_ = 0xFFFFFF;
    int bkMode_ = OPAQUE;
    int rop_ = R2_COPYPEN;
};
