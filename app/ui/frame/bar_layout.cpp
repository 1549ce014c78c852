#include "ui/frame/bar_layout.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>

#include "platform/profile.h"

namespace {

constexpr const char* kValueNames[] = {"Dock Type", "Left", "Right", "Bottom", "Top", "Visible"};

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
QRect ClientRect(QMainWindow& frame, QWidget& widget) {
    const QRect global(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    return QRect(frame.mapFromGlobal(global.topLeft()), global.size());
}

}  // namespace

tBarPlacement ReadBarPlacement(const platform::Profile& profile, const std::string& section) {
    tBarPlacement p;  // its fields hold the defaults
    int* fields[] = {&p.dockType, &p.left, &p.right, &p.bottom, &p.top, &p.visible};
    for (int i = 0; i < 6; ++i) *fields[i] = profile.GetProfileInt(section.c_str(), kValueNames[i], *fields[i]);
    return p;
}

void WriteBarPlacement(platform::Profile& profile, const std::string& section, const tBarPlacement& p) {
    const int values[] = {p.dockType, p.left, p.right, p.bottom, p.top, p.visible};
    for (int i = 0; i < 6; ++i) profile.WriteProfileInt(section.c_str(), kValueNames[i], values[i]);
}

tBarPlacement PlacementOf(QMainWindow& frame, QToolBar& bar, bool visible) {
    const int dockType = bar.isFloating() ? 0 : DockTypeOfArea(frame.toolBarArea(&bar));
    return FromRect(ClientRect(frame, bar), dockType, visible && !bar.isHidden());
}

tBarPlacement PlacementOf(QMainWindow& frame, QDockWidget& dock, bool visible) {
    const int dockType = dock.isFloating() ? 0 : DockTypeOfArea(frame.dockWidgetArea(&dock));
    return FromRect(ClientRect(frame, dock), dockType, visible && !dock.isHidden());
}

void ApplyPlacement(QMainWindow& frame, QToolBar& bar, const tBarPlacement& p) {
    static const Qt::ToolBarArea kAreas[] = {Qt::TopToolBarArea, Qt::RightToolBarArea, Qt::BottomToolBarArea,
                                             Qt::LeftToolBarArea};
    if (p.dockType >= 1 && p.dockType <= 4) frame.addToolBar(kAreas[p.dockType - 1], &bar);
}

void ApplyPlacement(QMainWindow& frame, QDockWidget& dock, const tBarPlacement& p) {
    static const Qt::DockWidgetArea kAreas[] = {Qt::TopDockWidgetArea, Qt::RightDockWidgetArea,
                                                Qt::BottomDockWidgetArea, Qt::LeftDockWidgetArea};
    if (p.dockType >= 1 && p.dockType <= 4) {
        dock.setFloating(false);
        frame.addDockWidget(kAreas[p.dockType - 1], &dock);
        return;
    }
    QSize screen(1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->size();
    QPoint at = frame.mapToGlobal(QPoint(p.left, p.top));
    if (at.x() < 0 || at.x() > screen.width() - 10) at.setX(0);
    if (at.y() < 0 || at.y() > screen.height() - 10) at.setY(0);
    dock.setFloating(true);
    dock.move(at);
}
