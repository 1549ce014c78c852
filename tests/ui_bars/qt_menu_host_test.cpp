/*
 * Builds menus through the host on one real menu bar and reads them back both through the host and
 * through the Qt actions themselves. A branch is found or created by path first, items are then
 * added to the handle it gives, and their state and commands are checked on that same menu, so the
 * steps depend on each other in order.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>

#include "ui/bars/qt_menu_host.h"
#include "ui_bars/qt_app.h"

using qlm::CQtMenuHost;

namespace {

std::vector<std::string> Titles(QWidget* menu) {
    std::vector<std::string> t;
    for (QAction* a : menu->actions()) t.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return t;
}

TEST(QtMenuHost, BranchesGoBeforeHelpAndItemsCarryTheirCommands) {
    uitest::EnsureBarsApp();
    std::vector<int> commands;
    CQtMenuHost host([&](int id) { commands.push_back(id); });
    QMenuBar bar;
    bar.addMenu("&File");
    QMenu* view = bar.addMenu("&View");
    view->addAction("&Status Bar")->setProperty(kCommandIdProperty, 59393);
    bar.addMenu("&Help");

    tMenuHandle pivot = GetMenuBranch(host, &bar, "&Tools\\Pivot", "&Help");
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(Titles(&bar), (std::vector<std::string>{"&File", "&View", "&Tools", "&Help"}));
    EXPECT_EQ(GetMenuBranch(host, &bar, "&Tools\\Pivot", "&Help"), pivot);
    EXPECT_EQ(GetMenuBranch(host, &bar, "&View", "&Help"), view);
    // The status bar entry is a plain action with no menu below it, so the path cannot go on to X
    // and ends in null.
    EXPECT_EQ(GetMenuBranch(host, &bar, "&View\\&Status Bar\\X", "&Help"), nullptr);

    host.AppendItem(pivot, 1024, "Center Pivot", false);
    host.AppendSeparator(pivot);
    host.AppendItem(pivot, 1025, "Show Grid", true);
    EXPECT_EQ(Titles(static_cast<QWidget*>(pivot)), (std::vector<std::string>{"Center Pivot", "-", "Show Grid"}));
    EXPECT_EQ(host.ItemId(pivot, 1), MENU_ID_SEPARATOR);
    EXPECT_EQ(host.ItemId(&bar, 2), MENU_ID_SUBMENU);

    host.EnableItem(pivot, 1024, false);
    EXPECT_FALSE(CQtMenuHost::FindAction(pivot, 1024)->isEnabled());
    host.CheckItem(pivot, 1025, true);
    EXPECT_TRUE(host.IsItemChecked(pivot, 1025));
    EXPECT_EQ(ToggleMenuCheck(host, &bar, 1025), 0);
    EXPECT_FALSE(host.IsItemChecked(pivot, 1025));

    // Qt ignores trigger() on a disabled action, so item 1024 has to be enabled again before its
    // command can arrive.
    CQtMenuHost::FindAction(pivot, 1024)->setEnabled(true);
    CQtMenuHost::FindAction(pivot, 1024)->trigger();
    EXPECT_EQ(commands, std::vector<int>{1024});
}

}  // namespace
