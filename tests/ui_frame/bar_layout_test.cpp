// Where a docked bar is stored and put back: the bars of a tab group are
// stored with the group's rectangle, also the ones behind the front tab,
// and bars stored with one rectangle share a tab group again, their tabs in
// the stored order with the stored one in front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QTabBar>
#include <memory>
#include <string>
#include <vector>

#include "frame_app.h"
#include "ui/frame/bar_layout.h"

namespace {

QDockWidget* AddBar(QMainWindow& frame, const char* title, int height) {
    auto* dock = new QDockWidget(QString::fromLatin1(title), &frame);
    dock->setObjectName(title);
    auto* content = new QWidget;
    content->setFixedSize(150, height);
    dock->setWidget(content);
    frame.addDockWidget(Qt::RightDockWidgetArea, dock);
    return dock;
}

std::unique_ptr<QMainWindow> Frame() {
    auto frame = std::make_unique<QMainWindow>();
    frame->setCentralWidget(new QLabel("views"));
    frame->resize(1000, 800);
    return frame;
}

// Laid out at once, without the event loop.
void Settle(QMainWindow& frame) { frame.layout()->activate(); }

TEST(BarLayout, TheBarsOfATabGroupAreStoredWithItsRectangleAndComeBackAsOneGroup) {
    frametest::EnsureApp();
    const std::unique_ptr<QMainWindow> frame = Frame();
    QDockWidget* front = AddBar(*frame, "front", 300);
    QDockWidget* behind = AddBar(*frame, "behind", 200);
    QDockWidget* alone = AddBar(*frame, "alone", 100);
    frame->addDockWidget(Qt::LeftDockWidgetArea, front);
    frame->addDockWidget(Qt::LeftDockWidgetArea, alone);
    frame->tabifyDockWidget(front, behind);
    frame->show();
    Settle(*frame);
    front->raise();
    Settle(*frame);
    const tBarPlacement shown = PlacementOf(*frame, *front, true);
    const tBarPlacement hidden = PlacementOf(*frame, *behind, true);
    const tBarPlacement single = PlacementOf(*frame, *alone, true);
    EXPECT_EQ(hidden.dockType, 4);
    EXPECT_EQ(hidden.visible, 1);
    EXPECT_GE(shown.left, 0);
    EXPECT_GE(shown.top, 0);
    EXPECT_EQ(std::vector<int>({hidden.left, hidden.top, hidden.right, hidden.bottom}),
              std::vector<int>({shown.left, shown.top, shown.right, shown.bottom}));
    EXPECT_NE(single.top, shown.top);

    // The next start: the three bars stored on the left, two as one group.
    const std::unique_ptr<QMainWindow> next = Frame();
    QDockWidget* front2 = AddBar(*next, "front", 300);
    QDockWidget* behind2 = AddBar(*next, "behind", 200);
    QDockWidget* alone2 = AddBar(*next, "alone", 100);
    ArrangeDockedBars(*next, 4, {{front2, shown}, {behind2, hidden}, {alone2, single}});
    next->show();
    Settle(*next);
    EXPECT_EQ(next->tabifiedDockWidgets(front2), QList<QDockWidget*>({behind2}));
    EXPECT_TRUE(next->tabifiedDockWidgets(alone2).isEmpty());
    for (QDockWidget* dock : {front2, behind2, alone2}) EXPECT_EQ(next->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
}

// The tabs of the frame's tab group in their order, the one in front in
// brackets.
std::string TabsOf(QMainWindow& frame) {
    std::string out;
    for (const QTabBar* bar : frame.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        if (bar->count() < 2) continue;
        for (int i = 0; i < bar->count(); ++i) {
            const std::string text = bar->tabText(i).toStdString();
            out += (out.empty() ? "" : " ") + (bar->currentIndex() == i ? "[" + text + "]" : text);
        }
    }
    return out;
}

TEST(BarLayout, ATabGroupComesBackWithItsTabsInTheirOrderAndTheSameTabInFront) {
    frametest::EnsureApp();
    // The user dropped "first" onto "second" and brought "second" to the front.
    const std::unique_ptr<QMainWindow> frame = Frame();
    QDockWidget* first = AddBar(*frame, "first", 300);
    QDockWidget* second = AddBar(*frame, "second", 200);
    QDockWidget* third = AddBar(*frame, "third", 100);
    frame->tabifyDockWidget(second, first);
    frame->tabifyDockWidget(second, third);
    frame->show();
    Settle(*frame);
    third->raise();
    Settle(*frame);
    ASSERT_EQ(TabsOf(*frame), "second first [third]");
    std::vector<tBarPlacement> stored;
    for (QDockWidget* dock : {first, second, third}) stored.push_back(PlacementOf(*frame, *dock, true));
    EXPECT_EQ(std::vector<int>({stored[0].tab, stored[1].tab, stored[2].tab}), std::vector<int>({2, 1, 3}));
    EXPECT_EQ(std::vector<int>({stored[0].front, stored[1].front, stored[2].front}), std::vector<int>({0, 0, 1}));

    // The next start hands the bars over in the order they were registered.
    const std::unique_ptr<QMainWindow> next = Frame();
    QDockWidget* first2 = AddBar(*next, "first", 300);
    QDockWidget* second2 = AddBar(*next, "second", 200);
    QDockWidget* third2 = AddBar(*next, "third", 100);
    ArrangeDockedBars(*next, 2, {{first2, stored[0]}, {second2, stored[1]}, {third2, stored[2]}});
    next->show();
    Settle(*next);
    EXPECT_EQ(TabsOf(*next), "second first [third]");
    // A profile written before tabs were kept: one group, the first bar in front.
    const std::unique_ptr<QMainWindow> old = Frame();
    QDockWidget* first3 = AddBar(*old, "first", 300);
    QDockWidget* second3 = AddBar(*old, "second", 200);
    std::vector<tBarPlacement> untabbed(stored.begin(), stored.begin() + 2);
    for (tBarPlacement& p : untabbed) p.tab = p.front = 0;
    ArrangeDockedBars(*old, 2, {{first3, untabbed[0]}, {second3, untabbed[1]}});
    old->show();
    Settle(*old);
    EXPECT_EQ(old->tabifiedDockWidgets(first3), QList<QDockWidget*>({second3}));
}

}  // namespace
