// Where a toolbar or float bar stood: the six profile values of its section
// ("Toolbars\\" or "Floating bars\\" + the bar's window text).  Dock Type is
// 0 floating, 1 top, 2 right, 3 bottom, 4 left; the rectangle is in the
// frame's client coordinates.  A float bar docked in a tab group also keeps
// its tab's place in the group ("Tab", 1 for the first tab, 0 in no group)
// and whether it was in front ("Tab In Front", 1 or 0).
#pragma once
#include <QRect>
#include <string>
#include <utility>
#include <vector>

class QDockWidget;
class QMainWindow;
class QToolBar;

namespace platform {
class Profile;
}

constexpr const char* kToolbarsSection = "Toolbars\\";
constexpr const char* kFloatingBarsSection = "Floating bars\\";

struct tBarPlacement {
    int dockType = 0;
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
    int visible = 1;
    int tab = 0;
    int front = 0;
};

// The six values and, where the section has them, the tab's.
tBarPlacement ReadBarPlacement(const platform::Profile& profile, const std::string& section);
// The six values; the tab's too with `withTab` (a float bar's).
void WriteBarPlacement(platform::Profile& profile, const std::string& section, const tBarPlacement& placement,
                       bool withTab = false);

// The placement of a bar as the frame shows it now (`visible`: the record's
// flag), for a dock with its tab's place where it is in a tab group.
tBarPlacement PlacementOf(QMainWindow& frame, QToolBar& bar, bool visible);
tBarPlacement PlacementOf(QMainWindow& frame, QDockWidget& dock, bool visible);

// Docks the bar on the stored side; a float bar stored floating floats at
// its stored corner (0 on an axis outside the screen) with its stored size
// (no larger than the screen).
void ApplyPlacement(QMainWindow& frame, QDockWidget& dock, const tBarPlacement& placement);

// Puts toolbars on a side (Dock Type 1-4) in these lines, from the window's
// edge inwards, after the lines the side holds already.
void PlaceToolBarLines(QMainWindow& frame, int dockType, const std::vector<std::vector<QToolBar*>>& lines);

// Docks the shown bars stored docked on one side (Dock Type 1-4) in the
// lines and sizes their stored rectangles show: columns beside each other
// at the left and right, rows at the top and bottom, bars with the same
// rectangle in one tab group, their tabs in their stored order and the
// bar stored in front in front.
using tDockSpots = std::vector<std::pair<QDockWidget*, tBarPlacement>>;
void ArrangeDockedBars(QMainWindow& frame, int dockType, const tDockSpots& spots);
