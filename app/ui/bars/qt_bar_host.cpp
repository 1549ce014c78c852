#include "ui/bars/qt_bar_host.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

#include "dravel_ui/rollup_bar.h"
#include "sdk/plugin.h"
#include "ui/dialogs/qt_translation.h"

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

CQtFloatBarWindow::CQtFloatBarWindow(QMainWindow* frame, QWidget* bar) : bar_(bar) {
    auto* dock = new QDockWidget(bar->windowTitle(), frame);
    dock->setObjectName(bar->windowTitle());
    // Shown and hidden through the registry only (its visible flag and the
    // bar's Activate and Deactivate follow the menu command).
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setWidget(bar);
    if (auto* rollUp = qobject_cast<CRollUpBar*>(bar)) rollUp->SitInContainer();
    QObject::connect(bar, &QWidget::windowTitleChanged, dock, &QWidget::setWindowTitle);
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
