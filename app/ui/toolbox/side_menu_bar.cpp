/*
 * Shows the toolbox as a Qt widget with a dock button, the tree with its scroll arrows, and three
 * mode buttons. Mouse and wheel events on the content area go to controller_, whose refreshed
 * callback draws the rows into buffer_ and requests a repaint, which copies that image to the
 * screen. A timer drives the controller's auto-repeat until a step returns false. Button clicks go
 * through Command.
 */
#include "ui/toolbox/side_menu_bar.h"

#include <algorithm>

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWheelEvent>

#include "dravel/state.h"
#include "dravel_ui/dialog_units.h"
#include "ui/toolbox/tree_painter.h"

namespace {

constexpr QSize kBarSize = StandardDialogUnits(74, 262);
// Starts just below the dock button, which ends at 2 + 18 = 20, and stops at 21 + 364 = 385, above
// the mode buttons at 406.
constexpr QRect kTreeRect(2, 21, 107, 364);

// The cast truncates towards zero: 5.7 gives 5 and -0.4 gives 0.
POINT ToPoint(const QPointF& p) { return POINT{static_cast<int32_t>(p.x()), static_cast<int32_t>(p.y())}; }

}  // namespace

namespace qlm {

// The bar's dialog area: draws the arrows and the tree buffer and passes the
// pointer to the controller.
class CSideMenuBarArea : public QWidget {
public:
    // Without tracking, Qt sends moves only while a button is held, and rows could not react to a
    // passing pointer.
    CSideMenuBarArea() { setMouseTracking(true); }
    void SetBar(CSideMenuBar* bar) { bar_ = bar; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (bar_) bar_->PaintArea(*this);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (bar_) bar_->controller_.OnMouseMove(ToPoint(e->position()));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (!bar_) return;
        switch (e->button()) {
            case Qt::LeftButton: bar_->controller_.OnLButtonDown(ToPoint(e->position())); break;
            case Qt::MiddleButton: setFocus(Qt::MouseFocusReason); break;
            case Qt::RightButton: bar_->controller_.OnRButtonDown(); break;
            default: break;
        }
    }
    // A double click is no second click.
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    // A wheel event the controller does not use is ignored, so that Qt offers it to the parent
    // widget.
    void wheelEvent(QWheelEvent* e) override {
        const bool middle = (e->buttons() & Qt::MiddleButton) != 0;
        if (bar_ && bar_->controller_.OnMouseWheel(e->angleDelta().y(), middle, ToPoint(e->position())))
            e->accept();
        else
            e->ignore();
    }

private:
    CSideMenuBar* bar_ = nullptr;
};

}  // namespace qlm

CSideMenuBar::CSideMenuBar(QWidget* frame, std::function<void(int, const std::string&)> statusHint)
    : CRollUpBar(frame, IDD_SIDE_MENU_BAR, QStringLiteral("Main ToolBox"), new qlm::CSideMenuBarArea, kBarSize),
      frame_(frame) {
    static_cast<qlm::CSideMenuBarArea*>(Content())->SetBar(this);
    setObjectName(QStringLiteral("Main ToolBox"));
    QWidget* area = Content();
    area->setFocusPolicy(Qt::ClickFocus);

    auto* dock = new QPushButton(QStringLiteral("<>"), area);
    dock->setObjectName(QString::number(IDC_TOOLBOX_DOCK));
    // Wide enough for its text at the program's font.
    dock->setGeometry(1, 2, std::max(20, dock->fontMetrics().horizontalAdvance(dock->text()) + 6), 18);
    connect(dock, &QPushButton::clicked, this, [this] { Command(IDC_TOOLBOX_DOCK); });

    // The label lets mouse events through to the area, so their positions stay in area
    // coordinates. Its size becomes that of buffer_.
    treeArea_ = new QLabel(area);
    treeArea_->setObjectName(QString::number(IDC_TOOLBOX_TREE));
    treeArea_->setGeometry(kTreeRect);
    treeArea_->setAttribute(Qt::WA_TransparentForMouseEvents);

    const std::pair<int, const char*> checks[] = {
        {ID_MODE_EXTENDED, "EXT"}, {ID_MODE_SELECTED, "SEL"}, {ID_MODE_MULTY, "MUL"}};
    int x = 2;
    // x runs 2, 38, 74, leaving one pixel between buttons 35 wide.
    for (const auto& [id, text] : checks) {
        auto* box = new QPushButton(QString::fromLatin1(text), area);
        box->setObjectName(QString::number(id));
        box->setCheckable(true);
        box->setGeometry(x, 406, 35, 18);
        x += 36;
        // setChecked does not emit clicked, so setting a button from SetCheck sends no command.
        connect(box, &QPushButton::clicked, this, [this, id = id] { Command(id); });
    }

    controller_.SetTreeArea(POINT{kTreeRect.x(), kTreeRect.y()}, kTreeRect.height());
    controller_.hint = std::move(statusHint);
    controller_.refreshed = [this] { OnRefreshed(); };
    repeatTimer_.setInterval(5);
    connect(&repeatTimer_, &QTimer::timeout, this, [this] { RepeatTick(); });
}

CSideMenuBar::~CSideMenuBar() {
    // The callback holds `this` and the area holds a plain pointer to the bar; both are cut before
    // the members are destroyed.
    controller_.refreshed = nullptr;
    static_cast<qlm::CSideMenuBarArea*>(Content())->SetBar(nullptr);
}

void CSideMenuBar::Refresh() { controller_.Refresh(); }

void CSideMenuBar::OnRefreshed() {
    // The buffer is created at the first refresh and reused after that, so it keeps the size the
    // label had then.
    if (buffer_.isNull()) buffer_ = QImage(treeArea_->size(), QImage::Format_ARGB32_Premultiplied);
    const tToolboxPalette colours = tToolboxPalette::From(palette(), font());
    buffer_.fill(colours.face);
    {
        // The inner scope ends painting on the image before the repaint reads it.
        QPainter painter(&buffer_);
        controller_.Tree().ForEachVisible(
            [&](const CButtonTreeItem& item, int) { PaintTreeItem(painter, item, colours); });
    }
    Content()->update();
    // Starting a running QTimer restarts its interval, so refreshes in quick succession could keep
    // putting off the tick.
    if (controller_.RepeatState() != 0 && !repeatTimer_.isActive()) repeatTimer_.start();
}

void CSideMenuBar::RepeatTick() {
    // A pointer held still sends no move events, so each tick asks for its position.
    const POINT pointer = ToPoint(Content()->mapFromGlobal(QCursor::pos()));
    if (!controller_.AutoRepeatStep(pointer)) repeatTimer_.stop();
}

void CSideMenuBar::PaintArea(QWidget& area) {
    QPainter painter(&area);
    const tToolboxPalette colours = tToolboxPalette::From(palette(), font());
    PaintScrollArrow(painter, controller_.UpArrow(), colours);
    PaintScrollArrow(painter, controller_.DownArrow(), colours);
    // Rows are drawn in tree coordinates and the image is shifted to the tree's origin, so its
    // edges clip rows that are partly scrolled out. Until the first refresh only the arrows are
    // drawn.
    if (!buffer_.isNull()) {
        const POINT origin = controller_.TreeOrigin();
        painter.drawImage(QPoint(origin.x, origin.y), buffer_);
    }
}

// When set, onCommand receives docking as well as the mode ids; the fallback handles docking
// alone.
void CSideMenuBar::Command(int id) {
    if (onCommand) {
        onCommand(id);
        return;
    }
    if (id == IDC_TOOLBOX_DOCK) {
        ToggleDocking();
        if (frame_) frame_->setFocus();
    }
}

QAbstractButton* CSideMenuBar::CheckBox(int id) const { return qobject_cast<QAbstractButton*>(Control(id)); }

// Qt flips a checkable button by itself on a click; this sets it to the given state instead. The
// frame gets the focus even when no button has that id.
void CSideMenuBar::SetCheck(int id, int state) {
    if (QAbstractButton* box = CheckBox(id)) box->setChecked(state != 0);
    if (frame_) frame_->setFocus();
}

void CSideMenuBar::SyncModeChecks(const tState& state) {
    SetCheck(ID_MODE_SELECTED, state.IsSelectedMode());
    SetCheck(ID_MODE_MULTY, state.IsMultyMode());
    SetCheck(ID_MODE_EXTENDED, state.IsExtendedMode());
}
