/*
 * Shows the link store as a tree and lets the user re-parent items by dragging. An event filter on
 * the tree's viewport turns left-button events into Press, Move and Release, which drive the drag
 * object; a drop changes the store and the model tree, and the view is then refilled from the
 * model. View items hold raw pointers to model items, so the view must be refilled after a model
 * rebuild before those pointers are used again.
 */
#include "lineage/logic/browser_dialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include "dravel/state.h"
#include "lineage/logic/validation.h"
#include "platform/prompt.h"
#include "sdk/results.h"

namespace lineage {

namespace {

// Model items travel in the view items' data under this role.
constexpr int kItemRole = Qt::UserRole + 1;
// Width of the item image in front of a label.
constexpr int kImageWidth = 16;

// The picture is 16 pixels wide, the width LabelAt counts for it through kImageWidth.
QIcon ItemIcon(int image) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    if (image == kImageParent) {
        painter.setBrush(QColor(230, 200, 90));
        painter.drawRect(1, 4, 13, 10);
        painter.drawRect(1, 2, 6, 2);
    } else {
        painter.setBrush(QColor(120, 160, 230));
        painter.drawEllipse(4, 4, 8, 8);
    }
    return QIcon(pixmap);
}

void AddItems(QTreeWidget* view, QTreeWidgetItem* under, const std::vector<std::unique_ptr<tTreeItem>>& items) {
    for (const auto& item : items) {
        auto* viewItem = under ? new QTreeWidgetItem(under) : new QTreeWidgetItem(view);
        viewItem->setText(0, QString::fromStdString(item->text));
        viewItem->setIcon(0, ItemIcon(item->image));
        // The model keeps ownership; the view item only carries the address, which ModelItem turns
        // back into a pointer.
        viewItem->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item.get())));
        AddItems(view, viewItem, item->children);
    }
}

}  // namespace

tBrowserDialog::tBrowserDialog(tLinkStore& store, QWidget* parent) : QDialog(parent, Qt::Tool), store_(store) {
    setWindowTitle(kBrowserTitle);
    setSizeGripEnabled(true);
    resize(176, 320);  // 88 x 160 dialog units
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QTreeWidget(this);
    view_->setObjectName(kBrowserTreeName);
    view_->setHeaderHidden(true);
    view_->setRootIsDecorated(true);
    // Qt's own drag and drop stays off so that the drag run by the event filter is the only one.
    view_->setDragDropMode(QAbstractItemView::NoDragDrop);
    layout->addWidget(view_);
    // An item view gets its mouse events on the viewport, so a filter on the view itself would not
    // see them.
    view_->viewport()->installEventFilter(this);
    tree_.Build(store_);
    Show();
}

void tBrowserDialog::Show() {
    view_->clear();
    AddItems(view_, nullptr, tree_.Roots());
    view_->expandAll();
}

// Walks the whole view, as the model has no link back to it. A null item matches nothing and gives
// null, which Highlight uses to clear the highlight.
QTreeWidgetItem* tBrowserDialog::ViewItem(const tTreeItem* item) const {
    for (QTreeWidgetItemIterator it(view_); *it; ++it)
        if (ModelItem(*it) == item) return *it;
    return nullptr;
}

tTreeItem* tBrowserDialog::ModelItem(const QTreeWidgetItem* item) const {
    return item ? reinterpret_cast<tTreeItem*>(item->data(0, kItemRole).value<quintptr>()) : nullptr;
}

tTreeItem* tBrowserDialog::ItemAt(const QPoint& at) const { return ModelItem(view_->itemAt(at)); }

tTreeItem* tBrowserDialog::LabelAt(const QPoint& at) const {
    QTreeWidgetItem* item = view_->itemAt(at);
    if (!item) return nullptr;
    // The cell starts after the item's indentation and +/- button; the label
    // is the image and the text with the style's margins.
    const QRect cell = view_->visualItemRect(item);
    const int margin = view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
    // With a text 60 pixels wide and a margin of 3, the label is 16 + 60 + 12 = 88 pixels wide. A
    // point at cell.left() + 88 is already outside.
    const int width = kImageWidth + view_->fontMetrics().horizontalAdvance(item->text(0)) + 4 * margin;
    if (at.x() < cell.left() || at.x() >= cell.left() + width) return nullptr;
    return ModelItem(item);
}

void tBrowserDialog::Highlight(tTreeItem* item) {
    if (QTreeWidgetItem* viewItem = ViewItem(item)) {
        view_->setCurrentItem(viewItem);
        return;
    }
    view_->clearSelection();
    view_->setCurrentItem(nullptr);
}

// A press beside a label leaves pressed_ null, so the moves after it start no drag.
void tBrowserDialog::Press(const QPoint& at) {
    pressed_ = LabelAt(at);
    pressPoint_ = at;
    if (pressed_) Highlight(pressed_);
}

void tBrowserDialog::Move(const QPoint& at) {
    if (!drag_.Active()) {
        // Small movements count as a click. With a start distance of 10, a press at (20, 20) and a
        // move to (24, 25) adds up to 9 and does nothing, while (25, 25) begins the drag.
        if ((at - pressPoint_).manhattanLength() < QApplication::startDragDistance()) return;
        drag_.Begin(pressed_);
        view_->viewport()->setCursor(Qt::DragMoveCursor);
    }
    // A drop target is looked up by item, not by label, so the pointer need not be on the text.
    tTreeItem* target = ItemAt(at);
    if (target == drag_.DropTarget()) return;
    drag_.Hover(target);
    Highlight(target);
}

void tBrowserDialog::Release() {
    pressed_ = nullptr;
    view_->viewport()->unsetCursor();
    // The links are compared before and after because a drop may relink an item to the parent it
    // already had, which is no change. Once set, changed_ stays set, even if a later drop undoes
    // the first.
    const std::vector<tHierLink> before = store_.Links();
    drag_.Release(store_, tree_);
    if (store_.Links() != before) changed_ = true;
    // Needed after every release: the model may have been rebuilt, which frees the items the view
    // still points to.
    Show();
}

bool tBrowserDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_->viewport()) return QDialog::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    // A press is the tree's too (its +/- buttons, the caret); what follows
    // a press on a label is the drag's.
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        Press(at);
        // False passes the press on to the tree. Moves and the release of a running drag return
        // true instead, which keeps them from the tree.
        return false;
    }
    const bool dragging = pressed_ || drag_.Active();
    if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) && dragging) {
        Move(at);
        return true;
    }
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        // Read before Release, which ends the drag. A release without a drag returns false and
        // reaches the tree as the end of a plain click.
        const bool dropped = drag_.Active();
        if (dropped) Release();
        pressed_ = nullptr;
        return dropped;
    }
    return QDialog::eventFilter(watched, event);
}

DWORD RunBrowser(tLinkStore& store, const tObjectSet* objects) {
    // The dialog is not opened over links that fail validation.
    const tValidation validation = Validate(store, objects);
    if (!validation.ok()) {
        CurrentState.SetMessage(validation.Message());
        platform::appMessageBox(validation.Message(), MB_OK);
        return PR_STATUS_TEXT;
    }
    // If the main window is not a QWidget the cast gives null and the dialog has no parent.
    tBrowserDialog dialog(store, qobject_cast<QWidget*>(platform::mainWindow()));
    platform::runDialog(kBrowserDialogName, &dialog, [&dialog] { return dialog.exec(); });
    // Drops have written to the store already, so it does not matter how the dialog was closed.
    return dialog.Changed() ? PR_MISC_CHANGED : 0;
}

}  // namespace lineage
