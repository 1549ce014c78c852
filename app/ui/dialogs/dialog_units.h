// The bars' and dialogs' controls were laid out in pixels of the standard
// 8-point dialog font, 6 x 13 pixels a character.  These scale such pixels
// to the font the program uses, so that captions and values fit.
#pragma once
#include <QPointF>
#include <QRect>
#include <QSize>

#include "dravel_ui/dialog_units.h"  // DialogFontScale(const QFont&)

// The factor of the application's font against the standard font.
QPointF DialogFontScale();
QRect ScaleDialogRect(const QRect& rect, QPointF scale);
QSize ScaleDialogSize(const QSize& size, QPointF scale);
