// Dialog units of the bars' and dialogs' templates ("MS Sans Serif" 8) in
// pixels: a horizontal unit is 3/2 pixels, a vertical one 13/8, rounded.
#pragma once
#include <QRect>
#include <QSize>

constexpr int DialogUnitsX(int units) { return (units * 3 + 1) / 2; }
constexpr int DialogUnitsY(int units) { return (units * 13 + 4) / 8; }
constexpr QSize DialogUnits(int width, int height) { return {DialogUnitsX(width), DialogUnitsY(height)}; }
constexpr QRect DialogRect(int x, int y, int width, int height) {
    return {DialogUnitsX(x), DialogUnitsY(y), DialogUnitsX(width), DialogUnitsY(height)};
}
