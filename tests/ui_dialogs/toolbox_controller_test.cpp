// The side toolbox's pointer handling: the tree's click range, hints,
// wheel scrolling, the arrows' auto-repeat, invoking a button by request, and
// the Qt bar over it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <string>
#include <utility>
#include <vector>

#include "core/scene/scene.h"
#include "dravel/state.h"
#include "qt_app.h"
#include "support/view_driver.h"
#include "ui/toolbox/side_menu_bar.h"
#include "ui/toolbox/toolbox_button.h"
#include "ui/toolbox/toolbox_controller.h"
#include "ui/toolbox/toolbox_host.h"

using qlm::CActivatorToolboxHost;
using qlm::CToolboxController;

namespace {

// A press handler that does nothing; the tests tell which tool is active by its ownerId in the
// scene's left-button slot.
DWORD Down(tProcParams*) { return 0; }

// An empty folder puts the button at the top level, while backslashes in the folder separate
// nested levels.
tToolboxButton Tool(const std::string& folder, const std::string& label, intptr_t id) {
    tToolboxButton b;
    b.folder = folder;
    b.label = label;
    b.hint = label + " hint";
    b.procs.ownerId = id;
    b.procs.onLButtonDown = Down;
    return b;
}

class ToolboxTest : public ::testing::Test {
protected:
    ToolboxTest() : host(scene.Tools()) {
        scene.SetBusy(0);
        scene.Tools().SetOwnerCount(OWNER_SLOTS);
        box.SetHost(&host);
        box.hint = [this](int pane, const std::string& text) { hints.emplace_back(pane, text); };
    }
    // Bar pixel of the centre of a node's row.
    POINT At(const tButtonTreeNode* n) const {
        // Item positions are relative to the tree's origin, but the controller takes pixels of the
        // whole bar. The position is read at call time, so call this again after anything that
        // moves the rows.
        const POINT o = box.TreeOrigin();
        return POINT{n->item->x + o.x, n->item->y + o.y};
    }
    // 30 top-level tools: 540 pixels of rows.
    void FillTall() {
        // The click range runs from 25 to 385, 360 pixels, so 540 pixels of rows cannot fit and
        // the tree has to scroll.
        for (int i = 0; i < 30; ++i) AddToolboxButton(box.Tree(), Tool("", "Tool " + std::to_string(i), 100 + i));
        box.Refresh();
    }

    // The order of these members matters: host is built from scene.Tools() and so must follow
    // scene, and guard, declared first, is destroyed last.
    qltest::SceneStateGuard guard;
    CScene scene;
    CActivatorToolboxHost host;
    CToolboxController box;
    std::vector<std::pair<int, std::string>> hints;
};

TEST_F(ToolboxTest, HoverWritesTheHintAndAClickActivatesTheRowUnderThePointer) {
    tButtonTreeNode* move = AddToolboxButton(box.Tree(), Tool("", "Move", 3));
    box.Refresh();
    box.OnMouseMove(At(move));
    ASSERT_EQ(hints.size(), 1u);
    // The hint arrives once, for pane 0.
    EXPECT_EQ(hints[0], (std::pair<int, std::string>{0, "Move hint"}));
    EXPECT_EQ(move->item->hover, 1);
    box.OnLButtonDown(At(move));
    EXPECT_EQ(move->item->selected, 1);
    // The click went through the host to the scene: the left-button slot now belongs to the tool
    // with id 3.
    EXPECT_EQ(scene.Tools().Owner(OWNER_LEFT), 3);

    // Leaving the row clears its hover; a press on empty space clicks nothing.
    box.OnMouseMove(POINT{At(move).x, 300});
    EXPECT_EQ(move->item->hover, 0);
    box.OnLButtonDown(POINT{At(move).x, 300});
    // A press on empty space also leaves the current selection alone.
    EXPECT_EQ(move->item->selected, 1);
}

// No move came before the press (or the last move was over another row):
// the press still acts on the row under it.
TEST_F(ToolboxTest, APressWithoutAMoveActsOnTheRowUnderIt) {
    tButtonTreeNode* move = AddToolboxButton(box.Tree(), Tool("", "Move", 3));
    tButtonTreeNode* scale = AddToolboxButton(box.Tree(), Tool("", "Scale", 4));
    box.Refresh();
    box.OnLButtonDown(At(scale));
    EXPECT_EQ(scale->item->selected, 1);
    EXPECT_EQ(move->item->selected, 0);
    EXPECT_EQ(scene.Tools().Owner(OWNER_LEFT), 4);

    box.OnMouseMove(At(scale));
    box.OnLButtonDown(At(move));
    EXPECT_EQ(move->item->selected, 1);
    EXPECT_EQ(scene.Tools().Owner(OWNER_LEFT), 3);
}

TEST_F(ToolboxTest, ClicksOutsideTheTreeRangeNeverReachTheTree) {
    FillTall();
    tButtonTreeNode* first = box.Tree().GetRoot();
    // Hovering the first row by hand makes the test strict: a press outside the range that fell
    // back on the hovered row would select it.
    box.Tree().SetHovered(first);
    EXPECT_EQ(box.TreeTop(), 25);
    EXPECT_EQ(box.TreeBottom(), 385);
    // One pixel above the range, then one pixel below it. The press at 25 further down shows that
    // the top edge itself belongs to the range.
    box.OnLButtonDown(POINT{50, 24});
    box.OnLButtonDown(POINT{50, 386});
    EXPECT_EQ(first->item->selected, 0);
    box.OnLButtonDown(POINT{50, 25});
    EXPECT_EQ(first->item->selected, 1);
}

TEST_F(ToolboxTest, WheelScrollsOnlyWhileTheMiddleButtonIsHeld) {
    FillTall();
    CButtonTree& t = box.Tree();
    // Without the middle button the wheel is reported as not handled and the scroll stays put.
    EXPECT_FALSE(box.OnMouseWheel(-120, false, POINT{50, 100}));
    EXPECT_EQ(t.scroll, 0);
    EXPECT_TRUE(box.OnMouseWheel(-240, true, POINT{50, 100}));
    // One wheel notch of 120 moves 12 pixels, so -240 scrolls down by 24. The 360 that follows
    // would go up by 36 and is stopped at 0.
    EXPECT_EQ(t.scroll, 24);
    EXPECT_TRUE(box.OnMouseWheel(360, true, POINT{50, 100}));
    EXPECT_EQ(t.scroll, 0);
    // Down to the end: the last row stays 30 pixels above the bottom of the range.
    for (int i = 0; i < 40; ++i) box.OnMouseWheel(-120, true, POINT{50, 100});
    // The 40 notches ask for 480 pixels, more than there is to scroll, so the offset ends at its
    // limit: contentHeight - 355, with 355 being 385 - 30.
    EXPECT_EQ(t.scroll, t.contentHeight - box.TreeBottom() + 30);
}

TEST_F(ToolboxTest, ArrowsRepeatUntilTheEndOfTheContentAndStopWhenThePointerLeaves) {
    FillTall();
    CButtonTree& t = box.Tree();
    // Both points lie outside the tree's range of 25 to 385, one on the arrow below it and one on
    // the arrow above.
    const POINT down{56, 397};
    const POINT up{62, 11};
    box.OnMouseMove(up);  // nothing to scroll up
    EXPECT_EQ(box.RepeatState(), 0);

    box.OnMouseMove(down);
    // The repeat state is 2 while scrolling down, 1 while scrolling up and 0 when idle. Moving
    // onto the arrow already scrolls the first pixel; AutoRepeatStep does the rest.
    EXPECT_EQ(box.RepeatState(), 2);
    EXPECT_EQ(t.scroll, 1);
    // Caps the loops, so a repeat that never ends fails the test instead of hanging it. The count
    // runs on into the second loop, hence the higher limit there.
    int steps = 0;
    while (box.AutoRepeatStep(down)) ASSERT_LT(++steps, 1000);
    EXPECT_EQ(t.scroll, t.contentHeight - (box.TreeBottom() - 30));

    box.OnMouseMove(up);
    EXPECT_EQ(box.RepeatState(), 1);
    EXPECT_TRUE(box.AutoRepeatStep(up));
    const int at = t.scroll;
    // Each step is given the current pointer position. Off the arrow it returns false and scrolls
    // no further.
    EXPECT_FALSE(box.AutoRepeatStep(POINT{50, 200}));  // pointer left the arrow
    EXPECT_EQ(t.scroll, at);
    box.OnMouseMove(up);
    while (box.AutoRepeatStep(up)) ASSERT_LT(++steps, 2000);
    EXPECT_EQ(t.scroll, 0);
    // Reaching the top ends the repeat by itself, although the pointer is still on the arrow.
    EXPECT_EQ(box.RepeatState(), 0);
}

// Folders open and scrolled down, then all closed at once (a new document
// releases the tool): the rows left start at the top of the area again, and
// a press lands on the row drawn under the pointer.
TEST_F(ToolboxTest, ClosingEveryFolderBringsTheRowsBackIntoTheArea) {
    const std::vector<std::string> folders = {"Modify...", "Select...", "Display..."};
    for (const std::string& folder : folders)
        for (int i = 0; i < 8; ++i)
            AddToolboxButton(box.Tree(), Tool(folder, folder + " " + std::to_string(i), 100 + 10 * i));
    box.Refresh();
    CButtonTree& t = box.Tree();
    // Opening a folder pushes the ones below it down, so each position is worked out anew right
    // before its move and press.
    for (tButtonTreeNode* folder = t.GetRoot(); folder; folder = folder->next) {
        box.OnMouseMove(At(folder));
        box.OnLButtonDown(At(folder));
    }
    tButtonTreeNode* last = t.GetRoot()->next->next->firstChild;
    box.OnMouseMove(At(last));
    box.OnLButtonDown(At(last));
    // The tree must really be scrolled here, or the return to 0 below would prove nothing.
    ASSERT_GT(t.scroll, 0);

    // An empty owner list matches no tool, which closes all the folders while the old scroll
    // offset is still set.
    t.HighlightActive(t.GetRoot(), tOwnerList{}, 1);
    box.Refresh();
    const tButtonTreeNode* first = t.GetRoot();
    EXPECT_EQ(t.scroll, 0);
    EXPECT_GE(first->item->GetRect().top + box.TreeOrigin().y, box.TreeOrigin().y);
    tButtonTreeNode* select = t.GetRoot()->next;
    box.OnMouseMove(At(select));
    box.OnLButtonDown(At(select));
    EXPECT_EQ(select->item->selected, 1);
    // The neighbours on both sides must stay unselected; otherwise the drawn rows and the pressed
    // rows would be out of step.
    for (const tButtonTreeNode* other : {t.GetRoot(), select->next}) EXPECT_EQ(other->item->selected, 0);
}

TEST_F(ToolboxTest, InvokeFindsTheButtonByItsTextWithBlanksForUnderscores) {
    tButtonTreeNode* tool = AddToolboxButton(box.Tree(), Tool("Modify\\Normals", "Flip Normals", 12));
    // The underscore in the request stands for the blank in the label, so "Flip_Normals" finds
    // "Flip Normals". The folder path is matched level by level.
    EXPECT_TRUE(InvokeToolboxButton(box, "Modify\\Normals", "Flip_Normals"));
    EXPECT_EQ(tool->item->selected, 1);
    EXPECT_EQ(tool->parent->item->selected, 1);  // the closed folders on the way opened
    EXPECT_EQ(scene.Tools().Owner(OWNER_LEFT), 12);
    EXPECT_TRUE(tool->item->visible);
    // A text that matches no button returns false.
    EXPECT_FALSE(InvokeToolboxButton(box, "Modify\\Normals", "Missing_Tool"));
}

TEST_F(ToolboxTest, TheQtBarCarriesItsControlsAndForwardsThePointer) {
    uitest::EnsureApp();
    std::vector<std::string> shown;
    // The bar works through its own controller, not the fixture's box; the two share only the host
    // and, through it, the scene.
    CSideMenuBar bar(nullptr, [&](int, const std::string& text) { shown.push_back(text); });
    bar.SetHost(&host);
    EXPECT_EQ(bar.windowTitle(), "Main ToolBox");
    for (int id : {ID_MODE_SELECTED, ID_MODE_MULTY, ID_MODE_EXTENDED}) ASSERT_NE(bar.CheckBox(id), nullptr) << id;
    EXPECT_EQ(bar.CheckBox(ID_MODE_EXTENDED)->text(), "EXT");
    ASSERT_NE(bar.Control(IDC_TOOLBOX_DOCK), nullptr);
    ASSERT_NE(bar.Control(IDC_TOOLBOX_TREE), nullptr);

    std::vector<int> commands;
    bar.onCommand = [&](int id) { commands.push_back(id); };
    bar.CheckBox(ID_MODE_SELECTED)->click();
    EXPECT_EQ(commands, (std::vector<int>{ID_MODE_SELECTED}));
    // Any nonzero number checks the box, not just 1.
    bar.SetCheck(ID_MODE_MULTY, 5);
    EXPECT_TRUE(bar.CheckBox(ID_MODE_MULTY)->isChecked());
    CurrentState.SetMode(MODE_EXTENDED);
    // The boxes are set from the state's modes, so the check put on by hand goes away again and
    // the extended one appears.
    bar.SyncModeChecks(CurrentState);
    EXPECT_FALSE(bar.CheckBox(ID_MODE_MULTY)->isChecked());
    EXPECT_TRUE(bar.CheckBox(ID_MODE_EXTENDED)->isChecked());

    tButtonTreeNode* tool = AddToolboxButton(*bar.GetTree(), Tool("", "Move", 3));
    bar.Refresh();
    // Refresh draws into an off-screen image, which exists although the bar was never shown.
    EXPECT_FALSE(bar.Buffer().isNull());
    const POINT o = bar.Controller().TreeOrigin();
    const QPointF p(tool->item->x + o.x, tool->item->y + o.y);
    QWidget* area = bar.Content();
    QMouseEvent move(QEvent::MouseMove, p, area->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once and without an event loop, and it does not take ownership, so the
    // events can live on the stack.
    QCoreApplication::sendEvent(area, &move);
    EXPECT_EQ(shown, (std::vector<std::string>{"Move hint"}));
    QMouseEvent press(QEvent::MouseButtonPress, p, area->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(area, &press);
    // The bar's press reached the same scene through the shared host.
    EXPECT_EQ(scene.Tools().Owner(OWNER_LEFT), 3);
    QMouseEvent twice(QEvent::MouseButtonDblClick, p, area->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(area, &twice);
    EXPECT_EQ(tool->item->selected, 1);  // a double click is swallowed
}

}  // namespace
