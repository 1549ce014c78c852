// Drawing of the toolbox rows and scroll arrows with the widget's palette.
#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>

class QPainter;
class CButtonTreeItem;
class CScrollArrowItem;

struct tToolboxPalette {
    QColor lightPen;   // first corner pen
    QColor darkPen;    // second corner pen
    QColor face;       // first brush
    QColor hoverFace;  // second brush
    QColor text;
    QColor hoverText;
    QFont font;
    QFont hoverFont;

    static tToolboxPalette From(const QPalette& palette, const QFont& font);
};

void PaintTreeItem(QPainter& painter, const CButtonTreeItem& item, const tToolboxPalette& colours);
void PaintScrollArrow(QPainter& painter, const CScrollArrowItem& arrow, const tToolboxPalette& colours);
