// Bars docked together never overlap: a bar that places its controls itself
// keeps room for them, and where the side of a small frame cannot hold all
// the bars one under the other the last ones share tabs.  Placements that fit
// are left as they were restored.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QToolBar>
#include <memory>
#include <vector>

#include "ui/bars/qt_bar_host.h"
#include "ui/frame/bar_layout.h"
#include "ui_bars/qt_app.h"

namespace {

// A bar as the plug-ins build it: controls at fixed places, no layout.
QWidget* PlacedBar(const QString& title, int height) {
    auto* bar = new QWidget;
    bar->setWindowTitle(title);
    for (int y = 4; y + 22 <= height; y += 26) (new QPushButton("Button", bar))->setGeometry(4, y, 150, 22);
    return bar;
}

struct Frame {
    QMainWindow window;
    CQtBarHost host{&window};
    std::vector<std::unique_ptr<IFloatBarWindow>> bars;

    explicit Frame(QSize size) {
        window.setCentralWidget(new QLabel("views"));
        window.resize(size);
    }
    QDockWidget* Dock(size_t i) const { return static_cast<CQtFloatBarWindow*>(bars[i].get())->Dock(); }
    void Add(const QString& title, int height) {
        bars.push_back(host.AdoptFloatBar(PlacedBar(title, height)));
        bars.back()->Show(true);
    }
    // Laid out without showing the window (see bar_sizes_test.cpp).
    void Layout() { window.layout()->activate(); }
};

TEST(BarOverlap, BarsDockedOnASmallFrameNeverCoverOneAnother) {
    uitest::EnsureBarsApp();
    for (const std::vector<int>& heights : {std::vector<int>{300, 200, 250, 120}, std::vector<int>{420, 420},
                                            std::vector<int>{80, 90, 100, 380, 60, 200}}) {
        Frame frame(QSize(900, 560));
        for (size_t i = 0; i < heights.size(); ++i) frame.Add(QString("Bar %1").arg(i), heights[i]);
        FitDockedBars(frame.window, Qt::RightDockWidgetArea);
        frame.Layout();
        EXPECT_EQ(frame.window.height(), 560) << "the bars asked for more than the frame";
        std::vector<QRect> shown;
        for (size_t i = 0; i < heights.size(); ++i) {
            SCOPED_TRACE(i);
            QDockWidget* dock = frame.Dock(i);
            EXPECT_EQ(frame.window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
            EXPECT_FALSE(dock->isFloating());
            // Saved at close, a tab comes back docked on the same side and shown.
            const tBarPlacement saved = PlacementOf(frame.window, *dock, true);
            EXPECT_EQ(saved.dockType, 2);
            EXPECT_EQ(saved.visible, 1);
            // Tabs behind the front one lie outside the frame.
            if (!dock->geometry().intersects(frame.window.rect())) {
                EXPECT_FALSE(frame.window.tabifiedDockWidgets(dock).isEmpty());
                continue;
            }
            const QWidget* bar = frame.bars[i]->Widget();
            EXPECT_GE(bar->height(), bar->childrenRect().bottom() + 1);
            EXPECT_LE(dock->geometry().bottom(), frame.window.centralWidget()->geometry().bottom());
            for (const QRect& other : shown) EXPECT_FALSE(dock->geometry().intersects(other));
            shown.push_back(dock->geometry());
        }
        EXPECT_GE(shown.size(), 1u);
    }
}

TEST(BarOverlap, PlacementsThatFitRestoreAsSaved) {
    uitest::EnsureBarsApp();
    Frame frame(QSize(1200, 900));
    frame.Add("Floating", 100);
    frame.Add("Right", 200);
    frame.Add("Left", 150);
    frame.Add("Right too", 200);
    const tBarPlacement floating{0, 120, 300, 200, 90, 1};
    ApplyPlacement(frame.window, *frame.Dock(0), floating);
    ApplyPlacement(frame.window, *frame.Dock(1), tBarPlacement{2, 0, 0, 0, 0, 1});
    ApplyPlacement(frame.window, *frame.Dock(2), tBarPlacement{4, 0, 0, 0, 0, 1});
    ApplyPlacement(frame.window, *frame.Dock(3), tBarPlacement{2, 0, 0, 0, 0, 1});
    FitDockedBars(frame.window, Qt::RightDockWidgetArea);
    FitDockedBars(frame.window, Qt::LeftDockWidgetArea);
    frame.Layout();
    const int expected[] = {0, 2, 4, 2};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(frame.window.tabifiedDockWidgets(frame.Dock(i)).isEmpty());
        EXPECT_EQ(PlacementOf(frame.window, *frame.Dock(i), true).dockType, expected[i]);
    }
    EXPECT_EQ(frame.Dock(0)->pos(), frame.window.mapToGlobal(QPoint(floating.left, floating.top)));
    EXPECT_FALSE(frame.Dock(1)->geometry().intersects(frame.Dock(3)->geometry()));
}

}  // namespace
