/*
 * Turns dialog units into pixels. A font is measured against a standard character of 6 by 13
 * pixels, and the resulting scale multiplies the base of 1.5 pixels per unit across and 1.625
 * down. The integer conversions use the application font; without a GUI application, which font
 * metrics need, the scale is 1.
 */
#include "dravel_ui/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kStandardCharWidth = 6.0;
constexpr double kStandardCharHeight = 13.0;
constexpr double kUnitsPerCharX = 4.0;
constexpr double kUnitsPerCharY = 8.0;
constexpr const char* kSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

int Pixels(int units, double perUnit) { return static_cast<int>(std::lround(units * perUnit)); }

}  // namespace

QPointF DialogFontScale(const QFont& font) {
    const QFontMetricsF metrics(font);
    // The average width of the letters, as dialog units take it, and the
    // height of a line in whole pixels, as the font's texts are laid out.
    const double width = metrics.horizontalAdvance(QString::fromLatin1(kSample)) / 52.0;
    const double height = QFontMetrics(font).height();
    // A font smaller than the standard still gets scale 1; a line height of 26 gives 2.
    return QPointF(std::max(1.0, width / kStandardCharWidth), std::max(1.0, height / kStandardCharHeight));
}

namespace {

bool GuiRunning() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

QPointF UnitPixels(QPointF scale) {
    return QPointF(kStandardCharWidth / kUnitsPerCharX * scale.x(), kStandardCharHeight / kUnitsPerCharY * scale.y());
}

}  // namespace

QPointF DialogUnitPixels(const QFont& font) { return UnitPixels(GuiRunning() ? DialogFontScale(font) : QPointF(1, 1)); }

QPointF DialogUnitPixels() { return UnitPixels(GuiRunning() ? DialogFontScale(QApplication::font()) : QPointF(1, 1)); }

int DialogUnitsX(int units) { return Pixels(units, DialogUnitPixels().x()); }

int DialogUnitsY(int units) { return Pixels(units, DialogUnitPixels().y()); }

QSize DialogUnits(int width, int height) {
    const QPointF unit = DialogUnitPixels();
    return {Pixels(width, unit.x()), Pixels(height, unit.y())};
}

QRect DialogRect(int x, int y, int width, int height) {
    const QPointF unit = DialogUnitPixels();
    // Edges are rounded rather than sizes, so adjoining rectangles meet without gaps. At scale 1,
    // x = 1 and width = 1 give edges 2 and 3, a width of 1, where DialogUnits would give 2.
    const int left = Pixels(x, unit.x()), top = Pixels(y, unit.y());
    return {left, top, Pixels(x + width, unit.x()) - left, Pixels(y + height, unit.y()) - top};
}
