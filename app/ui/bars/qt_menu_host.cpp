/*
 * Carries out menu operations on Qt widgets, taking a menu handle as a QWidget whose action list
 * is the menu's content. Positions index that list, separators included, while commands are looked
 * up by the id stored as a property on their action. A chosen item calls the copy of onCommand_ it
 * got in AppendItem, so the handler has to be set before items are appended.
 */
#include "ui/bars/qt_menu_host.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

using qlm::CQtMenuHost;

namespace {

// The handle must hold a QWidget pointer, hence the casts to QWidget where submenus are returned.
QWidget* W(tMenuHandle menu) { return static_cast<QWidget*>(menu); }

QAction* At(tMenuHandle menu, int position) {
    const QList<QAction*> actions = W(menu)->actions();
    return position >= 0 && position < actions.size() ? actions[position] : nullptr;
}

}  // namespace

int CQtMenuHost::CommandId(const QAction* action) {
    const QVariant id = action ? action->property(kCommandIdProperty) : QVariant();
    return id.isValid() ? id.toInt() : 0;
}

// Searches this menu's own level only, not its submenus; with duplicate ids the first one wins.
QAction* CQtMenuHost::FindAction(tMenuHandle menu, int id) {
    if (!menu) return nullptr;
    for (QAction* a : W(menu)->actions())
        if (!a->isSeparator() && !a->menu() && CommandId(a) == id) return a;
    return nullptr;
}

int CQtMenuHost::ItemCount(tMenuHandle menu) { return static_cast<int>(W(menu)->actions().size()); }

int CQtMenuHost::ItemId(tMenuHandle menu, int position) {
    QAction* a = At(menu, position);
    if (!a || a->isSeparator()) return MENU_ID_SEPARATOR;
    if (a->menu()) return MENU_ID_SUBMENU;
    return CommandId(a);
}

std::string CQtMenuHost::ItemText(tMenuHandle menu, int position) {
    QAction* a = At(menu, position);
    return a ? a->text().toStdString() : std::string();
}

tMenuHandle CQtMenuHost::SubMenu(tMenuHandle menu, int position) {
    QAction* a = At(menu, position);
    return a ? static_cast<QWidget*>(a->menu()) : nullptr;
}

tMenuHandle CQtMenuHost::InsertSubMenu(tMenuHandle menu, int position, const std::string& title) {
    auto* sub = new QMenu(QString::fromStdString(title), W(menu));
    // At gives null for a position outside the list, and insertAction then appends: with 3
    // actions, position 3 or -1 puts the submenu last.
    W(menu)->insertAction(At(menu, position), sub->menuAction());
    return static_cast<QWidget*>(sub);
}

void CQtMenuHost::AppendItem(tMenuHandle menu, int id, const std::string& text, bool checkable) {
    auto* action = new QAction(QString::fromStdString(text), W(menu));
    action->setProperty(kCommandIdProperty, id);
    action->setCheckable(checkable);
    // Check marks belong to the commands: Qt's toggle of the triggered item
    // is taken back before the command runs.
    QObject::connect(action, &QAction::triggered, action, [command = onCommand_, id, action](bool checked) {
        // Qt has toggled the item by now: clicking an unchecked one passes true, so false is set
        // again. setChecked does not emit triggered, so this does not recurse.
        if (action->isCheckable()) action->setChecked(!checked);
        if (command) command(id);
    });
    W(menu)->addAction(action);
}

void CQtMenuHost::AppendSeparator(tMenuHandle menu) {
    auto* separator = new QAction(W(menu));
    separator->setSeparator(true);
    W(menu)->addAction(separator);
}

void CQtMenuHost::EnableItem(tMenuHandle menu, int id, bool enabled) {
    if (QAction* a = FindAction(menu, id)) a->setEnabled(enabled);
}

void CQtMenuHost::CheckItem(tMenuHandle menu, int id, bool checked) {
    if (QAction* a = FindAction(menu, id)) {
        // Qt ignores setChecked(true) on an action that is not checkable.
        if (checked) a->setCheckable(true);
        a->setChecked(checked);
    }
}

bool CQtMenuHost::IsItemChecked(tMenuHandle menu, int id) {
    QAction* a = FindAction(menu, id);
    return a && a->isChecked();
}
