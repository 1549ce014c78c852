#include "ui/frame/frame_dump.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "dravel/atomic_file.h"
#include "ui/bars/qt_bar_host.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/text_fit.h"
#include "ui/toolbox/button_tree.h"
#include "ui/toolbox/side_menu_bar.h"
#include "ui/view/qlm_view.h"

namespace {

// Tabs and line breaks would split a record.
std::string Field(const QString& text) {
    QString clean = text;
    clean.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
    return clean.toStdString();
}

void PutRect(std::ostream& out, const QRect& r) {
    out << '\t' << r.x() << '\t' << r.y() << '\t' << r.width() << '\t' << r.height();
}

QRect GlobalRect(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

// Shown on the screen: visible and not moved out of its parents (a dock
// behind another one's tab).
bool Exposed(const QWidget& w) { return w.isVisible() && !w.visibleRegion().isEmpty(); }

// Wholly visible: no part clipped away by a parent or covered by another
// widget.  (Qt leaves a widget's own opaque children, such as a list's
// viewport, out of its visible region: they count as the widget.)
bool WhollyExposed(const QWidget& w) {
    if (!w.isVisible()) return false;
    // What its parents leave of it, in each parent's coordinates in turn,
    // then back in its own.
    QRect clip = w.rect();
    QPoint origin;
    for (const QWidget* p = &w; !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
        origin += p->pos();
        clip = clip.translated(p->pos()) & p->parentWidget()->rect();
    }
    clip.translate(-origin);
    QRegion shown = w.visibleRegion();
    for (const QWidget* child : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) shown += child->geometry() & clip;
    return QRegion(w.rect()).subtracted(shown).isEmpty();
}

bool InsideScrollArea(const QWidget& w, const QWidget& top) {
    for (const QWidget* p = w.parentWidget(); p && p != &top; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p)) return true;
    return false;
}

QString ControlText(const QWidget& w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text();
    if (auto* c = qobject_cast<const QComboBox*>(&w)) return c->currentText();
    if (auto* e = qobject_cast<const QLineEdit*>(&w)) return e->text();
    return w.objectName();
}

// The resource id a control carries as its object name (SetControlId of
// dravel_ui); 0 for a control without one.
int ControlId(const QWidget& w) {
    bool isNumber = false;
    const int id = w.objectName().toInt(&isNumber);
    return isNumber ? id : 0;
}

// Whether a button can be checked (0/1), and whether it is (0/1; 2 for a
// three-state check box partly checked).
int Checkable(const QWidget& w) {
    auto* b = qobject_cast<const QAbstractButton*>(&w);
    return b && b->isCheckable() ? 1 : 0;
}
int CheckedState(const QWidget& w) {
    if (auto* box = qobject_cast<const QCheckBox*>(&w); box && box->checkState() == Qt::PartiallyChecked) return 2;
    auto* b = qobject_cast<const QAbstractButton*>(&w);
    return b && b->isChecked() ? 1 : 0;
}

// Where a click acts on the control: a check box's or radio button's
// indicator (a box stretched by its layout ignores a click on its empty
// room), the whole control otherwise.
QRect HitRect(const QWidget& w) {
    const QRect whole = GlobalRect(w);
    QStyle::SubElement indicator;
    if (qobject_cast<const QCheckBox*>(&w))
        indicator = QStyle::SE_CheckBoxIndicator;
    else if (qobject_cast<const QRadioButton*>(&w))
        indicator = QStyle::SE_RadioButtonIndicator;
    else
        return whole;
    QStyleOptionButton option;
    option.initFrom(&w);
    const QRect r = w.style()->subElementRect(indicator, &option, &w) & w.rect();
    return r.isEmpty() ? whole : QRect(w.mapToGlobal(r.topLeft()), r.size());
}

// Controls, and the views a dialog shows (the material preview).
bool IsControl(const QWidget& w) {
    return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
           qobject_cast<const QAbstractSlider*>(&w) || qobject_cast<const QAbstractItemView*>(&w) ||
           dynamic_cast<const CQLMView*>(&w) != nullptr;
}

// Part of another control (a list's scroll bar, a spin box's arrows).
bool InsideControl(const QWidget& w, const QWidget& top) {
    for (const QWidget* p = w.parentWidget(); p && p != &top; p = p->parentWidget())
        if (IsControl(*p)) return true;
    return false;
}

// Cut by the edge of a parent, up to `top` itself.
bool ClippedByParent(const QWidget& w, const QWidget& top) {
    for (const QWidget* p = w.parentWidget(); p; p = p->parentWidget()) {
        if (!p->rect().contains(QRect(w.mapTo(p, QPoint(0, 0)), w.size()))) return true;
        if (p == &top) break;
    }
    return false;
}

// Each label's and button's text beside the room its control gives it.
void PutTexts(std::ostream& out, const QString& owner, const QWidget& top) {
    for (const QWidget* w : top.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&top)) continue;
        const std::optional<qlm::TextFit> fit = qlm::TextFitOf(*w);
        if (!fit) continue;
        out << "text\t" << Field(owner) << '\t' << w->metaObject()->className() << '\t' << Field(fit->text);
        PutRect(out,
                fit->area.isEmpty() ? GlobalRect(*w) : QRect(w->mapToGlobal(fit->area.topLeft()), fit->area.size()));
        out << '\t' << fit->needWidth << '\t' << fit->roomWidth << '\t' << fit->needHeight << '\t' << fit->roomHeight
            << '\n';
    }
}

// A list's count of entries and the entries its room shows, in list order
// (a tree's top rows).
void PutListEntries(std::ostream& out, const QString& owner, const QAbstractItemView& list) {
    const QAbstractItemModel* model = list.model();
    const QWidget* room = list.viewport();
    if (!model || !room) return;
    const QModelIndex root = list.rootIndex();
    const int rows = model->rowCount(root);
    out << "list\t" << Field(owner);
    PutRect(out, GlobalRect(*room));
    out << '\t' << rows << '\n';
    const QModelIndex first = list.indexAt(QPoint(0, 0));
    for (int row = first.isValid() ? first.row() : 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, 0, root);
        const QRect r = list.visualRect(index);
        if (r.top() > room->rect().bottom()) break;
        if (!r.intersects(room->rect())) continue;
        const bool highlighted = list.selectionModel() && list.selectionModel()->isSelected(index);
        out << "entry\t" << Field(owner) << '\t' << Field(index.data(Qt::DisplayRole).toString());
        PutRect(out, QRect(room->mapToGlobal(r.topLeft()), r.size()));
        out << '\t' << (highlighted ? 1 : 0) << '\n';
    }
}

void PutControls(std::ostream& out, const QString& owner, const QWidget& top) {
    PutTexts(out, owner, top);
    for (const QWidget* w : top.findChildren<QWidget*>()) {
        if (!IsControl(*w) || !w->isVisibleTo(&top)) continue;
        // The line edit inside a spin box or combo box is part of it.
        if (qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) ||
            qobject_cast<const QComboBox*>(w->parentWidget()))
            continue;
        out << "control\t" << Field(owner) << '\t' << w->metaObject()->className() << '\t' << Field(ControlText(*w));
        PutRect(out, GlobalRect(*w));
        out << '\t' << (WhollyExposed(*w) ? 1 : 0) << '\t' << (InsideScrollArea(*w, top) ? 1 : 0) << '\t'
            << (InsideControl(*w, top) ? 1 : 0) << '\t' << (ClippedByParent(*w, top) ? 1 : 0) << '\t' << ControlId(*w)
            << '\t' << Checkable(*w) << '\t' << CheckedState(*w);
        PutRect(out, HitRect(*w));
        out << '\n';
        if (auto* list = qobject_cast<const QAbstractItemView*>(w); list && !InsideControl(*w, top))
            PutListEntries(out, owner, *list);
    }
}

void PutToolboxItems(std::ostream& out, CSideMenuBar& bar) {
    const QWidget* area = bar.Content();
    if (!area || !bar.GetTree()->HasRows()) return;
    const POINT origin = bar.Controller().TreeOrigin();
    out << "itemarea\t" << Field(bar.windowTitle());
    PutRect(out, QRect(area->mapToGlobal(QPoint(origin.x, origin.y)), bar.Buffer().size()));
    out << '\n';
    bar.GetTree()->ForEachVisible([&](const CButtonTreeItem& item, int) {
        const RECT r = item.GetRect();
        const QPoint at = area->mapToGlobal(QPoint(origin.x + r.left, origin.y + r.top));
        out << "item\t" << Field(bar.windowTitle()) << '\t' << Field(QString::fromStdString(item.GetText()));
        PutRect(out, QRect(at, QSize(r.right - r.left, r.bottom - r.top)));
        out << '\t' << (item.selected ? 1 : 0) << '\n';
    });
}

// Every button of a toolbar the bar shows (its action visible); one that
// does not fit lies behind the bar's overflow arrow and is not shown.
void PutToolButtons(std::ostream& out, const QToolBar& bar) {
    for (QAction* action : bar.actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        const QWidget* button = bar.widgetForAction(action);
        out << "toolbutton\t" << Field(bar.windowTitle()) << '\t' << Field(action->text());
        PutRect(out, button ? GlobalRect(*button) : QRect());
        out << '\t' << (button && Exposed(*button) ? 1 : 0) << '\n';
    }
}

int AreaNumber(Qt::DockWidgetArea area) {
    switch (area) {
        case Qt::LeftDockWidgetArea: return 1;
        case Qt::RightDockWidgetArea: return 2;
        case Qt::TopDockWidgetArea: return 3;
        case Qt::BottomDockWidgetArea: return 4;
        default: return 0;
    }
}

// An action's text as shown: without the mnemonic marks and the key after a tab.
QString ShownText(const QAction& action) {
    QString text = action.text().section('\t', 0, 0);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&').replace('\x01', '&');
    return text;
}

void PutMenuBar(std::ostream& out, const QMenuBar& bar) {
    for (QAction* action : bar.actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        const QRect r = bar.actionGeometry(action);
        out << "menubar\t" << Field(ShownText(*action));
        PutRect(out, QRect(bar.mapToGlobal(r.topLeft()), r.size()));
        out << '\n';
    }
}

void PutMenu(std::ostream& out, const QMenu& menu) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        const QRect r = menu.actionGeometry(action);
        out << "menuitem\t" << Field(ShownText(*action));
        PutRect(out, QRect(menu.mapToGlobal(r.topLeft()), r.size()));
        out << '\t' << (action->isEnabled() ? 1 : 0) << '\t' << (action->menu() ? 1 : 0) << '\t'
            << Field(ShownText(*menu.menuAction())) << '\n';
    }
}

// How a tab's title fits its tab, as QTabBar sizes a tab for its whole
// title: the title and the style's room beside it along the tab (down a
// tab that runs down the bar's side), the font's height across it.  A tab
// given less is shown with its title shortened.
qlm::TextFit TabTitleFit(const QTabBar& bar, int index) {
    QStyleOptionTab option;
    option.initFrom(&bar);
    option.shape = bar.shape();
    option.text = bar.tabText(index);
    const int space = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, &bar);
    const QFontMetrics metrics = bar.fontMetrics();
    const QRect tab = bar.tabRect(index);
    const bool down = qlm::TabsRunDown(bar);
    const int iconWidth = bar.tabIcon(index).isNull() ? 0 : bar.iconSize().width() + 4;
    return {bar.tabText(index), metrics.size(Qt::TextShowMnemonic, bar.tabText(index)).width() + space + iconWidth,
            down ? tab.height() : tab.width(), metrics.height(), down ? tab.width() : tab.height()};
}

// The tabs of the frame's tab groups of docked bars; a tab is exposed when
// it lies whole in its bar, no scroll button covers it and its title is
// not shortened.  Each title is a text of the bar the tab brings to the
// front, in the tab's rectangle.
void PutDockTabs(std::ostream& out, const CMainFrame& frame) {
    int group = 0;
    for (const QTabBar* bar : frame.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        if (!Exposed(*bar)) continue;
        ++group;
        const QRegion shown = bar->visibleRegion();
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            const QRect onScreen(bar->mapToGlobal(tab.topLeft()), tab.size());
            const qlm::TextFit title = TabTitleFit(*bar, i);
            bool exposed =
                bar->isTabVisible(i) && bar->rect().contains(tab) && shown.boundingRect().contains(tab) && title.Fits();
            for (const QWidget* button : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (button->isVisible() && button->geometry().intersects(tab)) exposed = false;
            out << "tab\t" << Field(bar->tabText(i));
            PutRect(out, onScreen);
            out << '\t' << (exposed ? 1 : 0) << '\t' << group << '\n';
            const auto* dock = reinterpret_cast<const QDockWidget*>(qvariant_cast<quintptr>(bar->tabData(i)));
            const QString owner = frame.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly).contains(dock)
                                      ? dock->windowTitle()
                                      : bar->tabText(i);
            out << "text\t" << Field(owner) << "\tQTabBar\t" << Field(title.text);
            PutRect(out, onScreen);
            out << '\t' << title.needWidth << '\t' << title.roomWidth << '\t' << title.needHeight << '\t'
                << title.roomHeight << '\n';
        }
    }
}

// The page tabs of a window's tab bars (a property sheet's pages).
void PutPageTabs(std::ostream& out, const QString& owner, const QWidget& top) {
    for (const QTabBar* bar : top.findChildren<QTabBar*>()) {
        if (!bar->isVisibleTo(&top)) continue;
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            out << "pagetab\t" << Field(owner) << '\t' << Field(bar->tabText(i));
            PutRect(out, QRect(bar->mapToGlobal(tab.topLeft()), tab.size()));
            out << '\t' << (bar->currentIndex() == i ? 1 : 0) << '\n';
        }
    }
}

}  // namespace

std::string DescribeFrame(const CMainFrame& frame) {
    std::ostringstream out;
    if (const QScreen* screen = frame.screen()) {
        out << "screen";
        PutRect(out, screen->availableGeometry());
        out << '\n';
    }
    out << "window\t" << Field(frame.windowTitle());
    PutRect(out, frame.geometry());
    out << '\t' << (frame.isMaximized() ? 1 : 0) << '\t' << (frame.isWindowModified() ? 1 : 0) << '\n';
    if (const QMenuBar* bar = frame.menuBar()) PutMenuBar(out, *bar);
    if (const QWidget* client = frame.centralWidget()) {
        out << "client";
        PutRect(out, GlobalRect(*client));
        out << '\n';
    }
    for (int pane = 0; pane < 4; ++pane) {
        const CQLMView* view = frame.View(pane);
        if (!view) continue;
        out << "view\t" << pane;
        PutRect(out, GlobalRect(*view));
        out << '\t' << (Exposed(*view) ? 1 : 0) << '\n';
    }
    for (const QToolBar* bar : frame.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        out << "toolbar\t" << Field(bar->windowTitle());
        PutRect(out, GlobalRect(*bar));
        out << '\t' << (Exposed(*bar) ? 1 : 0) << '\n';
        if (!Exposed(*bar)) continue;
        PutControls(out, bar->windowTitle(), *bar);
        PutToolButtons(out, *bar);
    }
    for (const QDockWidget* dock : frame.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool shown = Exposed(*dock);
        out << "dock\t" << Field(dock->windowTitle());
        PutRect(out, GlobalRect(*dock));
        out << '\t' << (shown ? 1 : 0) << '\t' << (dock->isFloating() ? 1 : 0) << '\t'
            << AreaNumber(frame.dockWidgetArea(const_cast<QDockWidget*>(dock)));
        PutRect(out, dock->widget() ? GlobalRect(*dock->widget()) : QRect());
        out << '\n';
        if (!shown) continue;
        PutControls(out, dock->windowTitle(), *dock);
        for (const QLabel* label : dock->findChildren<QLabel*>())
            if (label->isVisibleTo(dock) && !label->text().isEmpty())
                out << "label\t" << Field(dock->windowTitle()) << '\t' << Field(label->text()) << '\n';
        if (auto* toolbox = qobject_cast<CSideMenuBar*>(dock->widget())) PutToolboxItems(out, *toolbox);
    }
    PutDockTabs(out, frame);
    if (const auto* status = frame.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        out << "statusbar";
        PutRect(out, GlobalRect(*status));
        out << '\t' << (WhollyExposed(*status) ? 1 : 0) << '\n';
    }
    for (int i = 0; i < kStatusPaneCount; ++i) {
        const QLabel* pane = frame.Pane(i);
        if (!pane) continue;
        const int textWidth = pane->fontMetrics().horizontalAdvance(pane->text());
        out << "pane\t" << i << '\t' << Field(pane->text()) << '\t' << pane->contentsRect().width() << '\t' << textWidth
            << '\n';
    }
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top == &frame || !top->isVisible() || top->windowType() == Qt::ToolTip) continue;
        if (qobject_cast<const QDockWidget*>(top)) continue;  // floating docks are listed above
        if (auto* menu = qobject_cast<const QMenu*>(top)) {
            PutMenu(out, *menu);
            continue;
        }
        out << "top\t" << Field(top->windowTitle());
        PutRect(out, top->geometry());
        out << '\n';
        for (const QLabel* label : top->findChildren<QLabel*>())
            if (label->isVisibleTo(top))
                out << "label\t" << Field(top->windowTitle()) << '\t' << Field(label->text()) << '\n';
        PutControls(out, top->windowTitle(), *top);
        PutPageTabs(out, top->windowTitle(), *top);
    }
    return out.str();
}

namespace {

// The answer record for the number asked for in `askPath`; "" when nothing
// (or no number) is asked.
std::string AnswerRecord(const std::string& askPath) {
    std::ifstream in(askPath);
    unsigned long long number = 0;
    if (!(in >> number)) return {};
    return "answer\t" + std::to_string(number) + "\n";
}

}  // namespace

void StartFrameDump(CMainFrame& frame) {
    const char* path = std::getenv("QUILLON_FRAME_DUMP");
    if (!path || !*path) return;
    auto* timer = new QTimer(&frame);
    timer->setInterval(200);
    auto last = std::make_shared<std::string>();
    QObject::connect(timer, &QTimer::timeout, &frame, [&frame, target = std::string(path), last] {
        if (!frame.isVisible()) return;
        std::string text = AnswerRecord(target + ".ask") + DescribeFrame(frame);
        if (text == *last) return;
        std::string error;
        if (WriteFileAtomically(target, text, error)) *last = std::move(text);
    });
    timer->start();
}
