#include "ui/frame/bar_layout.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLayoutItem>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <algorithm>
#include <limits>

#include "platform/profile.h"
#include "ui/bars/qt_bar_host.h"
#include "ui/frame/bar_lines.h"

namespace {

constexpr const char* kValueNames[] = {"Dock Type", "Left", "Right", "Bottom", "Top", "Visible"};
constexpr const char* kTabNames[] = {"Tab", "Tab In Front"};

int DockTypeOfArea(Qt::ToolBarArea area) {
    switch (area) {
        case Qt::TopToolBarArea: return 1;
        case Qt::RightToolBarArea: return 2;
        case Qt::BottomToolBarArea: return 3;
        case Qt::LeftToolBarArea: return 4;
        default: return 0;
    }
}

int DockTypeOfArea(Qt::DockWidgetArea area) {
    switch (area) {
        case Qt::TopDockWidgetArea: return 1;
        case Qt::RightDockWidgetArea: return 2;
        case Qt::BottomDockWidgetArea: return 3;
        case Qt::LeftDockWidgetArea: return 4;
        default: return 0;
    }
}

tBarPlacement FromRect(const QRect& r, int dockType, bool visible) {
    return {dockType, r.left(), r.right() + 1, r.bottom() + 1, r.top(), visible ? 1 : 0};
}

// The widget's rectangle in the frame's client coordinates.
QRect ClientRect(const QMainWindow& frame, const QWidget& widget) {
    const QRect global(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    return QRect(frame.mapFromGlobal(global.topLeft()), global.size());
}

}  // namespace

tBarPlacement ReadBarPlacement(const platform::Profile& profile, const std::string& section) {
    tBarPlacement p;  // its fields hold the defaults
    int* fields[] = {&p.dockType, &p.left, &p.right, &p.bottom, &p.top, &p.visible};
    for (int i = 0; i < 6; ++i) *fields[i] = profile.GetProfileInt(section.c_str(), kValueNames[i], *fields[i]);
    p.tab = profile.GetProfileInt(section.c_str(), kTabNames[0], 0);
    p.front = profile.GetProfileInt(section.c_str(), kTabNames[1], 0);
    return p;
}

void WriteBarPlacement(platform::Profile& profile, const std::string& section, const tBarPlacement& p, bool withTab) {
    const int values[] = {p.dockType, p.left, p.right, p.bottom, p.top, p.visible};
    for (int i = 0; i < 6; ++i) profile.WriteProfileInt(section.c_str(), kValueNames[i], values[i]);
    if (!withTab) return;
    profile.WriteProfileInt(section.c_str(), kTabNames[0], p.tab);
    profile.WriteProfileInt(section.c_str(), kTabNames[1], p.front);
}

tBarPlacement PlacementOf(QMainWindow& frame, QToolBar& bar, bool visible) {
    const int dockType = bar.isFloating() ? 0 : DockTypeOfArea(frame.toolBarArea(&bar));
    return FromRect(ClientRect(frame, bar), dockType, visible && !bar.isHidden());
}

namespace {

// The dock of a tab group that is in front (Qt moves the others out of the
// frame): the group's rectangle, which every bar of the group keeps, so that
// the next start sees one place and tabs them again.
QDockWidget& FrontOfGroup(QMainWindow& frame, QDockWidget& dock) {
    if (dock.isFloating()) return dock;
    const QRect inside = frame.rect();
    if (inside.intersects(dock.geometry())) return dock;
    for (QDockWidget* other : frame.tabifiedDockWidgets(&dock))
        if (!other->isHidden() && inside.intersects(other->geometry())) return *other;
    return dock;
}

// The room of a tab group's bars: the front dock's rectangle, reaching
// across to the group's tabs where they run down its side (a dock that
// cannot be as wide as its group stands at the group's start).
QRect GroupRect(QMainWindow& frame, QDockWidget& front) {
    QRect r = ClientRect(frame, front);
    const QTabBar* tabs = qlm::TabOfDock(frame, front).first;
    if (!tabs || !qlm::TabsRunDown(*tabs)) return r;
    const QRect bar = ClientRect(frame, *tabs);
    if (bar.left() > r.right())
        r.setRight(bar.left() - 1);
    else if (bar.right() < r.left())
        r.setLeft(bar.right() + 1);
    return r;
}

}  // namespace

tBarPlacement PlacementOf(QMainWindow& frame, QDockWidget& dock, bool visible) {
    const int dockType = dock.isFloating() ? 0 : DockTypeOfArea(frame.dockWidgetArea(&dock));
    tBarPlacement p = FromRect(GroupRect(frame, FrontOfGroup(frame, dock)), dockType, visible && !dock.isHidden());
    if (const auto [bar, index] = qlm::TabOfDock(frame, dock); bar) {
        p.tab = index + 1;
        p.front = bar->currentIndex() == index ? 1 : 0;
    }
    return p;
}

namespace {

constexpr Qt::ToolBarArea kToolBarAreas[] = {Qt::TopToolBarArea, Qt::RightToolBarArea, Qt::BottomToolBarArea,
                                             Qt::LeftToolBarArea};
constexpr Qt::DockWidgetArea kDockAreas[] = {Qt::TopDockWidgetArea, Qt::RightDockWidgetArea, Qt::BottomDockWidgetArea,
                                             Qt::LeftDockWidgetArea};

bool IsDocked(int dockType) { return dockType >= 1 && dockType <= 4; }

QSize ScreenSize() {
    if (const QScreen* s = QGuiApplication::primaryScreen()) return s->size();
    return QSize(1024, 768);
}

bool SameRect(const tBarPlacement& a, const tBarPlacement& b) {
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

// What the tabs of the dock's tab group take across its line beside the
// dock: their width where they run down the group's side (in a column),
// their height where they run along its bottom (in a row); 0 for a dock in
// no group.
int TabsAcross(QMainWindow& frame, QDockWidget& dock, bool columns) {
    const QTabBar* bar = qlm::TabOfDock(frame, dock).first;
    if (!bar || qlm::TabsRunDown(*bar) != columns) return 0;
    return columns ? bar->sizeHint().width() : bar->sizeHint().height();
}

// True when Qt can make a line of these bars (no tab group among them)
// neither wider nor narrower (a row neither higher nor lower): no bar may
// be wider than the least width one of them needs.
bool FixedAcross(const std::vector<QDockWidget*>& docks, bool columns) {
    int least = 0;
    int most = QWIDGETSIZE_MAX;
    for (QDockWidget* dock : docks) {
        const QWidgetItem item(dock);
        least = std::max(least, columns ? item.minimumSize().width() : item.minimumSize().height());
        most = std::min(most, columns ? item.maximumSize().width() : item.maximumSize().height());
    }
    return most <= least;
}

}  // namespace

void ApplyPlacement(QMainWindow& frame, QDockWidget& dock, const tBarPlacement& p) {
    if (IsDocked(p.dockType)) {
        dock.setFloating(false);
        frame.addDockWidget(kDockAreas[p.dockType - 1], &dock);
        return;
    }
    const QSize screen = ScreenSize();
    QPoint at = frame.mapToGlobal(QPoint(p.left, p.top));
    if (at.x() < 0 || at.x() > screen.width() - 10) at.setX(0);
    if (at.y() < 0 || at.y() > screen.height() - 10) at.setY(0);
    // Floating again would hide and show a bar already floating: its window
    // unmapped and mapped again while the window manager frames it.
    if (!dock.isFloating()) dock.setFloating(true);
    // A bar that was never stored (all four 0) keeps the size it asks for.
    const int width = std::min(p.right - p.left, screen.width());
    const int height = std::min(p.bottom - p.top, screen.height());
    QSize size = dock.size();
    if (width > 0 && height > 0)
        size = QSize(std::max(width, dock.minimumWidth()), std::max(height, dock.minimumHeight()));
    // The stored rectangle is the bar's own, without the window manager's
    // frame: the bar goes back there, its frame around it (a move would put
    // the frame's corner there instead, the bar a title bar lower... and
    // higher at every start).
    dock.setGeometry(QRect(at, size));
}

void PlaceToolBarLines(QMainWindow& frame, int dockType, const std::vector<std::vector<QToolBar*>>& lines) {
    if (!IsDocked(dockType)) return;
    const Qt::ToolBarArea area = kToolBarAreas[dockType - 1];
    bool sideHoldsBars = false;
    for (const QToolBar* bar : frame.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (frame.toolBarArea(bar) == area && !bar->isHidden()) sideHoldsBars = true;
    for (const std::vector<QToolBar*>& line : lines) {
        if (line.empty()) continue;
        if (sideHoldsBars) frame.addToolBarBreak(area);
        for (QToolBar* bar : line) frame.addToolBar(area, bar);
        sideHoldsBars = true;
    }
}

namespace {

// The sizes the lines of stored bars ask for across the side (widths of
// columns, heights of rows), the bars already docked and tabbed in them.
// A line is as wide (a row as high) as its widest bar with the tabs of its
// group: a line sized by a narrower bar would be given the least width its
// bars allow instead.
QList<int> LineSizes(QMainWindow& frame, const tDockSpots& spots, const std::vector<std::vector<int>>& lines,
                     bool columns) {
    QList<int> sizes;
    std::vector<int> starts;
    std::vector<bool> fixed;
    for (const std::vector<int>& line : lines) {
        int size = 0;
        int start = std::numeric_limits<int>::max();
        bool grouped = false;
        std::vector<QDockWidget*> docks;
        for (int index : line) {
            const auto& [dock, p] = spots[static_cast<size_t>(index)];
            const int tabs = TabsAcross(frame, *dock, columns);
            size = std::max(size, (columns ? p.right - p.left : p.bottom - p.top) + tabs);
            start = std::min(start, columns ? p.left : p.top);
            grouped = grouped || tabs > 0;
            docks.push_back(dock);
        }
        sizes.push_back(size);
        starts.push_back(start);
        fixed.push_back(!grouped && FixedAcross(docks, columns));
    }
    // Qt sizes the side as its lines with a separator after each but the
    // last, and lays it out without one after a line it can make neither
    // wider nor narrower: where the stored lines touch, such a line asks
    // for a separator less (and keeps its width), so that the side and the
    // other lines come back at their widths.
    const int separator = frame.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &frame);
    for (size_t l = 0; l + 1 < starts.size(); ++l) {
        const auto at = static_cast<qsizetype>(l);
        if (fixed[l] && starts[l + 1] <= starts[l] + sizes[at]) sizes[at] -= separator;
    }
    return sizes;
}

}  // namespace

void ArrangeDockedBars(QMainWindow& frame, int dockType, const tDockSpots& spots) {
    if (!IsDocked(dockType) || spots.empty()) return;
    const Qt::DockWidgetArea area = kDockAreas[dockType - 1];
    // Lines run along the side: columns at the left and right.
    const bool columns = dockType == 2 || dockType == 4;
    const Qt::Orientation along = columns ? Qt::Vertical : Qt::Horizontal;
    const Qt::Orientation across = columns ? Qt::Horizontal : Qt::Vertical;
    std::vector<tBarSpot> bars;
    for (size_t i = 0; i < spots.size(); ++i) bars.push_back({static_cast<int>(i), spots[i].second});
    // The bars of a tab group (stored with one rectangle) keep this order in
    // their line: their tabs' order.
    std::stable_sort(bars.begin(), bars.end(),
                     [](const tBarSpot& a, const tBarSpot& b) { return a.placement.tab < b.placement.tab; });
    std::vector<std::vector<int>> lines = StoredBarLines(bars, dockType);
    // Qt adds a new line of docks after the last one (to its right, or below
    // it): the lines go in the order of their left or top edges.
    if (dockType == 2 || dockType == 3) std::reverse(lines.begin(), lines.end());
    QList<QDockWidget*> lineFirsts;
    std::vector<std::pair<QList<QDockWidget*>, QList<int>>> inLines;
    std::vector<std::pair<QDockWidget*, QDockWidget*>> tabs;
    for (size_t l = 0; l < lines.size(); ++l) {
        QList<QDockWidget*> docks;
        QList<int> sizes;
        const tBarPlacement* previous = nullptr;
        QDockWidget* previousDock = nullptr;
        for (int index : lines[l]) {
            QDockWidget* dock = spots[static_cast<size_t>(index)].first;
            const tBarPlacement& p = spots[static_cast<size_t>(index)].second;
            dock->setFloating(false);
            if (!previousDock) {
                frame.addDockWidget(area, dock, l == 0 ? along : across);
                lineFirsts.push_back(dock);
            } else if (SameRect(*previous, p)) {
                // Tabbed once the lines stand: Qt puts a bar split off a
                // bar in a tab group into that group.
                tabs.emplace_back(previousDock, dock);
                continue;  // the tab group keeps the size of its first bar
            } else {
                frame.splitDockWidget(previousDock, dock, along);
            }
            docks.push_back(dock);
            sizes.push_back(columns ? p.bottom - p.top : p.right - p.left);
            previous = &p;
            previousDock = dock;
        }
        inLines.emplace_back(docks, sizes);
    }
    for (const auto& [first, second] : tabs) {
        frame.tabifyDockWidget(first, second);
        qlm::LetGroupedBarGrow(*first);
        qlm::LetGroupedBarGrow(*second);
    }
    // Laid out with the grouped bars' new limits before they get their sizes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QList<int> lineSizes = LineSizes(frame, spots, lines, columns);
    frame.resizeDocks(lineFirsts, lineSizes, across);
    for (const auto& [docks, sizes] : inLines) frame.resizeDocks(docks, sizes, along);
    if (!lineFirsts.isEmpty()) lineFirsts.front()->raise();
    // Raising a bar of a tab group brings its tab to the front.
    for (const auto& [dock, p] : spots)
        if (p.front == 1 && !frame.tabifiedDockWidgets(dock).isEmpty()) dock->raise();
}
