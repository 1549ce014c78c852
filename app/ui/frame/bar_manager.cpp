#include "ui/frame/bar_manager.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

#include "core/loader/frame_services.h"
#include "core/startup/debug_log.h"
#include "platform/profile.h"
#include "ui/bars/qt_bar_host.h"
#include "ui/frame/bar_layout.h"
#include "ui/frame/window_placement.h"

namespace {

QDockWidget* DockOf(const DialogBars& record) {
    return record.window ? qobject_cast<QDockWidget*>(record.window->Container()) : nullptr;
}

}  // namespace

CBarManager::CBarManager(QMainWindow& frame, platform::Profile& profile, tFrameServices& services)
    : frame_(frame), profile_(profile), toolBars_(services), floatBars_(services) {
    KeepDockTabsInView(frame_);
}

void CBarManager::RegisterBuiltinBars(QToolBar* mainToolBar, QWidget* toolbox,
                                      const std::vector<QWidget*>& numericBars) {
    MainLog("\n Adding Main ToolBar into set of toolbars");
    toolBars_.AddToolBar(mainToolBar, "Main ToolBar", "&View\\Tool Bars", 1);
    MainLog("\n Adding internal ToolBoxes into set of floatbars");
    if (toolbox) {
        floatBars_.AddFloatBar(toolbox, "Side MenuBar", "Main ToolBox", "&View\\Float Bars", nullptr, 1);
        ownBars_.push_back(toolbox);
    }
    for (QWidget* bar : numericBars) {
        if (!bar) continue;
        floatBars_.AddFloatBar(bar, "Numeric input bars", "Numeric Bars", "&View\\Float Bars", nullptr, 1);
        ownBars_.push_back(bar);
    }
}

void CBarManager::LoadToolBarLayout() {
    for (int k = 0; k < toolBars_.Count(); ++k) {
        const ::ToolBars* record = toolBars_.Bar(k);
        const tBarPlacement placement = ReadBarPlacement(profile_, std::string(kToolbarsSection) + record->name);
        if (record->toolbar) ApplyPlacement(frame_, *record->toolbar, placement);
        toolBars_.ShowBar(k, placement.visible == 1);
    }
}

bool CBarManager::RestoreFloatBars() {
    if (!floatBarsPending_) return false;
    for (int k = 0; k < floatBars_.Count(); ++k) {
        const DialogBars* record = floatBars_.Bar(k);
        const std::string section = std::string(kFloatingBarsSection) + record->name;
        const tBarPlacement placement = ReadBarPlacement(profile_, section);
        // A bar never placed before stays docked where the host put it.
        QDockWidget* dock = DockOf(*record);
        if (dock && profile_.HasSection(section.c_str())) ApplyPlacement(frame_, *dock, placement);
        if (placement.visible == 1) floatBars_.ShowBar(k, true);
    }
    FitBarsToScreen();
    floatBarsPending_ = false;
    return true;
}

void CBarManager::SaveBarLayouts() {
    MainLog("\n Saving Toobars Info...");
    for (int k = 0; k < toolBars_.Count(); ++k) {
        const ::ToolBars* record = toolBars_.Bar(k);
        if (!record->toolbar) continue;
        WriteBarPlacement(profile_, std::string(kToolbarsSection) + record->name,
                          PlacementOf(frame_, *record->toolbar, record->visible != 0));
    }
    MainLog("DONE");
    MainLog("\n Saving Floatbars Info...");
    for (int k = 0; k < floatBars_.Count(); ++k) {
        const DialogBars* record = floatBars_.Bar(k);
        QDockWidget* dock = DockOf(*record);
        if (!dock) continue;
        WriteBarPlacement(profile_, std::string(kFloatingBarsSection) + record->name,
                          PlacementOf(frame_, *dock, record->visible != 0));
    }
    MainLog("DONE");
}

void CBarManager::ToggleDocking(const QWidget* bar) {
    for (int k = 0; k < floatBars_.Count(); ++k) {
        const DialogBars* record = floatBars_.Bar(k);
        if (!record->window || record->bar != bar) continue;
        QDockWidget* dock = DockOf(*record);
        if (!dock) continue;
        if (dock->isFloating())
            dock->setFloating(false);
        else
            FloatBesideDock(*dock);
    }
}

int CBarManager::SideWidth(Qt::DockWidgetArea area) const {
    int width = 0;
    for (QDockWidget* dock : frame_.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (!dock->isHidden() && !dock->isFloating() && frame_.dockWidgetArea(dock) == area)
            width = std::max(width, dock->sizeHint().width());
    return width;
}

bool CBarManager::IsOwnBar(const QDockWidget& dock) const {
    const QWidget* bar = dock.widget();
    return bar && std::find(ownBars_.begin(), ownBars_.end(), bar) != ownBars_.end();
}

QRect CBarManager::ScreenRoom() const {
    const QScreen* shown = frame_.screen() ? frame_.screen() : QGuiApplication::primaryScreen();
    if (!shown) return QRect(0, 0, 1024, 768);
    // The window manager's frame around the window, where it has one.
    const QRect outer = frame_.frameGeometry();
    const QRect inner = frame_.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    return shown->availableGeometry().marginsRemoved(frame);
}

void CBarManager::ShowAtStart() {
    const QRect room = ScreenRoom();
    const std::optional<tWindowPlacement> saved = ReadWindowPlacement(profile_);
    // Qt keeps the rectangle a window had when it was maximized as its normal
    // geometry: the saved one, so that it survives a session spent maximized.
    frame_.setGeometry(saved ? FitRectInto(saved->normal, room) : room);
    if (!saved || saved->maximized) {
        frame_.setWindowState(frame_.windowState() | Qt::WindowMaximized);
        frame_.setGeometry(room);
    }
    frame_.show();
}

void CBarManager::SaveWindowPlacement() {
    WriteWindowPlacement(profile_, {frame_.normalGeometry(), frame_.isMaximized()});
}

void CBarManager::FitBarsToScreen() {
    // The plug-ins' bars scroll where their side cannot give them their
    // whole height; the toolbox and the numeric bars always stand whole.
    for (int k = 0; k < floatBars_.Count(); ++k) {
        const DialogBars* record = floatBars_.Bar(k);
        QDockWidget* dock = DockOf(*record);
        if (record->bar && dock && !IsOwnBar(*dock)) LetBarScroll(*record->bar);
    }
    const QRect room = ScreenRoom();
    const QWidget* views = frame_.centralWidget();
    const int besideViews = views ? frame_.height() - views->height() : 0;
    const auto keepWhole = [this](const QDockWidget& dock) { return IsOwnBar(dock); };
    // The views keep at least half the width; the bars at the sides share the rest.
    const int sidesWidth = std::min(room.width(), frame_.width()) / 2;
    const int height = room.height() - besideViews;
    const int right = FitDockedBars(frame_, Qt::RightDockWidgetArea,
                                    QSize(sidesWidth - SideWidth(Qt::LeftDockWidgetArea), height), keepWhole);
    FitDockedBars(frame_, Qt::LeftDockWidgetArea, QSize(sidesWidth - right, height), keepWhole);
    if (!frame_.isMaximized() && !frame_.isFullScreen()) {
        if (QLayout* frameLayout = frame_.layout()) frameLayout->activate();
        const QRect now = frame_.geometry();
        if (!room.contains(now)) frame_.setGeometry(now.intersected(room).isEmpty() ? room : now.intersected(room));
    }
}
