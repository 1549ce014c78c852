// The core's menu host over Qt menus: a menu handle is the QMenuBar or QMenu
// (as a QWidget*) whose actions are the items.  A command item is a QAction
// carrying its command id in the property kCommandIdProperty; triggering it
// calls the host's command handler with the id.  A checkable item keeps its
// check mark when triggered: the command sets it.
#pragma once
#include <functional>

#include "core/loader/menu_host.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

constexpr const char* kCommandIdProperty = "qlCommandId";

namespace qlm {

class CQtMenuHost : public IMenuHost {
public:
    // `onCommand` receives the id of every command item this host made when
    // it is triggered (the frame's command dispatch).
    explicit CQtMenuHost(std::function<void(int id)> onCommand = {}) : onCommand_(std::move(onCommand)) {}

    static tMenuHandle Handle(QWidget* menu) { return menu; }
    // The command id of an action (0 for none).
    static int CommandId(const QAction* action);
    // The action with the command id directly in the menu, or NULL.
    static QAction* FindAction(tMenuHandle menu, int id);

    int ItemCount(tMenuHandle menu) override;
    int ItemId(tMenuHandle menu, int position) override;
    std::string ItemText(tMenuHandle menu, int position) override;
    tMenuHandle SubMenu(tMenuHandle menu, int position) override;
    tMenuHandle InsertSubMenu(tMenuHandle menu, int position, const std::string& title) override;
    void AppendItem(tMenuHandle menu, int id, const std::string& text, bool checkable) override;
    void AppendSeparator(tMenuHandle menu) override;
    void EnableItem(tMenuHandle menu, int id, bool enabled) override;
    void CheckItem(tMenuHandle menu, int id, bool checked) override;
    bool IsItemChecked(tMenuHandle menu, int id) override;

private:
    std::function<void(int)> onCommand_;
};

}  // namespace qlm
