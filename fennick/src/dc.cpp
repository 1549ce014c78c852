// The overlay device context: a QPainter kept in step with the selected tools.
#include "fennick/dc.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

namespace {

// Draws GDI-style shapes, text and images on a QImage through a QPainter. Pen, brush and raster
// mode are kept in members, and Apply pushes the whole set to the painter after each change, so
// the order of selections does not matter. Font, text colours and background mode are only stored
// until TextOut reads them. Drawing calls that need other settings make them between save and
// restore, which keeps the painter as Apply left it. Without a painter, selections are still
// recorded but nothing is drawn.
QColor FromColorRef(DWORD c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// R2_BLACK and R2_WHITE fall to the default: Apply gets their effect by forcing the pen colour
// instead.
QPainter::CompositionMode Composition(int rop) {
    switch (rop) {
        case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
        case R2_NOT: return QPainter::RasterOp_NotDestination;
        case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
        default: return QPainter::CompositionMode_SourceOver;
    }
}

}  // namespace

CDC::CDC(QImage* image) : image_(image) {
    // The painter keeps pointing at the image, so the image must outlive this object.
    if (image_ && !image_->isNull()) painter_ = std::make_unique<QPainter>(image_);
    Apply();
}

CDC::~CDC() {
    if (painter_) painter_->end();
}

void CDC::Apply() {
    if (!painter_) return;
    QColor penColour = rop_ == R2_BLACK   ? QColor(Qt::black)
                       : rop_ == R2_WHITE ? QColor(Qt::white)
                                          : FromColorRef(pen_.colour);
    if (rop_ == R2_NOT) penColour = Qt::black;  // the destination alone decides
    QPen pen(penColour);
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform; widths of 1 or less all
    // end up there.
    pen.setWidth(pen_.width > 1 ? pen_.width : 0);
    pen.setStyle(pen_.style == 1 ? Qt::DashLine : pen_.style == 2 ? Qt::DotLine : Qt::SolidLine);
    painter_->setPen(nullPen_ ? QPen(Qt::NoPen) : pen);
    painter_->setBrush(nullBrush_ ? QBrush(Qt::NoBrush) : QBrush(FromColorRef(brush_)));
    painter_->setCompositionMode(Composition(rop_));
    painter_->setRenderHint(QPainter::Antialiasing, false);
}

void CDC::SelectPen(const tPenDesc& pen) {
    pen_ = pen;
    nullPen_ = false;
    Apply();
}

void CDC::SetPen(DWORD colour, int width, int style) { SelectPen(tPenDesc{colour, width, style}); }

// The stored pen is kept, but only SelectPen clears the flag and makes lines visible again.
void CDC::SelectNullPen() {
    nullPen_ = true;
    Apply();
}

void CDC::SetBrush(DWORD colour) {
    brush_ = colour;
    nullBrush_ = false;
    Apply();
}

void CDC::SelectNullBrush() {
    nullBrush_ = true;
    Apply();
}

void CDC::SelectFont(const tFontDesc& font) { font_ = font; }

DWORD CDC::SetTextColor(DWORD colour) {
    DWORD old = textColour_;
    textColour_ = colour;
    return old;
}

DWORD CDC::SetBkColor(DWORD colour) {
    DWORD old = bkColour_;
    bkColour_ = colour;
    return old;
}

int CDC::SetBkMode(int mode) {
    int old = bkMode_;
    bkMode_ = mode;
    return old;
}

int CDC::SetROP2(int mode) {
    int old = rop_;
    rop_ = mode;
    Apply();
    return old;
}

void CDC::SetViewportOrg(int x, int y) {
    origin_ = POINT{x, y};
    // Replaces the transform rather than adding to it, so origins do not accumulate.
    if (painter_) painter_->setTransform(QTransform::fromTranslate(x, y));
}

void CDC::SetClipRect(const RECT* rect) {
    if (!painter_) return;
    if (!rect) {
        painter_->setClipping(false);
        return;
    }
    // Right and bottom are exclusive: left 10 and right 20 clip to columns 10 to 19. The rectangle
    // is in logical coordinates, so the origin set at this moment shifts it.
    painter_->setClipRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
}

void CDC::MoveTo(int x, int y) { current_ = POINT{x, y}; }

void CDC::LineTo(int x, int y) {
    if (painter_ && !nullPen_) painter_->drawLine(current_.x, current_.y, x, y);
    // The position advances even when nothing is drawn, so a chain of calls stays connected.
    current_ = POINT{x, y};
}

void CDC::Rectangle(int left, int top, int right, int bottom) {
    if (!painter_ || right <= left || bottom <= top) return;
    // Fill and outline are separate passes because Qt needs different sizes for them. For left 0
    // and right 10 the fill is 10 wide, while the outline rectangle is 9 wide, since a one-pixel
    // pen adds a column: both end at column 9.
    if (!nullBrush_) {
        painter_->save();
        painter_->setPen(Qt::NoPen);
        painter_->drawRect(QRect(left, top, right - left, bottom - top));
        painter_->restore();
    }
    if (!nullPen_) {
        painter_->save();
        painter_->setBrush(Qt::NoBrush);
        painter_->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
        painter_->restore();
    }
}

void CDC::Ellipse(int left, int top, int right, int bottom) {
    if (!painter_ || right <= left || bottom <= top) return;
    painter_->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void CDC::FillSolidRect(const RECT& rect, DWORD colour) {
    if (!painter_ || rect.right <= rect.left || rect.bottom <= rect.top) return;
    painter_->save();
    // A solid fill must not combine with the destination, whatever raster mode is selected.
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
                       FromColorRef(colour));
    painter_->restore();
}

void CDC::DrawImage(int x, int y, const QImage& image) {
    if (!painter_ || image.isNull()) return;
    painter_->save();
    // Copies the pixels, alpha included, instead of blending them.
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->drawImage(QPoint(x, y), image);
    painter_->restore();
}

void CDC::TextOut(int x, int y, const char* text) {
    if (!painter_ || !text || !*text) return;
    painter_->save();
    QFont font(QString::fromLatin1(font_.face));
    font.setPixelSize(font_.height > 0 ? font_.height : 12);
    font.setWeight(font_.weight >= 600 ? QFont::Bold : QFont::Normal);
    painter_->setFont(font);
    QString s = QString::fromLatin1(text);
    // The empty rectangle only anchors the top left corner; the result grows to the size of the
    // text.
    QRect box =
        painter_->fontMetrics().boundingRect(QRect(x, y, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
    if (bkMode_ == OPAQUE) painter_->fillRect(box, FromColorRef(bkColour_));
    painter_->setPen(FromColorRef(textColour_));
    painter_->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
    painter_->restore();
}
