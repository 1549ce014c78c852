// The bars fit what they show: a float bar's container is wide enough for
// its caption, a numeric bar for the labels the tools give it, and a bar
// floated from the dock lands beside the docked bars, not over them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QToolBar>
#include <memory>

#include "ui/bars/qt_bar_host.h"
#include "ui/numericbar/numeric_bar.h"
#include "ui_bars/qt_app.h"

using qlm::CQtBarHost;
using qlm::CQtFloatBarWindow;

namespace {

TEST(BarSizes, NumericBarsShowTheirWholeCaptionAndLabels) {
    uitest::EnsureBarsApp();
    QMainWindow frame;
    frame.resize(1200, 800);
    CQtBarHost host(&frame);
    auto* bar = new CNumericBar(&frame, 1);
    std::unique_ptr<IFloatBarWindow> window = host.AdoptFloatBar(bar);
    auto* dock = static_cast<CQtFloatBarWindow*>(window.get())->Dock();
    ASSERT_NE(dock, nullptr);
    const QFontMetrics captionFont(dock->font());
    EXPECT_GE(dock->minimumWidth(), captionFont.horizontalAdvance("Numeric Bar #1") + 16);
    for (const char* label : {"% snapping", " deg. Snap", " <N/A>"}) {
        SCOPED_TRACE(label);
        bar->SetLabel(label);
        QLabel* shown = bar->Label();
        EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->width());
        EXPECT_LE(shown->geometry().right(), bar->ValueDisplay()->geometry().left());
    }
    // A caption set later widens the container too.
    bar->setWindowTitle("Numeric input bar with a long caption");
    EXPECT_GE(dock->minimumWidth(), captionFont.horizontalAdvance(bar->windowTitle()));
}

TEST(BarSizes, AFloatedBarLandsBesideTheDock) {
    uitest::EnsureBarsApp();
    QMainWindow frame;
    frame.setCentralWidget(new QLabel("views"));
    frame.resize(1200, 800);
    CQtBarHost host(&frame);
    std::unique_ptr<IFloatBarWindow> first = host.AdoptFloatBar(new CNumericBar(&frame, 1));
    std::unique_ptr<IFloatBarWindow> second = host.AdoptFloatBar(new CNumericBar(&frame, 2));
    first->Show(true);
    second->Show(true);
    // Laid out without showing the window: the test's application object
    // is destroyed at exit, which a shown window's input devices outlive.
    frame.layout()->activate();
    QDockWidget* a = static_cast<CQtFloatBarWindow*>(first.get())->Dock();
    QDockWidget* b = static_cast<CQtFloatBarWindow*>(second.get())->Dock();
    const QRect docked(b->mapToGlobal(QPoint(0, 0)), b->size());
    qlm::FloatBesideDock(*a);
    ASSERT_TRUE(a->isFloating());
    const QRect floated(a->mapToGlobal(QPoint(0, 0)), a->size());
    EXPECT_FALSE(floated.intersects(docked))
        << floated.x() << "," << floated.y() << " vs " << docked.x() << "," << docked.y();
    EXPECT_LT(floated.right(), docked.left());
}

}  // namespace
