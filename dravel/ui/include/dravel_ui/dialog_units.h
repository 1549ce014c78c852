// Dialog units of the bars' and dialogs' templates in pixels.  A template
// was drawn for "MS Sans Serif" 8, whose letters average 6 pixels across in
// a line 13 pixels high: a horizontal unit is a quarter of that width
// (3/2 pixels), a vertical one an eighth of that height (13/8 pixels).  Laid
// out here, a unit follows the font the controls show their texts in (the
// application's), so that a template's texts fit as they did in its own
// font; a unit is never smaller than the standard font's.
#pragma once
#include <QPointF>
#include <QRect>
#include <QSize>

#include "sdk/types.h"

class QFont;

// Horizontal and vertical factor of `font` against the standard font;
// never below 1 on either axis.
QL_API QPointF DialogFontScale(const QFont& font);

// Pixels of one horizontal and one vertical unit at `font`; without a
// running GUI application, the standard font's.
QL_API QPointF DialogUnitPixels(const QFont& font);
// The same at the application's font.
QL_API QPointF DialogUnitPixels();

// Units to pixels at the application's font.  Rectangles map their edges,
// so controls that meet in units meet in pixels.
QL_API int DialogUnitsX(int units);
QL_API int DialogUnitsY(int units);
QL_API QSize DialogUnits(int width, int height);
QL_API QRect DialogRect(int x, int y, int width, int height);

// Units to pixels of the standard font itself, for areas whose contents
// are drawn to fixed pixel sizes.
constexpr QSize StandardDialogUnits(int width, int height) { return {(width * 3 + 1) / 2, (height * 13 + 4) / 8}; }
