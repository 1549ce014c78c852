#include "ui/frame/bar_manager.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <utility>

#include "core/loader/frame_services.h"
#include "core/startup/debug_log.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "ui/bars/qt_bar_host.h"
#include "ui/frame/bar_layout.h"
#include "ui/frame/bar_lines.h"
#include "ui/frame/coming_frame.h"
#include "ui/frame/window_placement.h"

using qlm::CBarManager;

namespace {

// Room left after each toolbar of a row (Qt packs them without spacing; the
// few pixels keep a row from being filled to its last pixel).
constexpr int kToolBarGap = 4;

// How often the frame of a watched window is looked at.
constexpr int kFrameCheckMs = 100;

QDockWidget* DockOf(const DialogBars& record) {
    return record.window ? qobject_cast<QDockWidget*>(record.window->Container()) : nullptr;
}

// Runs `then` once, after `window` is first exposed on the screen (placed
// and framed by a window manager where there is one); at the latest after a
// few seconds.
class COnScreen : public QObject {
public:
    COnScreen(QWidget& window, std::function<void()> then) : QObject(&window), then_(std::move(then)) {
        if (QWindow* handle = window.windowHandle()) {
            if (handle->isExposed()) {
                Run();
                return;
            }
            handle->installEventFilter(this);
        }
        QTimer::singleShot(kLatestMs, this, [this] { Run(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) Run();
        return false;
    }

private:
    static constexpr int kLatestMs = 5000;

    // Later in the event loop: the window's place arrives with its exposure.
    void Run() {
        if (!then_) return;
        QTimer::singleShot(0, parent(), std::exchange(then_, nullptr));
        deleteLater();
    }

    std::function<void()> then_;
};

void WhenOnScreen(QWidget& window, std::function<void()> then) { new COnScreen(window, std::move(then)); }

}  // namespace

CBarManager::CBarManager(QMainWindow& frame, platform::Profile& profile, tFrameServices& services)
    : frame_(frame), profile_(profile), toolBars_(services), floatBars_(services) {
    qlm::KeepDockTabsInView(frame_);
    frameCheck_.setInterval(kFrameCheckMs);
    QObject::connect(&frameCheck_, &QTimer::timeout, &frame_, [this] { KeepFrameOnScreen(); });
}

void CBarManager::RegisterBuiltinBars(QToolBar* mainToolBar, QWidget* toolbox,
                                      const std::vector<QWidget*>& numericBars) {
    MainLog("\n Adding Main ToolBar into set of toolbars");
    toolBars_.AddToolBar(mainToolBar, "Main ToolBar", "&View\\Tool Bars", 1);
    MainLog("\n Adding internal ToolBoxes into set of floatbars");
    // The frame's own bars come from the program's module.
    const QLModule program = platform::programModule();
    if (toolbox) {
        floatBars_.AddFloatBar(toolbox, "Side MenuBar", "Main ToolBox", "&View\\Float Bars", program, 1);
        ownBars_.push_back(toolbox);
    }
    for (QWidget* bar : numericBars) {
        if (!bar) continue;
        floatBars_.AddFloatBar(bar, "Numeric input bars", "Numeric Bars", "&View\\Float Bars", program, 1);
        ownBars_.push_back(bar);
    }
}

void CBarManager::LoadToolBarLayout() {
    ExpectFrame();
    // The bars stored docked go back into their lines; the others (never
    // stored, or stored floating) stand at the top in rows as wide as the
    // window, so that every button shows.
    std::vector<tBarSpot> sides[5];
    std::vector<QToolBar*> unstored;
    std::vector<int> visible;
    for (int k = 0; k < toolBars_.Count(); ++k) {
        const ::ToolBars* record = toolBars_.Bar(k);
        const std::string section = std::string(kToolbarsSection) + record->name;
        const tBarPlacement placement = ReadBarPlacement(profile_, section);
        visible.push_back(placement.visible);
        QToolBar* bar = record->toolbar;
        if (!bar) continue;
        frame_.removeToolBar(bar);
        if (profile_.HasSection(section.c_str()) && placement.dockType >= 1 && placement.dockType <= 4)
            sides[placement.dockType].push_back({k, placement});
        else
            unstored.push_back(bar);
    }
    for (int side = 1; side <= 4; ++side) {
        std::vector<std::vector<QToolBar*>> lines;
        for (const std::vector<int>& line : StoredBarLines(sides[side], side)) {
            lines.emplace_back();
            for (int k : line) lines.back().push_back(toolBars_.Bar(k)->toolbar);
        }
        PlaceToolBarLines(frame_, side, lines);
    }
    std::vector<int> widths;
    for (QToolBar* bar : unstored) widths.push_back(bar->sizeHint().width());
    std::vector<std::vector<QToolBar*>> rows;
    for (const std::vector<int>& row : FlowToolBars(widths, StartGeometry().width(), kToolBarGap)) {
        rows.emplace_back();
        for (int i : row) rows.back().push_back(unstored[static_cast<size_t>(i)]);
    }
    PlaceToolBarLines(frame_, 1, rows);
    for (int k = 0; k < toolBars_.Count(); ++k) toolBars_.ShowBar(k, visible[static_cast<size_t>(k)] == 1);
}

bool CBarManager::RestoreFloatBars() {
    if (!floatBarsPending_) return false;
    // The plug-ins' bars scroll where their dock cannot give them their
    // whole height; the toolbox and the numeric bars always stand whole.
    for (int k = 0; k < floatBars_.Count(); ++k) {
        const DialogBars* record = floatBars_.Bar(k);
        QDockWidget* dock = DockOf(*record);
        if (record->bar && dock && !IsOwnBar(*dock)) qlm::LetBarScroll(*record->bar);
    }
    // A bar never placed before stays docked where the host put it; the
    // bars shown docked go back into their lines once they are shown.
    tDockSpots docked[5];
    tDockSpots floating;
    std::vector<int> shownFloating;
    for (int k = 0; k < floatBars_.Count(); ++k) {
        const DialogBars* record = floatBars_.Bar(k);
        const std::string section = std::string(kFloatingBarsSection) + record->name;
        const tBarPlacement placement = ReadBarPlacement(profile_, section);
        QDockWidget* dock = DockOf(*record);
        const bool stored = dock && profile_.HasSection(section.c_str());
        if (stored) {
            if (placement.visible == 1 && placement.dockType >= 1 && placement.dockType <= 4)
                docked[placement.dockType].emplace_back(dock, placement);
            else
                ApplyPlacement(frame_, *dock, placement);
            if (placement.dockType == 0) floating.emplace_back(dock, placement);
        }
        if (placement.visible != 1) continue;
        if (stored && placement.dockType == 0)
            shownFloating.push_back(k);
        else
            floatBars_.ShowBar(k, true);
    }
    bool arranged[5] = {};
    for (int side = 1; side <= 4; ++side) {
        ArrangeDockedBars(frame_, side, docked[side]);
        arranged[side] = !docked[side].empty();
    }
    // The floating bars once the main window is on the screen (this runs as
    // it is shown): their rectangles are in its client coordinates, which a
    // window manager fixes only as it frames the window, and a window
    // manager keeps them above the window only when it knows the window
    // first.  A floating bar shown for the first time takes the size it asks
    // for: the stored one again.
    std::vector<std::pair<QPointer<QDockWidget>, tBarPlacement>> toPlace(floating.begin(), floating.end());
    FitBarsToScreen(arranged[4], arranged[2]);
    WhenOnScreen(frame_, [this, shownFloating, toPlace] {
        comingFrame_.reset();  // framed now
        for (const auto& [dock, placement] : toPlace)
            if (dock) ApplyPlacement(frame_, *dock, placement);
        for (int k : shownFloating) floatBars_.ShowBar(k, true);
        // Once the shown bars have laid themselves out (a bar shown for the
        // first time takes the size it asks for).
        QTimer::singleShot(0, &frame_, [this, toPlace] {
            for (const auto& [dock, placement] : toPlace)
                if (dock) ApplyPlacement(frame_, *dock, placement);
        });
    });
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
                          PlacementOf(frame_, *dock, record->visible != 0), true);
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
            qlm::FloatBesideDock(*dock);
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

QRect CBarManager::ScreenRoom() const { return RoomInside(comingFrame_); }

QRect CBarManager::RoomInside(const std::optional<QMargins>& coming) const {
    const QScreen* shown = frame_.screen() ? frame_.screen() : QGuiApplication::primaryScreen();
    if (!shown) return QRect(0, 0, 1024, 768);
    // The window manager's frame around the window, where it has one (as
    // it is now: the widget's own frame geometry keeps the first one it met
    // until the window moves).
    const QWindow* handle = frame_.windowHandle();
    QMargins frame = handle && frame_.isVisible() ? handle->frameMargins() : QMargins();
    if (frame.isNull() && coming) frame = *coming;
    return shown->availableGeometry().marginsRemoved(frame);
}

QRect CBarManager::StartGeometry() const {
    const QRect room = ScreenRoom();
    const std::optional<tWindowPlacement> saved = ReadWindowPlacement(profile_);
    return saved && !saved->maximized ? FitRectInto(saved->normal, room) : room;
}

void CBarManager::ExpectFrame() {
    if (frameAsked_ || frame_.isVisible()) return;
    frameAsked_ = true;
    const std::optional<tWindowPlacement> saved = ReadWindowPlacement(profile_);
    comingFrame_ = qlm::ComingWindowFrame(frame_, !saved || saved->maximized);
}

void CBarManager::ShowAtStart() {
    // The window and its bars are laid out for the room they will have
    // inside the frame: a window manager frames the window only as it is
    // shown, and then takes the title bar's height from every docked bar.
    ExpectFrame();
    const std::optional<tWindowPlacement> saved = ReadWindowPlacement(profile_);
    const bool maximized = !saved || saved->maximized;
    const QRect room = ScreenRoom();
    // Qt keeps the rectangle a window had when it was maximized as its normal
    // geometry: the saved one, so that it survives a session spent maximized.
    // The frame expected then is a maximized window's; the normal rectangle
    // is fitted to the screen, and its frame kept on it once it is restored.
    const QRect normalRoom = maximized ? RoomInside(std::nullopt) : room;
    frame_.setGeometry(saved ? FitRectInto(saved->normal, normalRoom) : normalRoom);
    if (maximized) {
        frame_.setWindowState(frame_.windowState() | Qt::WindowMaximized);
        frame_.setGeometry(room);
    }
    frame_.show();
}

void CBarManager::SaveWindowPlacement() {
    WriteWindowPlacement(profile_, {frame_.normalGeometry(), frame_.isMaximized()});
}

namespace {

// How long a window manager may take to settle a window it restored (on a
// loaded machine, seconds).
constexpr qint64 kFrameSettleMs = 10000;

}  // namespace

void CBarManager::WatchFrameOnScreen() {
    watchingFrame_.start();
    frameCheck_.start();
    KeepFrameOnScreen();
}

void CBarManager::KeepFrameOnScreen() {
    if (!watchingFrame_.isValid()) return;
    if (watchingFrame_.elapsed() > kFrameSettleMs) {
        watchingFrame_.invalidate();
        frameCheck_.stop();
        return;
    }
    if (!frame_.isVisible() ||
        (frame_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    // Restored to the whole screen's size at (0, 0), the window would have
    // its title bar above the screen, where it can be neither dragged nor
    // double-clicked.
    const QRect now = frame_.geometry();
    const QRect fitted = FitRectInto(now, ScreenRoom());
    if (fitted == now) return;
    watchingFrame_.invalidate();  // once: later moves are the user's
    frameCheck_.stop();
    frame_.setGeometry(fitted);
}

void CBarManager::FitBarsToScreen(bool leftArranged, bool rightArranged) {
    const QRect room = ScreenRoom();
    const QWidget* views = frame_.centralWidget();
    const int besideViews = views ? frame_.height() - views->height() : 0;
    const auto keepWhole = [this](const QDockWidget& dock) { return IsOwnBar(dock); };
    // The views keep at least half the width; the bars at the sides share
    // the rest, in the height of the window as it starts (a window left
    // smaller than the screen keeps its size).  A side the profile arranged
    // stays as it was.
    const QRect start = StartGeometry();
    const int sidesWidth = std::min(room.width(), start.width()) / 2;
    const int height = std::min(room.height(), start.height()) - besideViews;
    const int right =
        rightArranged ? SideWidth(Qt::RightDockWidgetArea)
                      : qlm::FitDockedBars(frame_, Qt::RightDockWidgetArea,
                                           QSize(sidesWidth - SideWidth(Qt::LeftDockWidgetArea), height), keepWhole);
    if (!leftArranged) qlm::FitDockedBars(frame_, Qt::LeftDockWidgetArea, QSize(sidesWidth - right, height), keepWhole);
    if (!frame_.isMaximized() && !frame_.isFullScreen()) {
        if (QLayout* frameLayout = frame_.layout()) frameLayout->activate();
        const QRect now = frame_.geometry();
        if (!room.contains(now)) frame_.setGeometry(now.intersected(room).isEmpty() ? room : now.intersected(room));
    }
}
