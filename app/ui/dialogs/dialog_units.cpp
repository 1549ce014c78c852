#include "ui/dialogs/dialog_units.h"

#include <QApplication>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kStandardCharWidth = 6.0;
constexpr double kStandardCharHeight = 13.0;
constexpr const char* kSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

int Scaled(int pixels, double factor) { return static_cast<int>(std::lround(pixels * factor)); }

}  // namespace

QPointF DialogFontScale(const QFont& font) {
    const QFontMetricsF metrics(font);
    // The average width of the letters, as dialog units take it.
    const double width = metrics.horizontalAdvance(QString::fromLatin1(kSample)) / 52.0;
    return QPointF(std::max(1.0, width / kStandardCharWidth), std::max(1.0, metrics.height() / kStandardCharHeight));
}

QPointF DialogFontScale() { return DialogFontScale(QApplication::font()); }

QRect ScaleDialogRect(const QRect& rect, QPointF scale) {
    return QRect(Scaled(rect.x(), scale.x()), Scaled(rect.y(), scale.y()), Scaled(rect.width(), scale.x()),
                 Scaled(rect.height(), scale.y()));
}

QSize ScaleDialogSize(const QSize& size, QPointF scale) {
    return QSize(Scaled(size.width(), scale.x()), Scaled(size.height(), scale.y()));
}
