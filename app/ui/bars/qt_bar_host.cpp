#include "ui/bars/qt_bar_host.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetItem>
#include <algorithm>
#include <optional>
#include <vector>

#include "dravel_ui/rollup_bar.h"
#include "sdk/plugin.h"
#include "ui/dialogs/qt_translation.h"

namespace qlm {

// ---- toolbars ----

namespace {

// Qt shows an action's text where it has no tooltip; a tool button whose
// tip the registry left empty shows none.
class CEmptyTipFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto* button = qobject_cast<QToolButton*>(watched);
        QAction* action = button ? button->defaultAction() : nullptr;
        return action && action->property(kToolTipProperty).toString().isEmpty();
    }
};

}  // namespace

CQtToolBarWindow::CQtToolBarWindow(QToolBar* bar) : bar_(bar) {
    connection_ = QObject::connect(bar, &QToolBar::actionTriggered, bar, [this](QAction* action) {
        if (!click_ || !bar_) return;
        const int index = static_cast<int>(bar_->actions().indexOf(action));
        if (index >= 0) click_(index);
    });
}

CQtToolBarWindow::~CQtToolBarWindow() { QObject::disconnect(connection_); }

tToolButton CQtToolBarWindow::ButtonOf(const QAction* action) {
    tToolButton button;
    if (!action || action->isSeparator()) return button;
    const QVariant id = action->property(QL_BUTTON_ID);
    const QVariant data = action->property(QL_BUTTON_DATA);
    button.id = id.isValid() ? id.toInt() : 0;
    if (data.isValid()) button.handlers = reinterpret_cast<qlmProcsSet*>(static_cast<uintptr_t>(data.toULongLong()));
    return button;
}

QAction* CQtToolBarWindow::ActionAt(int index) const {
    if (!bar_) return nullptr;
    const QList<QAction*> actions = bar_->actions();
    return index >= 0 && index < actions.size() ? actions[index] : nullptr;
}

std::string CQtToolBarWindow::Text() const { return bar_ ? bar_->windowTitle().toStdString() : std::string(); }

void CQtToolBarWindow::SetText(const std::string& text) {
    if (bar_) bar_->setWindowTitle(QString::fromStdString(text));
}

int CQtToolBarWindow::ButtonCount() const { return bar_ ? static_cast<int>(bar_->actions().size()) : 0; }

tToolButton CQtToolBarWindow::Button(int index) const { return ButtonOf(ActionAt(index)); }

void CQtToolBarWindow::SetButtonTip(int index, const std::string& tip) {
    QAction* a = ActionAt(index);
    if (!a) return;
    const QString text = QString::fromStdString(tip);
    a->setToolTip(text);
    a->setProperty(kToolTipProperty, text);
    if (!text.isEmpty()) return;
    if (!emptyTips_) emptyTips_ = new CEmptyTipFilter(bar_);
    if (QWidget* w = bar_->widgetForAction(a)) w->installEventFilter(emptyTips_);
}

QString CQtToolBarWindow::ToolTipOf(const QAction* action) {
    return action ? action->property(kToolTipProperty).toString() : QString();
}

bool CQtToolBarWindow::IsButtonChecked(int index) const {
    QAction* a = ActionAt(index);
    return a && a->isChecked();
}

void CQtToolBarWindow::SetButtonChecked(int index, bool checked) {
    if (QAction* a = ActionAt(index)) a->setChecked(checked);
}

bool CQtToolBarWindow::ButtonContains(int index, POINT screen) const {
    QAction* a = ActionAt(index);
    QWidget* w = a ? bar_->widgetForAction(a) : nullptr;
    return w && w->rect().contains(w->mapFromGlobal(QPoint(screen.x, screen.y)));
}

void CQtToolBarWindow::SetClickHandler(std::function<void(int)> handler) { click_ = std::move(handler); }

void CQtToolBarWindow::Show(bool shown) {
    if (bar_) bar_->setVisible(shown);
}

bool CQtToolBarWindow::IsShown() const { return bar_ && bar_->isVisible(); }

void CQtToolBarWindow::Destroy() {
    QObject::disconnect(connection_);
    delete bar_.data();
}

// ---- float bars ----

int DockTitleWidth(const QDockWidget& dock) {
    const QStyle* style = dock.style();
    const int margin = style->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, &dock);
    const int buttonMargin = style->pixelMetric(QStyle::PM_DockWidgetTitleBarButtonMargin, nullptr, &dock);
    const int icon = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &dock);
    // The caption, the float button and the frame around them.
    return dock.fontMetrics().horizontalAdvance(dock.windowTitle()) + 2 * margin + icon + 2 * buttonMargin +
           2 * style->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, &dock) + 8;
}

namespace {

void FitTitle(QDockWidget& dock) { dock.setMinimumWidth(DockTitleWidth(dock)); }

// A double click on a docked bar's caption floats it beside the dock (Qt
// would float it where it is docked, over the other bars).
class CFloatOnDoubleClick : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dock = qobject_cast<QDockWidget*>(watched);
        if (!dock || event->type() != QEvent::MouseButtonDblClick || dock->isFloating()) return false;
        const auto* click = static_cast<QMouseEvent*>(event);
        const int titleBottom = dock->widget() ? dock->widget()->geometry().top() : 0;
        if (click->position().y() >= titleBottom) return false;
        FloatBesideDock(*dock);
        return true;
    }
};

}  // namespace

void FloatBesideDock(QDockWidget& dock) {
    if (dock.isFloating()) return;
    const QPoint docked = dock.mapToGlobal(QPoint(0, 0));
    dock.setFloating(true);
    // Beside the dock, not over the bars docked with it.
    const int gap = 8;
    QPoint at(docked.x() - dock.width() - gap, docked.y());
    if (at.x() < 0) at.setX(docked.x() + dock.width() + gap);
    dock.move(at);
}

namespace {

// The size a bar's dialog area has where it stands whole: its fixed size,
// or for an area that may be lower (its controls follow its bottom edge)
// the highest it may be.
QSize WholeSize(const QWidget& content) {
    const QSize most = content.maximumSize();
    return {most.width() < QWIDGETSIZE_MAX ? most.width() : content.width(),
            most.height() < QWIDGETSIZE_MAX ? most.height() : content.height()};
}

// A window manager's title bar, at most: the docked bars are fitted before
// the window has one, for the frame the manager said it would give it where
// it said so.
constexpr int kFrameAllowance = 32;

// A scroll area that asks for its widget's whole size and room for a
// vertical scroll bar (QScrollArea caps its size hint), and is never
// narrower than the widget with that bar.  A widget that may be lower than
// its whole size takes the area's height down to its least one before the
// area scrolls.
class CBarScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (!content) return QScrollArea::sizeHint();
        // Wide enough for the scroll bar too: where its dock cannot give it
        // the whole height, the bar appears beside the content, not over it.
        const int frame = 2 * frameWidth();
        const int bar = verticalScrollBar()->sizeHint().width();
        // An area that may be lower asks for less than its least height
        // (by a title bar the window may get after the bars were fitted):
        // what its side has beyond the other bars' whole heights comes to it.
        const QSize whole = WholeSize(*content);
        if (content->minimumHeight() < whole.height())
            return QSize(whole.width() + bar + frame,
                         std::max(content->minimumHeight() - kFrameAllowance, 3 * bar) + frame);
        return QSize(whole.width() + bar + frame, whole.height() + frame);
    }
    QSize minimumSizeHint() const override {
        const QWidget* content = widget();
        const int bar = verticalScrollBar()->sizeHint().width();
        const int frame = 2 * frameWidth();
        const int width = content ? WholeSize(*content).width() + bar + frame : QScrollArea::minimumSizeHint().width();
        return QSize(width, std::min(content ? content->minimumHeight() + frame : 0, 3 * bar + frame));
    }
};

// The least height a dock needs to show every control of its bar (with
// `allowance` more where its bar may be lower than its whole size).
int WholeHeight(QDockWidget& dock, int allowance = kFrameAllowance) {
    QWidget* bar = dock.widget();
    const int title = std::max(bar ? bar->geometry().top() : 0, dock.fontMetrics().height() + 6);
    auto* rollUp = qobject_cast<CRollUpBar*>(bar);
    const QWidget* content = rollUp ? rollUp->Content() : nullptr;
    // The title and the bar as they stand: before the frame's first layout
    // a dock may ask for a title's height more than it takes.
    const int least = bar ? title + QWidgetItem(bar).minimumSize().height() : QWidgetItem(&dock).minimumSize().height();
    // An area that may be lower than its whole size shows every control at
    // its least height; counted with room for a window manager's title bar
    // where the bars are fitted before the window has one.
    if (content && content->minimumHeight() < WholeSize(*content).height())
        return std::max(least, content->minimumHeight() + title + allowance);
    int height = bar ? title + QWidgetItem(bar).sizeHint().height() : QWidgetItem(&dock).sizeHint().height();
    if (content) height = std::max(height, content->height() + title);
    return std::max(height, least);
}

}  // namespace

void LetBarScroll(QWidget& bar) {
    auto* rollUp = qobject_cast<CRollUpBar*>(&bar);
    QWidget* content = rollUp ? rollUp->Content() : nullptr;
    if (!content || rollUp->widget() != content) return;  // not a roll-up bar, or done before
    auto* scroll = new CBarScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable: a fixed-size area keeps its size, one that may be lower
    // follows the dock's height down to its least one.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rollUp->setWidget(scroll);
    scroll->setWidget(content);
    // Docked, a fixed-size area takes no more than its height: what its side
    // has beyond that goes to the bars that may be lower than their whole
    // size.  Floating, it keeps any size it is given.
    if (content->minimumHeight() >= WholeSize(*content).height()) {
        const int whole = content->height() + 2 * scroll->frameWidth();
        if (auto* dock = qobject_cast<QDockWidget*>(rollUp->parentWidget())) {
            const auto cap = [scroll, whole](bool floating) {
                scroll->setMaximumHeight(floating ? QWIDGETSIZE_MAX : whole);
            };
            cap(dock->isFloating());
            QObject::connect(dock, &QDockWidget::topLevelChanged, scroll, cap);
        }
    }
    content->show();
}

namespace {

// The width a dock asks for to show its bar whole.
int WholeWidth(QDockWidget& dock) {
    const QWidgetItem item(&dock);
    return std::max(item.sizeHint().width(), item.minimumSize().width());
}

// A column of docked bars: its bars from the top, their height and width
// with the separators.
struct tDockColumn {
    std::vector<QDockWidget*> docks;
    int height = 0;
    int width = 0;
};

// Shows every tab of a tab bar: shortened texts rather than scroll arrows.
void ShowAllTabs(QTabBar& bar) {
    bar.setUsesScrollButtons(false);
    bar.setElideMode(Qt::ElideRight);
}

// Gives every tab bar the frame makes for its docks all its tabs in view,
// and keeps a tab bar without tabs hidden: when a tab group is made while
// the frame lays its docks out, Qt may show a tab bar it has just emptied
// over the new group's own, where it takes the clicks meant for their tabs.
class CDockTabsInView : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildPolished)
            if (auto* bar = qobject_cast<QTabBar*>(static_cast<QChildEvent*>(event)->child())) {
                ShowAllTabs(*bar);
                bar->installEventFilter(this);
            }
        if (event->type() == QEvent::Show)
            if (auto* bar = qobject_cast<QTabBar*>(watched); bar && bar->count() == 0)
                // Hidden once Qt is done showing it.
                QMetaObject::invokeMethod(
                    bar,
                    [bar] {
                        if (bar->count() == 0) bar->hide();
                    },
                    Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int FitDockedBars(QMainWindow& frame, Qt::DockWidgetArea area, QSize room,
                  const std::function<bool(const QDockWidget&)>& keepWhole) {
    const int separator = frame.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &frame);
    tDockColumn side;  // the column the bars stand in at first
    std::vector<QDockWidget*> keptBeside;
    std::vector<QDockWidget*> others;
    for (QDockWidget* dock : frame.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        if (dock->isHidden() || dock->isFloating() || frame.dockWidgetArea(dock) != area) continue;
        if (!frame.tabifiedDockWidgets(dock).isEmpty()) continue;
        if (keepWhole && keepWhole(*dock)) {
            const int height = WholeHeight(*dock) + separator;
            // Those the side's height cannot hold under the first go first
            // into the columns beside them.
            if (!side.docks.empty() && side.height + height > room.height()) {
                keptBeside.push_back(dock);
                continue;
            }
            side.docks.push_back(dock);
            side.height += height;
            side.width = std::max(side.width, WholeWidth(*dock) + separator);
        } else {
            others.push_back(dock);
        }
    }
    if (side.docks.empty() && others.empty()) return 0;
    // Each of the others that fits whole stands where it is.
    std::vector<QDockWidget*> overflow = keptBeside;
    for (QDockWidget* dock : others) {
        const int height = WholeHeight(*dock) + separator;
        if (side.height + height <= room.height()) {
            side.height += height;
            side.width = std::max(side.width, WholeWidth(*dock) + separator);
        } else {
            overflow.push_back(dock);
        }
    }
    // The rest go into columns beside it while the side's width allows.
    std::vector<tDockColumn> columns;
    std::vector<QDockWidget*> left;
    int width = side.width;
    for (QDockWidget* dock : overflow) {
        const int height = WholeHeight(*dock) + separator;
        const int dockWidth = WholeWidth(*dock) + separator;
        tDockColumn* into = nullptr;
        for (tDockColumn& column : columns) {
            const int wider = std::max(0, dockWidth - column.width);
            if (column.height + height <= room.height() && width + wider <= room.width()) {
                into = &column;
                break;
            }
        }
        if (into) {
            frame.splitDockWidget(into->docks.back(), dock, Qt::Vertical);
            width += std::max(0, dockWidth - into->width);
            into->docks.push_back(dock);
            into->height += height;
            into->width = std::max(into->width, dockWidth);
        } else if (width + dockWidth <= room.width()) {
            frame.addDockWidget(area, dock, Qt::Horizontal);
            columns.push_back({{dock}, height, dockWidth});
            width += dockWidth;
        } else {
            left.push_back(dock);
        }
    }
    // A bar that fits no column within the side's width stands whole
    // where it widens the side least, into the views' room where it must
    // (down to two thirds of theirs): a bar left where it stands would
    // make its column, and the window, higher than the screen.
    std::vector<QDockWidget*> unplaced;
    const int widest = room.width() + room.width() / 3;
    for (QDockWidget* dock : left) {
        const int height = WholeHeight(*dock) + separator;
        const int dockWidth = WholeWidth(*dock) + separator;
        tDockColumn* into = nullptr;
        int wider = dockWidth;  // a new column's
        for (tDockColumn& column : columns) {
            const int more = std::max(0, dockWidth - column.width);
            if (column.height + height <= room.height() && more < wider) {
                into = &column;
                wider = more;
            }
        }
        if (width + wider > widest) {
            unplaced.push_back(dock);
        } else if (into) {
            frame.splitDockWidget(into->docks.back(), dock, Qt::Vertical);
            into->docks.push_back(dock);
            into->height += height;
            into->width = std::max(into->width, dockWidth);
            width += wider;
        } else {
            frame.addDockWidget(area, dock, Qt::Horizontal);
            columns.push_back({{dock}, height, dockWidth});
            width += wider;
        }
    }
    // A bar kept whole never goes into a tab group: without room beside, it
    // stays under the others it is kept with.
    left.clear();
    for (QDockWidget* dock : unplaced)
        if (!(keepWhole && keepWhole(*dock))) left.push_back(dock);
    if (left.size() == 1) {
        // One bar left over shares a tab group with a placed bar of the
        // others as high as it, which stays in front; without one it stands
        // and scrolls.
        QDockWidget* last = left.front();
        const int height = WholeHeight(*last);
        for (tDockColumn& column : columns)
            for (QDockWidget* dock : column.docks)
                if (!(keepWhole && keepWhole(*dock)) && WholeHeight(*dock) >= height) {
                    frame.tabifyDockWidget(dock, last);
                    LetGroupedBarGrow(*dock);
                    LetGroupedBarGrow(*last);
                    dock->raise();
                    return width;
                }
        return width;
    }
    if (left.empty()) return width;
    QDockWidget* first = left.front();
    for (size_t i = 1; i < left.size(); ++i) frame.tabifyDockWidget(first, left[i]);
    first->raise();
    return width;
}

std::pair<const QTabBar*, int> TabOfDock(const QMainWindow& frame, const QDockWidget& dock) {
    if (dock.isFloating() || frame.tabifiedDockWidgets(const_cast<QDockWidget*>(&dock)).isEmpty()) return {nullptr, -1};
    // Qt marks each tab with its dock.
    const auto id = reinterpret_cast<quintptr>(&dock);
    for (const QTabBar* bar : frame.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        for (int i = 0; i < bar->count(); ++i)
            if (qvariant_cast<quintptr>(bar->tabData(i)) == id) return {bar, i};
    return {nullptr, -1};
}

bool TabsRunDown(const QTabBar& bar) {
    const QTabBar::Shape shape = bar.shape();
    return shape == QTabBar::RoundedEast || shape == QTabBar::RoundedWest || shape == QTabBar::TriangularEast ||
           shape == QTabBar::TriangularWest;
}

namespace {

// Qt moves the bars of a tab group behind the front one out of the frame.
bool InFront(const QMainWindow& frame, const QDockWidget& dock) {
    return !dock.isHidden() && !dock.isFloating() && frame.rect().intersects(dock.geometry());
}

// The shown docked bars in front that stand in one column with `dock`, from the top.
QList<QDockWidget*> ColumnOf(QMainWindow& frame, const QDockWidget& dock) {
    const Qt::DockWidgetArea area = frame.dockWidgetArea(const_cast<QDockWidget*>(&dock));
    const QRect at = dock.geometry();
    QList<QDockWidget*> column;
    for (QDockWidget* other : frame.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = other->geometry();
        if (InFront(frame, *other) && frame.dockWidgetArea(other) == area && g.left() <= at.right() &&
            at.left() <= g.right())
            column.push_back(other);
    }
    std::sort(column.begin(), column.end(), [](const QDockWidget* a, const QDockWidget* b) { return a->y() < b->y(); });
    return column;
}

// The heights of a column's bars once `lack` more pixels go to the bar at
// `to` (the end of the column for a bar that joins it): from the room left
// below its last bar, then from the bars higher than their whole height,
// from the top.  Nothing when the column has less to give.
std::optional<QList<int>> GiveRoom(QMainWindow& frame, const QList<QDockWidget*>& column, qsizetype to, int lack) {
    QList<int> heights;
    QList<int> whole;
    for (QDockWidget* bar : column) {
        heights.push_back(bar->height());
        whole.push_back(WholeHeight(*bar, 0));
    }
    if (to == column.size()) {
        heights.push_back(0);
        whole.push_back(0);
    }
    // The bars the frame made lower than their whole height (to make room
    // for a bar it split off) get it back too.
    int wanted = lack;
    for (qsizetype i = 0; i < column.size(); ++i)
        if (i != to && heights[i] < whole[i]) {
            wanted += whole[i] - heights[i];
            heights[i] = whole[i];
        }
    const QWidget* views = frame.centralWidget();
    const int below = views && !column.isEmpty() ? views->geometry().bottom() - column.back()->geometry().bottom() : 0;
    int given = std::clamp(below, 0, wanted);
    for (qsizetype i = 0; i < column.size() && given < wanted; ++i)
        if (i != to) {
            const int spare = std::min(wanted - given, std::max(0, heights[i] - whole[i]));
            heights[i] -= spare;
            given += spare;
        }
    if (given < wanted) return std::nullopt;
    heights[to] += lack;
    return heights;
}

// The bars of a tab group in their tabs' order.
QList<QDockWidget*> InTabOrder(const QMainWindow& frame, QList<QDockWidget*> group) {
    std::stable_sort(group.begin(), group.end(), [&frame](const QDockWidget* a, const QDockWidget* b) {
        return TabOfDock(frame, *a).second < TabOfDock(frame, *b).second;
    });
    return group;
}

}  // namespace

void LetGroupedBarGrow(QDockWidget& dock) {
    // A bar that stands in no scroll area yet is given one: its own size is fixed.
    if (QWidget* bar = dock.widget()) LetBarScroll(*bar);
    auto* rollUp = qobject_cast<CRollUpBar*>(dock.widget());
    if (auto* scroll = rollUp ? qobject_cast<QScrollArea*>(rollUp->widget()) : nullptr)
        scroll->setMaximumHeight(QWIDGETSIZE_MAX);
}

void FitDockedBar(QMainWindow& frame, QDockWidget& dock, bool mayMove) {
    if (!dock.isVisible() || dock.isFloating()) return;
    QList<QDockWidget*> group = frame.tabifiedDockWidgets(&dock);
    const bool grouped = !group.isEmpty();
    group.push_back(&dock);
    if (grouped) {
        for (QDockWidget* member : group) LetGroupedBarGrow(*member);
        // The frame lays the group out anew with the bars' new limits first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    QDockWidget* front = nullptr;
    int need = 0;
    for (QDockWidget* member : group) {
        if (InFront(frame, *member)) front = member;
        // The window has its frame by now: a bar alone needs no room for one.
        need = std::max(need, grouped ? WholeHeight(*member) : WholeHeight(*member, 0));
    }
    if (!front) return;
    if (const QTabBar* tabs = TabOfDock(frame, dock).first; tabs && TabsRunDown(*tabs))
        need = std::max(need, tabs->sizeHint().height());
    if (need <= front->height()) return;
    const QList<QDockWidget*> column = ColumnOf(frame, *front);
    if (const auto heights = GiveRoom(frame, column, column.indexOf(front), need - front->height())) {
        frame.resizeDocks(column, *heights, Qt::Vertical);
        return;
    }
    if (!mayMove) return;
    // No room for it here: the bar or group goes to the foot of another
    // column of its side that has the room.
    const Qt::DockWidgetArea area = frame.dockWidgetArea(front);
    const int separator = frame.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &frame);
    for (QDockWidget* other : frame.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        if (group.contains(other) || !InFront(frame, *other) || frame.dockWidgetArea(other) != area) continue;
        QList<QDockWidget*> there = ColumnOf(frame, *other);
        if (there.contains(front)) continue;
        const auto heights = GiveRoom(frame, there, there.size(), need + separator);
        if (!heights) continue;
        const QList<QDockWidget*> tabs = InTabOrder(frame, group);
        frame.splitDockWidget(there.back(), tabs.front(), Qt::Vertical);
        for (qsizetype i = 1; i < tabs.size(); ++i) frame.tabifyDockWidget(tabs.front(), tabs[i]);
        front->raise();
        // Given its height there once the frame has laid it out.
        QTimer::singleShot(0, front, [&frame, front] { FitDockedBar(frame, *front, false); });
        return;
    }
}

namespace {

// The frame animates a dropped bar into its place: it (or its tab group) is
// fitted once the bar stands still (the same place two looks running).
void FitWhenPlaced(QMainWindow& frame, QDockWidget& dock, QRect seen, int looks = 50) {
    QTimer::singleShot(40, &dock, [&frame, &dock, seen, looks] {
        if (dock.geometry() != seen && looks > 0)
            FitWhenPlaced(frame, dock, dock.geometry(), looks - 1);
        else
            FitDockedBar(frame, dock);
    });
}

}  // namespace

void KeepDockTabsInView(QMainWindow& frame) {
    // The groups at the sides stand in narrow columns: their tabs run down
    // the group's side, where a bar's whole title has room, not across it.
    frame.setDockOptions(frame.dockOptions() | QMainWindow::VerticalTabs);
    auto* keeper = new CDockTabsInView(&frame);
    frame.installEventFilter(keeper);
    for (QTabBar* bar : frame.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        ShowAllTabs(*bar);
        bar->installEventFilter(keeper);
    }
}

CQtFloatBarWindow::CQtFloatBarWindow(QMainWindow* frame, QWidget* bar) : bar_(bar) {
    auto* dock = new QDockWidget(bar->windowTitle(), frame);
    dock->setObjectName(bar->windowTitle());
    // Shown and hidden through the registry only (its visible flag and the
    // bar's Activate and Deactivate follow the menu command).
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setWidget(bar);
    if (auto* rollUp = qobject_cast<CRollUpBar*>(bar)) rollUp->SitInContainer();
    dock->installEventFilter(new CFloatOnDoubleClick(dock));
    FitTitle(*dock);
    QObject::connect(bar, &QWidget::windowTitleChanged, dock, [dock](const QString& title) {
        dock->setWindowTitle(title);
        FitTitle(*dock);
    });
    // Floating, Qt raises the dock's least size to its window's (its frame
    // included); docked again, it is the caption's once more, or the column
    // it joins would stay as wide as the floating frame made it.
    QObject::connect(dock, &QDockWidget::topLevelChanged, dock, [frame, dock](bool floating) {
        if (floating) return;
        FitTitle(*dock);
        // Dropped into a tab group: once the frame has put it in place.
        FitWhenPlaced(*frame, *dock, dock->geometry());
    });
    frame->addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->hide();
    dock_ = dock;
}

CQtFloatBarWindow::~CQtFloatBarWindow() {
    translatable_.reset();
    if (!dock_) return;
    if (bar_ && bar_->parent() == dock_) {
        bar_->hide();
        bar_->setParent(nullptr);
    }
    delete dock_.data();
}

QWidget* CQtFloatBarWindow::Container() const { return dock_ ? static_cast<QWidget*>(dock_) : bar_.data(); }

std::string CQtFloatBarWindow::Text() const { return bar_ ? bar_->windowTitle().toStdString() : std::string(); }

void CQtFloatBarWindow::SetToolTip(const std::string& tip) {
    if (bar_) bar_->setToolTip(QString::fromStdString(tip));
}

ITranslatableWindow* CQtFloatBarWindow::Translatable() {
    if (!bar_) return nullptr;
    if (!translatable_) translatable_ = std::make_unique<CQtTranslatableWindow>(bar_);
    return translatable_.get();
}

void CQtFloatBarWindow::Show(bool shown) {
    if (dock_) dock_->setVisible(shown);
}

bool CQtFloatBarWindow::IsShown() const { return dock_ && dock_->isVisible(); }

void CQtFloatBarWindow::Destroy() {
    translatable_.reset();
    delete bar_.data();
}

// ---- the host ----

QWidget* CQtBarHost::FrameWidget() { return frame_; }

std::unique_ptr<IToolBarWindow> CQtBarHost::AdoptToolBar(QToolBar* bar) {
    if (!bar || !frame_) return nullptr;
    frame_->addToolBar(Qt::TopToolBarArea, bar);
    bar->hide();
    return std::make_unique<CQtToolBarWindow>(bar);
}

std::unique_ptr<IFloatBarWindow> CQtBarHost::AdoptFloatBar(QWidget* bar) {
    if (!bar || !frame_) return nullptr;
    return std::make_unique<CQtFloatBarWindow>(frame_, bar);
}

}  // namespace qlm
