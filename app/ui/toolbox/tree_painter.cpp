/*
 * Draws single toolbox rows and scroll arrows from their current state. tToolboxPalette::From
 * derives the colours and fonts, and both paint functions share the bevel helper. Border, fill and
 * foreground follow in that order; the fill starts two pixels inside, so the top and left border
 * lines survive.
 */
#include "ui/toolbox/tree_painter.h"

#include <QPainter>

#include "ui/toolbox/button_tree.h"

namespace {

// RECT excludes its right and bottom edges, while a QRect made from two points includes both, so 0
// to 10 becomes pixels 0 to 9.
QRect ToQRect(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

void Bevel(QPainter& painter, const QRect& outer, const QColor& first, const QColor& second) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(first);
    painter.drawRect(outer);
    // The second rectangle shares its right and bottom edges with the first and repaints them; the
    // first colour stays on the outer top and left.
    painter.setPen(second);
    painter.drawRect(outer.adjusted(1, 1, 0, 0));
}

}  // namespace

tToolboxPalette tToolboxPalette::From(const QPalette& palette, const QFont& font) {
    tToolboxPalette p;
    p.lightPen = palette.color(QPalette::Light);
    p.darkPen = palette.color(QPalette::Dark);
    p.face = palette.color(QPalette::Button);
    p.hoverFace = palette.color(QPalette::Midlight);
    p.text = palette.color(QPalette::ButtonText);
    p.hoverText = palette.color(QPalette::Highlight);
    p.font = font;
    p.hoverFont = font;
    p.hoverFont.setBold(true);
    return p;
}

void PaintTreeItem(QPainter& painter, const CButtonTreeItem& item, const tToolboxPalette& c) {
    const QRect outer = ToQRect(item.GetRect());
    if (item.selected || item.hover) {
        if (item.selected)
            Bevel(painter, outer, c.darkPen, c.lightPen);
        else
            Bevel(painter, outer, c.lightPen, c.darkPen);
    }
    const QRect inner = outer.adjusted(2, 2, -1, -1);
    painter.fillRect(inner, item.hover ? c.hoverFace : c.face);
    painter.setFont(item.hover ? c.hoverFont : c.font);
    painter.setPen(item.hover ? c.hoverText : c.text);
    const QRect textArea(outer.left() + 2, outer.top() + 1, outer.width() - 3, outer.height() - 1);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromUtf8(item.text.data(), static_cast<qsizetype>(item.text.size())));
}

void PaintScrollArrow(QPainter& painter, const CScrollArrowItem& arrow, const tToolboxPalette& c) {
    const QRect outer = ToQRect(arrow.GetRect());
    Bevel(painter, outer, c.darkPen, c.lightPen);
    painter.fillRect(outer.adjusted(2, 2, -1, -1), arrow.hover ? c.hoverFace : c.face);
    painter.setPen(arrow.hover ? c.hoverText : c.text);
    const int t = arrow.direction == CScrollArrowItem::kUp ? 1 : -1;
    const int x = arrow.x;
    const int y = arrow.y;
    // The tips point along the arrow: for an up arrow at y 11 the first tip is at 7 and the
    // second, three pixels lower, at 10.
    const QPoint first[] = {{x - 10, y}, {x, y - 4 * t}, {x + 10, y}};
    const QPoint second[] = {{x - 10, y + 3 * t}, {x, y - t}, {x + 10, y + 3 * t}};
    painter.drawPolyline(first, 3);
    painter.drawPolyline(second, 3);
}
