// The view pop-up menu as the view opens it: right-aligned at the click,
// the current view type marked with a radio mark, Enabled and See-Through
// checked by the view's state.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTimer>

#include "ui/bars/qt_menu_host.h"
#include "ui/view/view_descriptor.h"
#include "view_fixture.h"

using qlm::CQtMenuHost;
using qltest::Left;
using qltest::Right;

namespace {

// The frame's view menu: Enabled, See-Through and the nine view types.
void FillViewMenu(QMenu& menu) {
    CQtMenuHost host;
    const std::pair<int, const char*> items[] = {{ID_VIEW_ENABLED, "Enabled"},
                                                 {ID_VIEW_SEE_THROUGH, "See-Through"},
                                                 {4434, "Front"},
                                                 {4435, "Back"},
                                                 {4436, "Top"},
                                                 {4437, "Bottom"},
                                                 {4438, "Left"},
                                                 {4439, "Right"},
                                                 {4440, "UV Mapper"},
                                                 {4441, "User View"},
                                                 {4442, "3D"}};
    for (const auto& [id, text] : items) host.AppendItem(CQtMenuHost::Handle(&menu), id, text, false);
}

// A host whose menu is looked at while it would be shown, then closed.
class MenuHost : public IViewHost {
public:
    QMenu* PopupMenu() override { return &menu; }
    int ExecPopupMenu(QMenu* shown, const QPoint&) override {
        ++opened;
        radioMarked.clear();
        checked.clear();
        for (QAction* a : shown->actions()) {
            const int id = CQtMenuHost::CommandId(a);
            if (a->isChecked()) checked.push_back(id);
            QActionGroup* group = a->actionGroup();
            if (a->isCheckable() && group && group->isExclusive()) radioMarked.push_back(id);
        }
        return answer;
    }
    QMenu menu;
    int opened = 0;
    int answer = 0;
    std::vector<int> radioMarked;  // the items drawn with a radio mark
    std::vector<int> checked;
};

std::vector<int> ViewTypeIds() {
    std::vector<int> ids;
    for (int id = 4434; id <= 4442; ++id) ids.push_back(id);
    return ids;
}

TEST(ViewPopupMenu, OpensRightAlignedAtTheClick) {
    viewtest::EnsureApp();
    QMenu menu;
    FillViewMenu(menu);
    IViewHost host;
    QRect shown;
    QTimer::singleShot(0, &menu, [&] {
        shown = menu.geometry();
        menu.close();
    });
    const QPoint click(500, 200);
    EXPECT_EQ(host.ExecPopupMenu(&menu, click), 0);
    ASSERT_FALSE(shown.isEmpty());
    // The menu's right edge at the click, its top at the click's height.
    EXPECT_EQ(shown.x() + shown.width(), click.x());
    EXPECT_EQ(shown.y(), click.y());
}

TEST(ViewPopupMenu, TheCurrentViewTypeCarriesARadioMark) {
    qltest::SceneStateGuard guard;
    viewtest::EnsureApp();
    MenuHost host;
    FillViewMenu(host.menu);
    auto view = viewtest::MakeView(nullptr, &host, qltest::FrontView());
    viewtest::Pointer pointer(*view);
    pointer.Click(Right, 5, 5);
    ASSERT_EQ(host.opened, 1);
    // Every view type is one of a group of exclusive items: the style draws
    // them as radio items, Enabled and See-Through as check boxes.
    EXPECT_EQ(host.radioMarked, ViewTypeIds());
    // A new view sees through (flags 0x41000000).
    EXPECT_EQ(host.checked, (std::vector<int>{ID_VIEW_ENABLED, ID_VIEW_SEE_THROUGH, 4434}));

    // The mark follows the view type, at every opening.
    host.answer = 4436;  // Top
    pointer.Click(Left, 5, 5);
    EXPECT_EQ(view->Descriptor().viewMode, VM_TOP);
    host.answer = 0;
    view->OnViewCommand(ID_VIEW_SEE_THROUGH);
    pointer.Click(Left, 5, 5);
    ASSERT_EQ(host.opened, 3);
    EXPECT_EQ(host.radioMarked, ViewTypeIds());
    EXPECT_EQ(host.checked, (std::vector<int>{ID_VIEW_ENABLED, 4436}));
}

}  // namespace
