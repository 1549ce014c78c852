// DrawCaption: caption text, frame, corner button and direction mark.
#include <QImage>
#include <cstring>

#include "dravel/global.h"
#include "fennick/dc.h"
#include "fennick/direct3d.h"
#include "sdk/levels.h"
#include "ui/viewdraw/view_drawing.h"
#include "ui/viewdraw/view_geometry.h"

namespace {

// The RGB word of the view flags as a COLORREF.
DWORD RGBToColorRef(DWORD rgb) { return ColorRefToRGB(rgb); }

void DrawCaptionOn(CDC& dc, const tViewDrawInput& in) {
    const qlmViewDescriptor& v = *in.view;
    const RECT& r = v.rect;
    const int left = r.left, top = r.top, width = r.right - r.left, height = r.bottom - r.top;

    dc.SelectFont(Global.fonts[FONT_CAPTION]);
    dc.SetTextColor(in.active || in.editorBit ? Global.colours[COL_CAPTION] : Global.colours[COL_CAPTION_INACTIVE]);
    dc.SetBkColor((v.flags & VF_OWN_BACKGROUND) ? RGBToColorRef(v.flags & 0xFFFFFF) : Global.colours[COL_BACKGROUND]);
    dc.SetBkMode(TRANSPARENT);

    if (in.enabled) {
        char caption[sizeof v.caption];
        std::memcpy(caption, v.caption, sizeof caption - 1);
        caption[sizeof caption - 1] = '\0';
        dc.TextOut(left + 17, top, caption);
    } else {
        dc.FillSolidRect(r, Global.brushes[BRUSH_DISABLED_VIEW]);
        dc.TextOut(left + 17, top, "<Disabled>");
    }

    if (!in.editorBit) {
        dc.SelectPen(Global.pens[in.active ? PEN_VIEW_FRAME_ACTIVE : PEN_VIEW_FRAME]);
        dc.MoveTo(left, top);
        dc.LineTo(left, top + height - 1);
        dc.LineTo(left + width - 1, top + height - 1);
        dc.LineTo(left + width - 1, top);
        dc.LineTo(left, top);
    }

    // Raised: the light outline outside, the dark one inside; pressed the
    // other way round with the second face.
    tPenDesc first = Global.pens[PEN_CORNER_1], second = Global.pens[PEN_CORNER_2];
    DWORD face = Global.brushes[BRUSH_CORNER_1];
    if (!in.cornerRaised) {
        std::swap(first, second);
        face = Global.brushes[BRUSH_CORNER_2];
    }
    const tCornerButton b = CornerButtonRects(left, top);
    dc.SelectNullBrush();
    dc.SelectPen(first);
    dc.Rectangle(b.outer.left, b.outer.top, b.outer.right, b.outer.bottom);
    dc.SelectPen(second);
    dc.Rectangle(b.inner.left, b.inner.top, b.inner.right, b.inner.bottom);
    // Filled without a pen: one pixel short at the right and bottom.
    dc.FillSolidRect(RECT{b.inner.left, b.inner.top, b.inner.right - 1, b.inner.bottom - 1}, face);

    const tDirectionMark m = DirectionMark(left, top, v.offset[0], v.offset[1]);
    if (m.visible) {
        dc.SelectPen(Global.pens[PEN_VIEW_FRAME_ACTIVE]);
        dc.MoveTo(m.from.x, m.from.y);
        dc.LineTo(m.to.x, m.to.y);
        dc.Rectangle(m.square.left, m.square.top, m.square.right, m.square.bottom);
    }
}

}  // namespace

void DrawCaption(const tViewDrawInput& in) {
    if (!in.engine || !in.view) return;
    const RECT r = in.view->rect;
    tRenderBackend& backend = in.engine->Backend();
    QImage* image = backend.LockBackBuffer(*in.engine, &r);
    if (!image) return;
    {
        // The locked image holds the view's rectangle: back-buffer
        // coordinates are moved onto it.
        CDC dc(image);
        dc.SetViewportOrg(-r.left, -r.top);
        DrawCaptionOn(dc, in);
    }
    backend.UnlockBackBuffer(*in.engine);
}
