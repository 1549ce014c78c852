// Where a docked bar is stored and put back: the bars of a tab group are
// stored with the group's rectangle, also the ones behind the front tab,
// and bars stored with one rectangle share a tab group again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <memory>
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

}  // namespace
