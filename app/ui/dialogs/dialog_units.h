// The bars' and dialogs' controls were laid out in pixels of the standard
// 8-point dialog font, 6 x 13 pixels a character.  These scale such pixels
// to the font the program uses, so that captions and values fit.
#pragma once
#include <QPointF>
#include <QRect>
#include <QSize>

class QFont;

// Horizontal and vertical factor of `font` against the standard font;
// never below 1 on either axis.
QPointF DialogFontScale(const QFont& font);
// The same for the application's font.
QPointF DialogFontScale();
QRect ScaleDialogRect(const QRect& rect, QPointF scale);
QSize ScaleDialogSize(const QSize& size, QPointF scale);
