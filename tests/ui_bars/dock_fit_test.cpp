// The bars docked at a side fit its height: those that fit stand whole, what
// overflows goes into further columns while the side's width allows, and
// only what is left then shares a tab group, whose tabs all stay in view
// and show their titles whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QResizeEvent>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolBar>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ui/bars/qt_bar_host.h"
#include "ui_bars/qt_app.h"

namespace {

struct tBar {
    const char* title;
    int height;
    bool keepWhole;
    int width = 140;
};

class DockFit : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureBarsApp();
        frame_ = std::make_unique<QMainWindow>();
        frame_->setCentralWidget(new QLabel("views"));
        frame_->resize(1400, 1000);
        qlm::KeepDockTabsInView(*frame_);
    }

    QDockWidget* Add(const tBar& bar) {
        auto* dock = new QDockWidget(QString::fromLatin1(bar.title), frame_.get());
        dock->setObjectName(bar.title);
        dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        auto* content = new QWidget;
        content->setFixedSize(bar.width, bar.height);
        dock->setWidget(content);
        frame_->addDockWidget(Qt::RightDockWidgetArea, dock);
        if (bar.keepWhole) keep_.push_back(dock);
        return dock;
    }

    int Fit(QSize room) {
        const int width = qlm::FitDockedBars(*frame_, Qt::RightDockWidgetArea, room, [this](const QDockWidget& dock) {
            return std::find(keep_.begin(), keep_.end(), &dock) != keep_.end();
        });
        // Laid out without showing the window (see bar_sizes_test.cpp).
        frame_->layout()->activate();
        return width;
    }

    static bool Tabbed(QMainWindow& frame, QDockWidget* dock) { return !frame.tabifiedDockWidgets(dock).isEmpty(); }

    std::unique_ptr<QMainWindow> frame_;
    std::vector<QDockWidget*> keep_;
};

TEST_F(DockFit, BarsThatFitStandAndTheOverflowGetsAColumnOfItsOwn) {
    // A tall bar early in the order must not push the small ones after it
    // into a tab group.
    QDockWidget* toolbox = Add({"toolbox", 400, true});
    QDockWidget* tall = Add({"tall", 700, false});
    QDockWidget* small1 = Add({"small one", 100, false});
    QDockWidget* small2 = Add({"small two", 150, false});
    QDockWidget* middle = Add({"middle", 300, false});
    const int width = Fit(QSize(700, 900));
    for (QDockWidget* dock : {toolbox, tall, small1, small2, middle}) {
        SCOPED_TRACE(dock->windowTitle().toStdString());
        EXPECT_FALSE(Tabbed(*frame_, dock));
        EXPECT_EQ(frame_->dockWidgetArea(dock), Qt::RightDockWidgetArea);
        EXPECT_FALSE(dock->isFloating());
    }
    // The toolbox's column holds the small ones; the tall one stands beside it.
    EXPECT_EQ(small1->x(), toolbox->x());
    EXPECT_EQ(small2->x(), toolbox->x());
    EXPECT_NE(tall->x(), toolbox->x());
    EXPECT_GE(middle->height(), 300);
    const std::vector<QDockWidget*> all{toolbox, tall, small1, small2, middle};
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(all[i]->geometry().intersects(all[j]->geometry()))
                << all[i]->windowTitle().toStdString() << " and " << all[j]->windowTitle().toStdString();
    EXPECT_GT(width, 2 * 140);
    EXPECT_LE(width, 700);
}

TEST_F(DockFit, WithoutRoomForAColumnTheRestShareATabGroupWithEveryTabInView) {
    QDockWidget* toolbox = Add({"Main ToolBox", 600, true});
    std::vector<QDockWidget*> rest;
    for (const char* title :
         {"Objects", "Views Presets", "Zedezu VHX Bar", "C3D Faces Settings", "FCE Custom Settings"})
        rest.push_back(Add({title, 400, false}));
    // Width for the toolbox's column only.
    Fit(QSize(200, 900));
    EXPECT_FALSE(Tabbed(*frame_, toolbox));
    for (QDockWidget* dock : rest) EXPECT_TRUE(Tabbed(*frame_, dock)) << dock->windowTitle().toStdString();
    const QList<QTabBar*> bars = frame_->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly);
    int tabs = 0;
    for (QTabBar* bar : bars) {
        if (bar->count() == 0) continue;
        EXPECT_FALSE(bar->usesScrollButtons());
        for (int i = 0; i < bar->count(); ++i, ++tabs)
            EXPECT_TRUE(bar->rect().contains(bar->tabRect(i)))
                << bar->tabText(i).toStdString() << " outside the tab bar";
    }
    EXPECT_EQ(tabs, 5);
}

TEST_F(DockFit, OneBarLeftOverStandsAndBarsThatFitAreLeftAsTheyAre) {
    QDockWidget* toolbox = Add({"toolbox", 300, true});
    QDockWidget* a = Add({"a", 200, false});
    QDockWidget* b = Add({"b", 800, false});
    Fit(QSize(150, 900));  // no room for a second column
    for (QDockWidget* dock : {toolbox, a, b}) {
        EXPECT_FALSE(Tabbed(*frame_, dock)) << dock->windowTitle().toStdString();
        EXPECT_EQ(dock->x(), toolbox->x()) << dock->windowTitle().toStdString();
    }
}

TEST_F(DockFit, KeptBarsTheSideCannotHoldStandWholeInAColumnBeside) {
    QDockWidget* toolbox = Add({"toolbox", 500, true});
    QDockWidget* first = Add({"numeric one", 100, true});
    QDockWidget* second = Add({"numeric two", 100, true});
    Fit(QSize(700, 700));  // the toolbox and one more
    for (QDockWidget* dock : {toolbox, first, second}) {
        SCOPED_TRACE(dock->windowTitle().toStdString());
        EXPECT_FALSE(Tabbed(*frame_, dock));
        EXPECT_GE(dock->widget()->height(), dock == toolbox ? 500 : 100);
    }
    EXPECT_EQ(first->x(), toolbox->x());
    EXPECT_NE(second->x(), toolbox->x());
    EXPECT_FALSE(second->geometry().intersects(toolbox->geometry()));
    EXPECT_FALSE(second->geometry().intersects(first->geometry()));
}

TEST_F(DockFit, KeptBarsWithoutRoomBesideStayOutOfTabGroups) {
    QDockWidget* toolbox = Add({"toolbox", 500, true});
    QDockWidget* first = Add({"numeric one", 300, true});
    QDockWidget* second = Add({"numeric two", 300, true});
    Fit(QSize(150, 700));  // the height for the toolbox, the width for its column
    for (QDockWidget* dock : {toolbox, first, second}) {
        EXPECT_FALSE(Tabbed(*frame_, dock)) << dock->windowTitle().toStdString();
        EXPECT_EQ(dock->x(), toolbox->x()) << dock->windowTitle().toStdString();
    }
}

// A bar too wide for the columns the side's width allows: it stands whole
// under the column it widens least (by no more than a third of the room),
// not at the foot of the toolbox's column, which cannot hold it.
TEST_F(DockFit, ABarThatFitsNoColumnWithinTheWidthStandsWholeWhereItWidensTheSideLeast) {
    QDockWidget* toolbox = Add({"toolbox", 600, true});
    QDockWidget* narrow = Add({"narrow", 200, false});
    QDockWidget* wide = Add({"wide", 100, false, 240});
    const int width = Fit(QSize(320, 700));
    for (QDockWidget* dock : {toolbox, narrow, wide}) EXPECT_FALSE(Tabbed(*frame_, dock));
    EXPECT_NE(narrow->x(), toolbox->x());
    EXPECT_EQ(wide->x(), narrow->x());
    EXPECT_GT(wide->y(), narrow->y());
    EXPECT_GE(wide->height(), 100);
    EXPECT_GT(width, 320);
    EXPECT_LE(width, 320 + 320 / 3);
}

// Too wide for that too: it shares a tab group with a bar placed beside as
// high as it, which stays in front.
TEST_F(DockFit, OneBarLeftOverSharesATabGroupWithAPlacedBarAsHighAsIt) {
    QDockWidget* toolbox = Add({"toolbox", 600, true});
    QDockWidget* placed = Add({"placed", 300, false});
    QDockWidget* big = Add({"big", 200, false, 400});
    Fit(QSize(320, 700));
    EXPECT_FALSE(Tabbed(*frame_, toolbox));
    EXPECT_NE(placed->x(), toolbox->x());
    ASSERT_TRUE(Tabbed(*frame_, big));
    EXPECT_TRUE(frame_->tabifiedDockWidgets(big).contains(placed));
    const auto [tabs, index] = qlm::TabOfDock(*frame_, *placed);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->currentIndex(), index);
}

// The text a tab draws: its title, shortened as the tab bar shortens it.
struct tTabText : QTabBar {
    static std::string Shown(const QTabBar& bar, int index) {
        QStyleOptionTab option;
        (bar.*(&tTabText::initStyleOption))(&option, index);
        return option.text.toStdString();
    }
};

TEST_F(DockFit, ATabGroupInANarrowColumnShowsEveryTitleWhole) {
    // Two bars of a narrow side column, one dropped onto the other.
    QDockWidget* zedezu = Add({"Zedezu VHX Bar", 300, false});
    QDockWidget* numeric = Add({"Numeric Bar #3", 300, false});
    frame_->tabifyDockWidget(numeric, zedezu);
    frame_->layout()->activate();
    int tabs = 0;
    for (QTabBar* bar : frame_->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        // The resize a shown window delivers, on which a tab bar lays out its tabs.
        QResizeEvent resized(bar->size(), bar->size());
        QApplication::sendEvent(bar, &resized);
        for (int i = 0; i < bar->count(); ++i, ++tabs) {
            EXPECT_EQ(tTabText::Shown(*bar, i), bar->tabText(i).toStdString());
            EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << bar->tabText(i).toStdString();
        }
    }
    EXPECT_EQ(tabs, 2);
    EXPECT_LT(zedezu->width(), 200);
}

}  // namespace

TEST_F(DockFit, ATabGroupMovedToAnotherColumnTakesTheClicksOnItsTabs) {
    // The group of two bars leaves its place for the foot of another
    // column, as a group with no room where it was does.
    QDockWidget* left = Add({"Objects", 300, false});
    QDockWidget* numeric = Add({"Numeric Bar #3", 100, false});
    frame_->splitDockWidget(left, numeric, Qt::Horizontal);
    QDockWidget* zedezu = Add({"Zedezu VHX Bar", 200, false});
    frame_->tabifyDockWidget(numeric, zedezu);
    // Shown, as the program's frame is, but not on the screen.
    frame_->setAttribute(Qt::WA_DontShowOnScreen);
    frame_->show();
    QApplication::processEvents();
    frame_->splitDockWidget(left, numeric, Qt::Vertical);
    frame_->tabifyDockWidget(numeric, zedezu);
    zedezu->raise();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    int shown = 0;
    for (QTabBar* bar : frame_->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisible()) continue;
        EXPECT_GT(bar->count(), 0) << "a tab bar without tabs at " << bar->x() << "," << bar->y();
        ++shown;
        // The bar on top at each tab's place is the group's own.
        for (int i = 0; i < bar->count(); ++i)
            EXPECT_EQ(frame_->childAt(bar->mapTo(frame_.get(), bar->tabRect(i).center())), bar) << i;
    }
    EXPECT_EQ(shown, 1);
}
