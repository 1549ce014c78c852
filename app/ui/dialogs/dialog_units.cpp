/*
 * Scales layout rectangles and sizes with separate factors for x and y, rounding each number on
 * its own.
 */
#include "ui/dialogs/dialog_units.h"

#include <QApplication>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest pixel, halves away from zero: 13 at 1.5 gives 20.
int Scaled(int pixels, double factor) { return static_cast<int>(std::lround(pixels * factor)); }

}  // namespace

QPointF DialogFontScale() { return DialogFontScale(QApplication::font()); }

QRect ScaleDialogRect(const QRect& rect, QPointF scale) {
    return QRect(Scaled(rect.x(), scale.x()), Scaled(rect.y(), scale.y()), Scaled(rect.width(), scale.x()),
                 Scaled(rect.height(), scale.y()));
}

QSize ScaleDialogSize(const QSize& size, QPointF scale) {
    return QSize(Scaled(size.width(), scale.x()), Scaled(size.height(), scale.y()));
}
