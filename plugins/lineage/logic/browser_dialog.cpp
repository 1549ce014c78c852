#include "lineage/logic/browser_dialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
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
    view_->setDragDropMode(QAbstractItemView::NoDragDrop);
    layout->addWidget(view_);
    view_->viewport()->installEventFilter(this);
    tree_.Build(store_);
    Show();
}

void tBrowserDialog::Show() {
    view_->clear();
    AddItems(view_, nullptr, tree_.Roots());
    view_->expandAll();
}

QTreeWidgetItem* tBrowserDialog::ViewItem(const tTreeItem* item) const {
    for (QTreeWidgetItemIterator it(view_); *it; ++it)
        if (ModelItem(*it) == item) return *it;
    return nullptr;
}

tTreeItem* tBrowserDialog::ModelItem(const QTreeWidgetItem* item) const {
    return item ? reinterpret_cast<tTreeItem*>(item->data(0, kItemRole).value<quintptr>()) : nullptr;
}

tTreeItem* tBrowserDialog::ItemAt(const QPoint& at) const { return ModelItem(view_->itemAt(at)); }

void tBrowserDialog::Press(const QPoint& at) {
    pressed_ = ItemAt(at);
    pressPoint_ = at;
    if (QTreeWidgetItem* item = ViewItem(pressed_)) view_->setCurrentItem(item);
}

void tBrowserDialog::Move(const QPoint& at) {
    if (!drag_.Active()) {
        if (!pressed_ || (at - pressPoint_).manhattanLength() < QApplication::startDragDistance()) return;
        drag_.Begin(pressed_);
        view_->viewport()->setCursor(Qt::DragMoveCursor);
    }
    tTreeItem* target = ItemAt(at);
    if (target == drag_.DropTarget()) return;
    drag_.Hover(target);
    if (QTreeWidgetItem* item = ViewItem(target)) view_->setCurrentItem(item);
}

void tBrowserDialog::Release() {
    pressed_ = nullptr;
    if (!drag_.Active()) return;
    view_->viewport()->unsetCursor();
    drag_.Release(store_, tree_);
    Show();
}

bool tBrowserDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_->viewport()) return QDialog::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        Press(at);
        return true;
    }
    if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
        Move(at);
        return true;
    }
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        Release();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

DWORD RunBrowser(tLinkStore& store, const tObjectSet* objects) {
    const tValidation validation = Validate(store, objects);
    if (!validation.ok()) {
        CurrentState.SetMessage(validation.Message());
        platform::appMessageBox(validation.Message(), MB_OK);
        return PR_STATUS_TEXT;
    }
    tBrowserDialog dialog(store, qobject_cast<QWidget*>(platform::mainWindow()));
    platform::runDialog(kBrowserDialogName, &dialog, [&dialog] { return dialog.exec(); });
    return 0;
}

}  // namespace lineage
